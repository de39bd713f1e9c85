// The view controller's C entry points the Windows runner looks up in the application
// library. Qt runs inside the runner's own message loop: no entry point blocks.
#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/src/provider_container.h"
#include "zr_design/src/app_main.h"
#include "zr_design/src/engine_host.h"

#if defined(_WIN32)
#define ZR_APP_EXPORT __declspec(dllexport)
#else
#define ZR_APP_EXPORT __attribute__((visibility("default")))
#endif

struct ZrEngine {
  // Qt keeps a reference to the argument count and vector for the application's life.
  std::vector<QByteArray> argomenti;
  std::vector<char*> argv;
  int argc = 0;
  std::unique_ptr<QApplication> application;
  std::unique_ptr<zr::EngineHost> host;
};

extern "C" {

ZR_APP_EXPORT ZrEngine* zr_engine_create(int width, int height, const char* const* arguments, int count) {
  auto engine = std::make_unique<ZrEngine>();
  QStringList userArguments;
  engine->argomenti.emplace_back("zr_design");
  for (int i = 0; arguments && i < count; ++i) {
    if (!arguments[i]) continue;
    engine->argomenti.emplace_back(arguments[i]);
    userArguments << QString::fromUtf8(arguments[i]);
  }
  for (QByteArray& a : engine->argomenti) engine->argv.push_back(a.data());
  engine->argv.push_back(nullptr);
  engine->argc = int(engine->argomenti.size());
  if (!QCoreApplication::instance()) {
    engine->application = std::make_unique<QApplication>(engine->argc, engine->argv.data());
  }
  std::optional<zr::AvvioStudio> avvio = zr::avviaLoStudio(userArguments);
  if (!avvio) return nullptr;
  engine->host = std::make_unique<zr::EngineHost>(std::move(avvio->container), width, height);
  return engine.release();
}

ZR_APP_EXPORT void* zr_engine_view_window(ZrEngine* engine) {
  return engine ? reinterpret_cast<void*>(engine->host->viewWindow()) : nullptr;
}

ZR_APP_EXPORT void zr_engine_register_plugin(ZrEngine* engine, const char* name) {
  if (engine && name) engine->host->registerPlugin(QString::fromUtf8(name));
}

ZR_APP_EXPORT void zr_engine_on_next_frame(ZrEngine* engine, void (*callback)(void*), void* context) {
  if (engine && callback) engine->host->onNextFrame([callback, context] { callback(context); });
}

ZR_APP_EXPORT void zr_engine_force_redraw(ZrEngine* engine) {
  if (engine) engine->host->forceRedraw();
}

// Qt's own window procedure handles the messages of the windows it made.
ZR_APP_EXPORT int zr_engine_handle_message(ZrEngine*, void*, unsigned, std::uintptr_t, std::intptr_t,
                                           std::intptr_t*) {
  return 0;
}

// Qt follows the system's font changes by itself.
ZR_APP_EXPORT void zr_engine_reload_system_fonts(ZrEngine*) {}

ZR_APP_EXPORT unsigned zr_engine_dpi_for_monitor(void*) {
  return zr::EngineHost::dpi();
}

ZR_APP_EXPORT void zr_engine_destroy(ZrEngine* engine) {
  if (!engine) return;
  engine->host.reset();
  delete engine;
}
}
