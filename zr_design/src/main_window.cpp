#include "zr_design/src/main_window.h"

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/zr_design_app.h"

namespace zr {

MainWindow::MainWindow(orv::ProviderContainer& container, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // Logical pixels: Qt applies the monitor's scale factor.
  setGeometry(kLeft, kTop, kWidth, kHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  // Notices of the screens below show in the pill of this host.
  auto* notices = new orv::ui::PortaAvvisi(this);
  auto editor = [this, &container](QWidget* parent) -> QWidget* {
    orv::ui::UnifiedCanvasWorkspaceOptions options;
    // No toolbar offers the tools yet: every editor opens with the pen in hand.
    options.editorMounted = [](orv::ui::DesignScreen& screen) {
      orv::ui::CanvasStateAccessors(screen.state())._tool(orv::ui::DrawTool::pen);
    };
    auto* workspace = new orv::ui::UnifiedCanvasWorkspace(container, parent, std::move(options));
    workspace_ = workspace;
    return workspace;
  };
  app_ = new ZrDesignApp(container, std::move(editor), notices);
  notices->setChild(app_);
  setCentralWidget(notices);
}

MainWindow::~MainWindow() {
  // The workspace, then the chain of gates with the host that resets the session, go while
  // this window is whole: as the editor is taken down and the session reset, panels that
  // follow them (some in popups of this window) build their rows again, and new widgets need
  // a window still in place.
  delete workspace_.data();
  app_ = nullptr;
  delete centralWidget();
}

orv::ui::UnifiedCanvasWorkspace* MainWindow::workspace() const {
  return static_cast<orv::ui::UnifiedCanvasWorkspace*>(workspace_.data());
}

orv::ui::DesignScreen* MainWindow::designScreen() const {
  orv::ui::UnifiedCanvasWorkspace* shown = workspace();
  return shown ? shown->mountedEditor() : nullptr;
}

}  // namespace zr
