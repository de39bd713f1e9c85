#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"
#include "orv_canvas_ui/src/widgets/manico_popup_spostabile.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

TEST(TextSettingsPopup, ATapOpensThePanelWithTheTextToolAndASecondCloseDisarmsTapToAdd) {
  testing::Canvas c;
  QWidget screen;
  screen.resize(1200, 800);
  screen.show();
  c.state._screenWidget = &screen;
  DesignScreenWorkspaceBridge(c.state)._registerWorkspaceBridge();
  const auto bridge = c.app.container.read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->apriStrumentoTesto && bridge->chiudiStrumentoTesto);

  bridge->apriStrumentoTesto();
  ASSERT_TRUE(ManicoPopupSpostabile::apertoPer(QStringLiteral("testo")));
  EXPECT_NE(screen.findChild<UnifiedTextToolPanel*>(), nullptr);
  EXPECT_EQ(c.a._tool(), DrawTool::text);
  DesignScreenUtils(c.state)._armTextAddMode();
  ASSERT_TRUE(c.state._textAddArmed);

  bridge->toggleTextSettingsPopup();
  EXPECT_FALSE(ManicoPopupSpostabile::apertoPer(QStringLiteral("testo")));
  EXPECT_FALSE(c.state._textAddArmed) << "closing the panel disarms tap-to-add";

  bridge->apriStrumentoTesto();
  bridge->chiudiStrumentoTesto();
  EXPECT_FALSE(ManicoPopupSpostabile::apertoPer(QStringLiteral("testo")));
  EXPECT_EQ(c.a._tool(), DrawTool::pan);
  c.state._screenWidget = nullptr;
}

}  // namespace
}  // namespace orv::ui
