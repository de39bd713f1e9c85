#pragma once

#include <QMainWindow>

namespace zr {

// The studio's top-level window.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Velmora Design";
  static constexpr int kLeft = 10;
  static constexpr int kTop = 10;
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace zr
