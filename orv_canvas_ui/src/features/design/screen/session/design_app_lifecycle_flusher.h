#pragma once

// Watches the application's state for the editor: going to the background runs the
// pause callback; the system's low-memory warning runs the pressure callback. Every
// other change, the return to the foreground included, is ignored.

#include <QObject>
#include <functional>

namespace orv::ui {

class DesignAppLifecycleFlusher : public QObject {
  Q_OBJECT
 public:
  DesignAppLifecycleFlusher(std::function<void()> onPause, std::function<void()> onMemoryPressure);

  // Leaves the breadcrumb "app.paused", then runs the pause callback.
  void paused();
  void memoryPressure();

 private:
  std::function<void()> onPause_;
  std::function<void()> onMemoryPressure_;
};

}  // namespace orv::ui
