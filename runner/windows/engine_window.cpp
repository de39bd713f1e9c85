#include "runner/windows/engine_window.h"

namespace runner {

namespace {

template <typename F>
F Entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The platform plug-ins, in the order the application expects them.
constexpr const char* kPlugins[] = {"deep_links",  "file_selector", "secure_storage", "local_auth",
                                    "permissions", "share",         "url_launcher"};

}  // namespace

EngineLibrary EngineLibrary::Load(const std::wstring& path) {
  EngineLibrary l;
  l.module = LoadLibraryW(path.c_str());
  if (!l.module) return l;
  l.create = Entry<ZrEngineCreate>(l.module, "zr_engine_create");
  l.view_window = Entry<ZrEngineViewWindow>(l.module, "zr_engine_view_window");
  l.register_plugin = Entry<ZrEngineRegisterPlugin>(l.module, "zr_engine_register_plugin");
  l.on_next_frame = Entry<ZrEngineOnNextFrame>(l.module, "zr_engine_on_next_frame");
  l.force_redraw = Entry<ZrEngineForceRedraw>(l.module, "zr_engine_force_redraw");
  l.handle_message = Entry<ZrEngineHandleMessage>(l.module, "zr_engine_handle_message");
  l.reload_system_fonts = Entry<ZrEngineReloadSystemFonts>(l.module, "zr_engine_reload_system_fonts");
  l.dpi_for_monitor = Entry<ZrEngineDpiForMonitor>(l.module, "zr_engine_dpi_for_monitor");
  l.destroy = Entry<ZrEngineDestroy>(l.module, "zr_engine_destroy");
  return l;
}

bool EngineLibrary::complete() const {
  return create && view_window && register_plugin && on_next_frame && force_redraw && destroy;
}

EngineWindow::EngineWindow(const EngineProject& project)
    : project_(project), library_(EngineLibrary::Load(project.aot_library_path)) {}

EngineWindow::~EngineWindow() {
  WhenDestroyed();
}

unsigned EngineWindow::DpiForMonitor(HMONITOR monitor) const {
  return library_.dpi_for_monitor ? library_.dpi_for_monitor(monitor) : 96;
}

bool EngineWindow::WhenCreated() {
  if (!Win32Window::WhenCreated() || !library_.complete()) return false;
  const RECT frame = ClientArea();
  std::vector<const char*> arguments;
  for (const std::string& a : project_.arguments) arguments.push_back(a.c_str());
  WhenDestroyed();
  controller_ = library_.create(frame.right - frame.left, frame.bottom - frame.top, arguments.data(),
                                static_cast<int>(arguments.size()));
  if (!controller_) return false;
  HWND view = static_cast<HWND>(library_.view_window(controller_));
  if (!view) return false;
  RegisterPlugins();
  EmbedContent(view);
  library_.on_next_frame(
      controller_, [](void* self) { static_cast<EngineWindow*>(self)->ShowNormal(); }, this);
  library_.force_redraw(controller_);
  return true;
}

void EngineWindow::WhenDestroyed() {
  if (controller_) library_.destroy(controller_);
  controller_ = nullptr;
}

LRESULT EngineWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (controller_ && library_.handle_message) {
    std::intptr_t result = 0;
    if (library_.handle_message(controller_, window, message, wparam, lparam, &result)) return result;
  }
  if (message == WM_FONTCHANGE && controller_ && library_.reload_system_fonts)
    library_.reload_system_fonts(controller_);
  return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}

void EngineWindow::RegisterPlugins() {
  for (const char* name : kPlugins) library_.register_plugin(controller_, name);
}

}  // namespace runner
