#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace orv {
class ProviderContainer;
}
namespace orv::ui {
class DesignScreen;
}

namespace zr {

class ZrDesignApp;

// The studio's top-level window: the root view, whose chain of gates ends in the editor on
// a new draft until the workspace around the editor exists.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Velmora Design";
  static constexpr int kLeft = 10;
  static constexpr int kTop = 10;
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // The application's provider container, which must outlive the window.
  explicit MainWindow(orv::ProviderContainer& container, QWidget* parent = nullptr);
  ~MainWindow() override;

  // None until storage is ready.
  orv::ui::DesignScreen* designScreen() const;
  ZrDesignApp* app() const { return app_; }

 private:
  QPointer<orv::ui::DesignScreen> designScreen_;
  ZrDesignApp* app_ = nullptr;
};

}  // namespace zr
