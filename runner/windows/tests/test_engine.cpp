// A stand-in application library for the runner's tests: a child view window, a first
// frame that comes late, and a record of what the runner handed over and how its window
// looked, written to the file named by ZR_TEST_RECORD. After the first frame it closes
// the window, as a user would.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Engine {
  HWND view = nullptr;
  void (*callback)(void*) = nullptr;
  void* context = nullptr;
};

Engine* current = nullptr;

void Record(const std::string& line) {
  const char* path = std::getenv("ZR_TEST_RECORD");
  if (!path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::string Narrow(const wchar_t* text) {
  char out[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof(out) - 1, nullptr, nullptr);
  return out;
}

void CALLBACK FirstFrame(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Engine* e = current;
  HWND top = GetAncestor(e->view, GA_ROOT);
  Record("visible_before " + std::to_string(IsWindowVisible(top) ? 1 : 0));
  e->callback(e->context);
  Record("visible_after " + std::to_string(IsWindowVisible(top) ? 1 : 0));
  wchar_t title[256] = {};
  GetWindowTextW(top, title, 255);
  Record("title " + Narrow(title));
  RECT outer{};
  GetWindowRect(top, &outer);
  Record("frame " + std::to_string(outer.left) + " " + std::to_string(outer.top) + " " +
         std::to_string(outer.right - outer.left) + " " + std::to_string(outer.bottom - outer.top));
  RECT client{};
  GetClientRect(top, &client);
  RECT child{};
  GetClientRect(e->view, &child);
  Record("child_fills " +
         std::to_string(child.right == client.right && child.bottom == client.bottom ? 1 : 0));
  wchar_t cls[128] = {};
  GetClassNameW(top, cls, 127);
  Record("class " + Narrow(cls));
  PostMessageW(top, WM_CLOSE, 0, 0);
}

}  // namespace

extern "C" {

__declspec(dllexport) void* zr_engine_create(int width, int height, const char* const* arguments, int count) {
  Record("size " + std::to_string(width) + " " + std::to_string(height));
  for (int i = 0; i < count; ++i) Record(std::string("arg ") + arguments[i]);
  current = new Engine;
  if (!std::getenv("ZR_TEST_NO_VIEW"))
    current->view = CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  return current;
}

__declspec(dllexport) void* zr_engine_view_window(void* engine) {
  return static_cast<Engine*>(engine)->view;
}

__declspec(dllexport) void zr_engine_register_plugin(void*, const char* name) {
  Record(std::string("plugin ") + name);
}

__declspec(dllexport) void zr_engine_on_next_frame(void* engine, void (*callback)(void*), void* context) {
  auto* e = static_cast<Engine*>(engine);
  e->callback = callback;
  e->context = context;
  SetTimer(nullptr, 0, 300, FirstFrame);
}

__declspec(dllexport) void zr_engine_force_redraw(void* engine) {
  InvalidateRect(static_cast<Engine*>(engine)->view, nullptr, TRUE);
}

__declspec(dllexport) unsigned zr_engine_dpi_for_monitor(void*) {
  const char* dpi = std::getenv("ZR_TEST_DPI");
  return dpi ? unsigned(std::atoi(dpi)) : 96;
}

__declspec(dllexport) void zr_engine_destroy(void* engine) {
  auto* e = static_cast<Engine*>(engine);
  if (e->view) DestroyWindow(e->view);
  Record("destroyed");
  delete e;
  if (current == e) current = nullptr;
}
}
