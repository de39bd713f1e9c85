#pragma once

// The studio as the Windows runner's view controller. The runner makes it with its
// window's client size, takes its view's native window as its child, shows its own window
// once a first frame is drawn, and drives Qt through its own message loop.

#include <QStringList>
#include <functional>
#include <memory>

namespace orv {
class ProviderContainer;
}

namespace zr {

class MainWindow;

class EngineHost {
 public:
  // Shows the studio over the container at the given size (at least 1 × 1).
  EngineHost(std::unique_ptr<orv::ProviderContainer> container, int width, int height);
  // The window goes before the container it reads.
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // The native window of the studio's view.
  quintptr viewWindow() const;
  // The runner's plug-ins, in the order it named them. Their channels are the studio's own
  // services here, so a name is only recorded.
  void registerPlugin(const QString& name);
  const QStringList& plugins() const { return plugins_; }
  // Calls back once, after the next frame is drawn. A view the system does not show yet
  // (the runner keeps its window hidden until this answers) draws that frame offscreen.
  void onNextFrame(std::function<void()> callback);
  // Asks for a new frame of the whole view.
  void forceRedraw();
  // The dots per inch of the primary screen.
  static unsigned dpi();

  MainWindow* window() const { return window_.get(); }

 private:
  class FrameWatch;

  std::unique_ptr<orv::ProviderContainer> container_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<FrameWatch> frames_;
  QStringList plugins_;
};

}  // namespace zr
