#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"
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

TEST(TextSettingsPopup, ThePopupIs340WideAtMost560TallRightAlignedToTheTextButtonAndHoldsTheAiBar) {
  testing::Canvas c;
  QWidget screen;
  screen.resize(1200, 800);
  auto* button = new QWidget(&screen);
  button->setGeometry(1140, 100, 44, 44);
  screen.show();
  c.state._screenWidget = &screen;
  DesignScreenWorkspaceBridge(c.state)._registerWorkspaceBridge();
  const auto bridge = c.app.container.read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->textButtonKey);
  bridge->textButtonKey->attach(button);

  bridge->toggleTextSettingsPopup();
  const auto open = ManicoPopupSpostabile::apertoPer(QStringLiteral("testo"));
  ASSERT_TRUE(open);
  QWidget* entry = open->entry();
  EXPECT_EQ(entry->width(), 340);
  EXPECT_LE(entry->height(), 560);
  EXPECT_EQ(entry->geometry().right() + 1, button->geometry().right() + 1 - 58)
      << "the card's right edge is the button's, less 58";
  EXPECT_NE(entry->findChild<UnifiedTextToolPanel*>(), nullptr);
  EXPECT_NE(entry->findChild<UnifiedTextAiBar*>(), nullptr) << "the AI text bar lies under the panel";
  bridge->toggleTextSettingsPopup();
  c.state._screenWidget = nullptr;
}

}  // namespace
}  // namespace orv::ui
