#include "zr_design/src/engine_host.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/src/provider_container.h"
#include "zr_design/src/main_window.h"

namespace zr {

// Waits for the window's next painted frame: Qt paints a top-level widget's whole tree
// while it handles the window's update request, so the frame is done once that returns.
class EngineHost::FrameWatch : public QObject {
 public:
  explicit FrameWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }

  void aspetta(std::function<void()> callback) {
    attese_.push_back(std::move(callback));
    QWindow* handle = window_->windowHandle();
    if (window_->isVisible() && handle && handle->isExposed()) {
      window_->update();
      return;
    }
    // Not on screen: the frame is drawn offscreen, on the next turn of the loop.
    QTimer::singleShot(0, this, [this] {
      if (attese_.empty() || !window_) return;
      window_->grab();
      consegna();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::UpdateRequest && !attese_.empty())
      QTimer::singleShot(0, this, [this] { consegna(); });
    return false;
  }

 private:
  void consegna() {
    std::vector<std::function<void()>> pronte;
    pronte.swap(attese_);
    for (const std::function<void()>& callback : pronte) callback();
  }

  QPointer<QWidget> window_;
  std::vector<std::function<void()>> attese_;
};

EngineHost::EngineHost(std::unique_ptr<orv::ProviderContainer> container, int width, int height)
    : container_(std::move(container)), window_(std::make_unique<MainWindow>(*container_)) {
  window_->resize(std::max(width, 1), std::max(height, 1));
  frames_ = std::make_unique<FrameWatch>(window_.get());
  window_->show();
}

EngineHost::~EngineHost() {
  frames_.reset();
  window_.reset();
  container_.reset();
}

quintptr EngineHost::viewWindow() const {
  return quintptr(window_->winId());
}

void EngineHost::registerPlugin(const QString& name) {
  plugins_ << name;
}

void EngineHost::onNextFrame(std::function<void()> callback) {
  if (callback) frames_->aspetta(std::move(callback));
}

void EngineHost::forceRedraw() {
  window_->update();
}

unsigned EngineHost::dpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? unsigned(std::max(1, qRound(screen->logicalDotsPerInch()))) : 96u;
}

}  // namespace zr
