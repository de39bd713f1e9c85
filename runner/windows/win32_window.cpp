#include "runner/windows/win32_window.h"

#include <dwmapi.h>

#include "runner/windows/resource.h"
#include "runner/windows/runner_rules.h"

namespace runner {

namespace {

constexpr const wchar_t kWindowClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";
constexpr DWORD kImmersiveDarkMode = 20;

int active_windows = 0;
bool class_registered = false;

void EnableFullDpiSupportIfAvailable(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  FreeLibrary(user32);
}

}  // namespace

void ApplyThemeFromRegistry(HWND window) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS read =
      RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  const std::optional<bool> dark =
      DarkTitleBarFor(read == ERROR_SUCCESS ? std::optional<std::uint32_t>(value) : std::nullopt);
  if (!dark) return;
  const BOOL enable = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkMode, &enable, sizeof(enable));
}

Win32Window::Win32Window() {
  ++active_windows;
}

Win32Window::~Win32Window() {
  --active_windows;
  DestroyNativeWindow();
}

unsigned Win32Window::DpiForMonitor(HMONITOR) const {
  return 96;
}

bool Win32Window::OpenWindow(const std::wstring& title, const Point& origin, const Size& size) {
  DestroyNativeWindow();
  if (!class_registered) {
    WNDCLASSW window_class{};
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClassName;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.hInstance = GetModuleHandle(nullptr);
    window_class.hIcon = LoadIcon(window_class.hInstance, MAKEINTRESOURCE(IDI_APP_ICON));
    window_class.lpfnWndProc = Win32Window::StaticWindowProc;
    RegisterClassW(&window_class);
    class_registered = true;
  }
  const POINT target{origin.x, origin.y};
  const HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  const WindowFrame frame = ScaledFrame(origin.x, origin.y, size.width, size.height, DpiForMonitor(monitor));
  HWND window = CreateWindowW(kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, frame.x, frame.y,
                              frame.width, frame.height, nullptr, nullptr, GetModuleHandle(nullptr), this);
  if (!window) return false;
  ApplyThemeFromRegistry(window);
  return WhenCreated();
}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lparam);
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    EnableFullDpiSupportIfAvailable(window);
    reinterpret_cast<Win32Window*>(create->lpCreateParams)->window_handle_ = window;
  } else if (Win32Window* that = FromHandle(window)) {
    return that->HandleWindowMessage(window, message, wparam, lparam);
  }
  return DefWindowProc(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      window_handle_ = nullptr;
      DestroyNativeWindow();
      if (quit_on_close_) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      auto* suggested = reinterpret_cast<RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      const RECT rect = ClientArea();
      if (child_content_)
        MoveWindow(child_content_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      if (child_content_) SetFocus(child_content_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplyThemeFromRegistry(window_handle_);
      return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

void Win32Window::DestroyNativeWindow() {
  WhenDestroyed();
  if (window_handle_) {
    HWND window = window_handle_;
    window_handle_ = nullptr;
    DestroyWindow(window);
  }
  if (active_windows == 0 && class_registered) {
    UnregisterClassW(kWindowClassName, nullptr);
    class_registered = false;
  }
}

Win32Window* Win32Window::FromHandle(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void Win32Window::EmbedContent(HWND content) {
  child_content_ = content;
  SetParent(content, window_handle_);
  LONG_PTR style = GetWindowLongPtr(content, GWL_STYLE);
  SetWindowLongPtr(content, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE);
  const RECT frame = ClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, true);
  SetFocus(child_content_);
}

RECT Win32Window::ClientArea() const {
  RECT frame{};
  GetClientRect(window_handle_, &frame);
  return frame;
}

void Win32Window::ShowNormal() {
  ShowWindow(window_handle_, SW_SHOWNORMAL);
}

}  // namespace runner
