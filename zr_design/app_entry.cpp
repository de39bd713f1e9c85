// The one symbol the runner looks up in the application library.
#include "zr_design/src/app_main.h"

#if defined(_WIN32)
#define ZR_APP_EXPORT __declspec(dllexport)
#else
#define ZR_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ZR_APP_EXPORT int zr_design_app_main(int argc, char** argv) {
  return zr::appMain(argc, argv);
}
