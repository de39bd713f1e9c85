// The Windows program: a console when there is one, COM, the engine project from "data",
// the main window with the engine's view, and the message loop until it is closed.
#include <windows.h>

#include <objbase.h>

#include "runner/windows/engine_window.h"
#include "runner/windows/utils.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) runner::OpenDebugConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  runner::EngineProject project{L"data\\engine_assets", L"data\\icudtl.dat", L"data\\app.so",
                                runner::CommandLineArgumentsUtf8()};
  auto* window = new runner::EngineWindow(project);
  if (!window->OpenWindow(L"Velmora Design", {10, 10}, {1280, 720})) {
    delete window;
    return EXIT_FAILURE;
  }
  window->QuitWhenClosed(true);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  CoUninitialize();
  delete window;
  return EXIT_SUCCESS;
}
