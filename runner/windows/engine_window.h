#pragma once

// The main window: hosts the engine's view, created from the application library's entry
// points, registers the platform plug-ins and shows itself once the first frame is drawn.

#include <windows.h>

#include <string>
#include <vector>

#include "runner/windows/engine_api.h"
#include "runner/windows/win32_window.h"

namespace runner {

// The engine project: paths under "data" and the application's arguments.
struct EngineProject {
  std::wstring assets_path;
  std::wstring icu_data_path;
  std::wstring aot_library_path;
  std::vector<std::string> arguments;
};

// The entry points of the application library; empty when it cannot be loaded.
struct EngineLibrary {
  HMODULE module = nullptr;
  ZrEngineCreate create = nullptr;
  ZrEngineViewWindow view_window = nullptr;
  ZrEngineRegisterPlugin register_plugin = nullptr;
  ZrEngineOnNextFrame on_next_frame = nullptr;
  ZrEngineForceRedraw force_redraw = nullptr;
  ZrEngineHandleMessage handle_message = nullptr;
  ZrEngineReloadSystemFonts reload_system_fonts = nullptr;
  ZrEngineDpiForMonitor dpi_for_monitor = nullptr;
  ZrEngineDestroy destroy = nullptr;

  static EngineLibrary Load(const std::wstring& path);
  bool complete() const;
};

class EngineWindow : public Win32Window {
 public:
  explicit EngineWindow(const EngineProject& project);
  ~EngineWindow() override;

 protected:
  bool WhenCreated() override;
  void WhenDestroyed() override;
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
  unsigned DpiForMonitor(HMONITOR monitor) const override;

 private:
  void RegisterPlugins();

  EngineProject project_;
  EngineLibrary library_;
  ZrEngine* controller_ = nullptr;
};

}  // namespace runner
