#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_bacchetta_inchiostro.h"

#include <gtest/gtest.h>

#include <QPolygonF>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_editor_test_support.h"

namespace orv::ui {
namespace {

// The editor sheet's only layer holds a line from (10, 15) to (30, 15); the select tool is
// in the wand mode.
class LayerWand : public testing::EngineEditorTest {
 protected:
  void SetUp() override {
    EngineEditorTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    state._activeCanvasSize = QSizeF(40, 30);
    // The editor's own sheet, which a select tap can land on.
    state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    layer()->strokes = {testing::trattoPieno({10, 15}, {30, 15}, 4, 0xFF000000)};
    resync();
    a()._tool(DrawTool::select);
    a()._selectionRasterMode(SelectionRasterMode::magicWand);
  }
  bool tap(QPointF sheetPoint) {
    const QPointF workspace = sheetPoint + DesignScreenFloatingSheets(state)._activeSheetCraftOrigin();
    const bool took = DesignScreenSelezioneAlTocco(state)._selezionaAlTocco(workspace, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state._bacchettaInCorso; }, 5000));
    return took;
  }
};

TEST_F(LayerWand, ATapOnTheInkOutlinesItsRegionAsTheClosedContourAndRecordsNothing) {
  ASSERT_TRUE(tap({20, 15}));
  EXPECT_TRUE(state._contourClosed);
  ASSERT_GE(state._contourPoints.size(), 3u);
  const QRectF bounds =
      QPolygonF(QList<QPointF>(state._contourPoints.begin(), state._contourPoints.end())).boundingRect();
  EXPECT_TRUE(bounds.contains(QPointF(20, 15)));
  // The line with its caps, well inside the 40 x 30 sheet.
  EXPECT_GT(bounds.width(), 20);
  EXPECT_GT(bounds.left(), 2);
  EXPECT_LT(bounds.right(), 38);
  EXPECT_GT(bounds.top(), 3) << "the line, not the sheet";
  EXPECT_LT(bounds.bottom(), 27);
  EXPECT_FALSE(a()._selectedLayerBounds()) << "the wand takes the tap, not the whole layer";
  EXPECT_FALSE(state._history.canUndo());

  // A tap while a run is under way is taken and ignored.
  const std::vector<QPointF> kept = state._contourPoints;
  state._bacchettaInCorso = true;
  EXPECT_TRUE(DesignScreenBacchettaInchiostro(state)._bacchettaSulLivelloAlTocco({20, 3}));
  EXPECT_EQ(state._contourPoints, kept);
  state._bacchettaInCorso = false;
}

TEST_F(LayerWand, ARegionOverMostOfTheLayerIsRefusedAndOutsideTheWandModeTheTapIsNotTheWands) {
  layer()->strokes.clear();
  resync();
  tap({20, 15});
  EXPECT_EQ(host.testo(), S::current()->t(QStringLiteral("design.wand_too_large")));
  EXPECT_FALSE(state._contourClosed);

  a()._selectionRasterMode(SelectionRasterMode::rectangle);
  EXPECT_FALSE(DesignScreenBacchettaInchiostro(state)._bacchettaSulLivelloAlTocco({20, 15}));
}

}  // namespace
}  // namespace orv::ui
