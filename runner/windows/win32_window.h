#pragma once

// A top-level Win32 window that hosts one child content window, DPI-aware and following
// the system's light or dark title bar.

#include <windows.h>

#include <string>

namespace runner {

class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden, at origin and size in logical pixels scaled to the DPI of
  // the nearest monitor.
  bool OpenWindow(const std::wstring& title, const Point& origin, const Size& size);
  void ShowNormal();
  void DestroyNativeWindow();
  HWND GetHandle() const { return window_handle_; }
  void QuitWhenClosed(bool quit_on_close) { quit_on_close_ = quit_on_close; }
  RECT ClientArea() const;

 protected:
  virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  virtual bool WhenCreated() { return true; }
  virtual void WhenDestroyed() {}
  void EmbedContent(HWND content);
  // The DPI of a monitor; 96 when the engine library cannot say.
  virtual unsigned DpiForMonitor(HMONITOR monitor) const;

 private:
  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  static Win32Window* FromHandle(HWND window);

  HWND window_handle_ = nullptr;
  HWND child_content_ = nullptr;
  bool quit_on_close_ = false;
};

// Sets the immersive dark title bar from the user's "AppsUseLightTheme" setting.
void ApplyThemeFromRegistry(HWND window);

}  // namespace runner
