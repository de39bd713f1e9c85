#include "zr_design/src/main_window.h"

namespace zr {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // Logical pixels: Qt applies the monitor's scale factor.
  setGeometry(kLeft, kTop, kWidth, kHeight);
}

}  // namespace zr
