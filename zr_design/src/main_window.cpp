#include "zr_design/src/main_window.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/zr_design_app.h"

namespace zr {

MainWindow::MainWindow(orv::ProviderContainer& container, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // Logical pixels: Qt applies the monitor's scale factor.
  setGeometry(kLeft, kTop, kWidth, kHeight);
  // Notices of the screens below show in the pill of this host.
  auto* notices = new orv::ui::PortaAvvisi(this);
  auto editor = [this, &container](QWidget* parent) -> QWidget* {
    designScreen_ = new orv::ui::DesignScreen(orv::ui::designScreenServicesOf(container), {}, parent);
    // No toolbar offers the tools yet: the editor opens with the pen in hand.
    orv::ui::CanvasStateAccessors(designScreen_->state())._tool(orv::ui::DrawTool::pen);
    return designScreen_;
  };
  app_ = new ZrDesignApp(container, std::move(editor), notices);
  notices->setChild(app_);
  setCentralWidget(notices);
}

MainWindow::~MainWindow() = default;

orv::ui::DesignScreen* MainWindow::designScreen() const {
  return designScreen_.data();
}

}  // namespace zr
