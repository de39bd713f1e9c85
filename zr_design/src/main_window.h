#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace orv {
class ProviderContainer;
}
namespace orv::ui {
class DesignScreen;
class UnifiedCanvasWorkspace;
}  // namespace orv::ui

namespace zr {

class ZrDesignApp;

// The studio's top-level window: the root view, whose chain of gates ends in the
// workspace, opening on the portfolio.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Velmora Design";
  static constexpr int kLeft = 10;
  static constexpr int kTop = 10;
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  // The smallest window a user can make: the editor's tool bars, sliders and sheet card
  // still stand clear of one another there.
  static constexpr int kMinWidth = 1024;
  static constexpr int kMinHeight = 640;

  // The application's provider container, which must outlive the window.
  explicit MainWindow(orv::ProviderContainer& container, QWidget* parent = nullptr);
  ~MainWindow() override;

  // None until storage is ready.
  orv::ui::UnifiedCanvasWorkspace* workspace() const;
  // The editor the workspace has mounted; none before a project is opened.
  orv::ui::DesignScreen* designScreen() const;
  ZrDesignApp* app() const { return app_; }

 private:
  // The workspace, held by its base so this header needs no more of it.
  QPointer<QWidget> workspace_;
  ZrDesignApp* app_ = nullptr;
};

}  // namespace zr
