#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_settings_popups.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The workspace on a library in a temporary folder, shown, with a new project mounted.
struct MountedStudio : Studio {
  MountedStudio() {
    workspace->show();
    frames.flushMicrotasks();
    frames.pumpFrame();
    clickNewProject();
  }
  ToolbarButton* side(const char* name) {
    auto* bar = static_cast<UnifiedSideToolbar*>(workspace->layer(WorkspaceStackLayer::sideToolbar));
    return bar->button(QString::fromLatin1(name));
  }
  QWidget* popup(WorkspaceStackLayer which) {
    QWidget* layer = workspace->layer(which);
    return layer && !layer->isHidden() ? layer : nullptr;
  }
  void tap(QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    settle([] { return false; }, 30);
  }
};

TEST(WorkspaceSettingsPopups, TheSideButtonsOpenEachPopupAnchoredToThemAndASecondTapCloses) {
  MountedStudio studio;
  ASSERT_TRUE(studio.started());
  studio.frames.pumpFrame();
  ToolbarButton* editorButton = studio.side("side_impostazioni_editor");
  ToolbarButton* generalButton = studio.side("side_impostazioni");
  studio.tap(editorButton);
  QWidget* editorPopup = studio.popup(WorkspaceStackLayer::editorSettingsPopup);
  ASSERT_NE(editorPopup, nullptr);
  EXPECT_EQ(studio.popup(WorkspaceStackLayer::generalSettingsPopup), nullptr);
  auto* card = static_cast<SettingsPopupShell*>(editorPopup)->card();
  const QRect cardOnScreen(card->mapTo(studio.workspace.get(), QPoint(0, 0)), card->size());
  const QRect buttonOnScreen(editorButton->mapTo(studio.workspace.get(), QPoint(0, 0)), editorButton->size());
  EXPECT_LT(cardOnScreen.right(), buttonOnScreen.left()) << "opened beside its button";

  studio.tap(generalButton);
  EXPECT_EQ(studio.popup(WorkspaceStackLayer::editorSettingsPopup), nullptr) << "one at a time";
  EXPECT_NE(studio.popup(WorkspaceStackLayer::generalSettingsPopup), nullptr);
  studio.tap(generalButton);
  EXPECT_EQ(studio.popup(WorkspaceStackLayer::generalSettingsPopup), nullptr) << "the tap closed it for good";
  EXPECT_FALSE(studio.workspace->state()._generalSettingsOpen);
}

// A closed popup waits for the event loop to delete it; closing the workspace first must
// still take it down while the stylus settings it watches are alive.
TEST(WorkspaceSettingsPopups, APopupClosedJustBeforeTheWorkspaceGoesIsDeletedWithIt) {
  MountedStudio studio;
  ASSERT_TRUE(studio.started());
  studio.tap(studio.side("side_impostazioni_editor"));
  QPointer<QWidget> editorPopup = studio.popup(WorkspaceStackLayer::editorSettingsPopup);
  ASSERT_TRUE(editorPopup);
  QTest::mouseClick(studio.side("side_impostazioni"), Qt::LeftButton);
  ASSERT_EQ(studio.popup(WorkspaceStackLayer::editorSettingsPopup), nullptr);
  ASSERT_TRUE(editorPopup) << "still waiting for its deferred deletion";
  studio.workspace.reset();
  EXPECT_FALSE(editorPopup);
}

TEST(WorkspaceSettingsPopups, TheEditorPopupReadsTheMountedEditorAndItsSwitchesReachIt) {
  MountedStudio studio;
  ASSERT_TRUE(studio.started());
  DesignScreenState& editor = studio.workspace->mountedEditor()->state();
  editor._quickShapeHoldMs = 2000;
  studio.tap(studio.side("side_impostazioni_editor"));
  QWidget* popup = studio.popup(WorkspaceStackLayer::editorSettingsPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->findChild<SettingsSliderRow*>("quick-shape-hold")->valueText(), QStringLiteral("2.00 s"));
  ASSERT_FALSE(editor._showGrid);
  studio.tap(popup->findChild<SettingsSwitchRow*>("canvas-grid")->findChild<QWidget*>("interruttore"));
  EXPECT_TRUE(editor._showGrid);
  EXPECT_TRUE(popup->findChild<SettingsSwitchRow*>("canvas-grid")->value());
  // Its own close button closes it.
  studio.tap(popup->findChild<QWidget*>("popup_spostabile_chiudi"));
  EXPECT_EQ(studio.popup(WorkspaceStackLayer::editorSettingsPopup), nullptr);
}

}  // namespace
}  // namespace orv::ui
