#pragma once

// The C entry points the runner finds in "data\app.so": the engine's view controller as
// the application library exports it.

#include <cstdint>

extern "C" {

struct ZrEngine;
using ZrFrameCallback = void (*)(void* context);

// Entry point names, looked up with GetProcAddress.
using ZrEngineCreate = ZrEngine* (*)(int width, int height, const char* const* arguments, int count);
using ZrEngineViewWindow = void* (*)(ZrEngine* engine);
using ZrEngineRegisterPlugin = void (*)(ZrEngine* engine, const char* name);
using ZrEngineOnNextFrame = void (*)(ZrEngine* engine, ZrFrameCallback callback, void* context);
using ZrEngineForceRedraw = void (*)(ZrEngine* engine);
// Non-zero when the engine handled the message; its result is then in *result.
using ZrEngineHandleMessage = int (*)(ZrEngine* engine, void* window, unsigned message, std::uintptr_t wparam,
                                      std::intptr_t lparam, std::intptr_t* result);
using ZrEngineReloadSystemFonts = void (*)(ZrEngine* engine);
using ZrEngineDpiForMonitor = unsigned (*)(void* monitor);
using ZrEngineDestroy = void (*)(ZrEngine* engine);
}
