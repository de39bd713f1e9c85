#include "orv_canvas_ui/src/features/design/workspace/shell/unified_tool_hud.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

TEST(UnifiedToolHud, EachToolNamesItselfAndOnlyMarkingToolsHaveTheDot) {
  using D = DrawTool;
  using W = SelectionWorkflowMode;
  struct Case {
    D tool;
    W workflow;
    const char* key;
    bool marking;
  } const cases[] = {
      {D::select, W::drawContour, "design.sel_workflow_contour", false},
      {D::select, W::objectSelect, "workspace.tool_select", false},
      {D::pan, W::drawContour, "workspace.tool_pan", false},
      {D::pen, W::objectSelect, "workspace.tool_brush", true},
      {D::eraser, W::objectSelect, "workspace.tool_eraser", true},
      {D::text, W::objectSelect, "workspace.tool_text", true},
      {D::machine, W::objectSelect, "workspace.tool_machine", true},
      {D::layerFrame, W::objectSelect, "workspace.unified_add_layer", true},
      {D::eyedropper, W::objectSelect, "workspace.tool_pan", false},
      {D::symmetry, W::objectSelect, "workspace.sym_mode", false},
      {D::quickShape, W::objectSelect, "workspace.tool_pan", false},
  };
  for (const Case& c : cases) {
    const ToolHudInfo info = infoForTool(c.tool, c.workflow);
    EXPECT_EQ(info.labelKey, QString::fromLatin1(c.key)) << drawToolName(c.tool).toStdString();
    EXPECT_EQ(info.marking, c.marking) << drawToolName(c.tool).toStdString();
  }
  // The eyedropper borrows the pan label but not its glyph.
  EXPECT_NE(infoForTool(D::eyedropper, W::objectSelect).glyph, infoForTool(D::pan, W::objectSelect).glyph);
}

TEST(UnifiedToolHud, TheAiPillShowsWhileAJobHasSucceededAndLeadsToTheResults) {
  testing::ToolbarFixture f;
  f.registerEditor();
  int opened = 0;
  UnifiedToolHud hud(
      f.container, [&] { ++opened; }, &f.window);
  hud.setGeometry(f.window.rect());
  f.show();
  EXPECT_TRUE(hud.aiPill()->isHidden());
  f.tool.tool = DrawTool::pen;
  f.bridge()->hasSucceededAiJob = true;
  f.publish();
  EXPECT_EQ(hud.toolLabel(), S::current()->t(QStringLiteral("workspace.tool_brush")));
  ASSERT_FALSE(hud.aiPill()->isHidden());
  EXPECT_GT(hud.aiPill()->y(), hud.toolPill()->geometry().bottom());
  testing::ToolbarFixture::tap(hud.aiPill());
  EXPECT_EQ(opened, 1);
  f.bridge()->hasSucceededAiJob = false;
  f.publish();
  EXPECT_TRUE(hud.aiPill()->isHidden());
  // Only the pills take pointers; the rest of the screen is the canvas's.
  EXPECT_FALSE(hud.hitRegion().contains(QPoint(500, 400)));
  EXPECT_TRUE(hud.hitRegion().contains(hud.toolPill()->geometry().center()));
}

}  // namespace
}  // namespace orv::ui
