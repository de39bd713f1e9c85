#include "orv_canvas_ui/src/features/design/screen/session/design_app_lifecycle_flusher.h"

#include <QGuiApplication>

#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

namespace orv::ui {

DesignAppLifecycleFlusher::DesignAppLifecycleFlusher(std::function<void()> onPause,
                                                     std::function<void()> onMemoryPressure)
    : onPause_(std::move(onPause)), onMemoryPressure_(std::move(onMemoryPressure)) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) paused();
    });
  }
}

void DesignAppLifecycleFlusher::paused() {
  SessionSentinel::breadcrumb(QStringLiteral("app.paused"));
  if (onPause_) onPause_();
}

void DesignAppLifecycleFlusher::memoryPressure() {
  if (onMemoryPressure_) onMemoryPressure_();
}

}  // namespace orv::ui
