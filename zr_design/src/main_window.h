#pragma once

#include <QMainWindow>
#include <memory>

namespace orv {
class ProviderContainer;
}
namespace orv::ui {
class DesignScreen;
}

namespace zr {

// The studio's top-level window. Until the workspace around the editor exists, it shows
// the editor on a new draft.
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

  orv::ui::DesignScreen* designScreen() const { return designScreen_; }

 private:
  orv::ui::DesignScreen* designScreen_ = nullptr;
};

}  // namespace zr
