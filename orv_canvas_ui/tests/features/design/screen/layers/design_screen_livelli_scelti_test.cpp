#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_livelli_scelti.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

// Layers "L0".."L3" each with a stroke, except L3 which is empty; the select tool in object
// selection.
struct ChosenEditor : testing::StrokeEditor {
  ChosenEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(4));
    layer(3)->strokes.clear();
    a._tool(DrawTool::select);
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  }
  void choose(std::initializer_list<int> indices) {
    state._selectedLayerIds.clear();
    for (int i : indices) state._selectedLayerIds.insert(layer(std::size_t(i))->id);
  }
  std::unique_ptr<QWidget> overlay() {
    return std::unique_ptr<QWidget>(DesignScreenLivelliScelti(state)._sceltiSopraLaTela(&parent));
  }
  QWidget parent;
};

TEST(DesignScreenLivelliScelti, FramesShowOnlyForTwoOrMoreChosenLayersInObjectSelection) {
  ChosenEditor e;
  e.choose({0});
  EXPECT_FALSE(e.overlay());
  e.choose({2, 0, 3});
  EXPECT_EQ(DesignScreenLivelliScelti(e.state)._livelliScelti(),
            std::vector<DesignLayerPtr>({e.layer(0), e.layer(2), e.layer(3)}));
  std::unique_ptr<QWidget> shown = e.overlay();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->objectName(), QStringLiteral("scelti_tratteggi"));
  EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(DesignScreenLivelliScelti(e.state)._tratteggi().rettangoli.size(), 2u)
      << "the empty layer has no frame";

  e.a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  EXPECT_FALSE(e.overlay());
  e.a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  e.state._objectGestureActive = true;
  EXPECT_FALSE(e.overlay()) << "hidden during a layer move";
  e.state._objectGestureActive = false;
  EXPECT_TRUE(e.overlay());
}

// The leftmost column holding any ink of the painted overlay.
int leftmostInk(QWidget& overlay) {
  const QImage image = overlay.grab().toImage();
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qAlpha(image.pixel(x, y)) > 0) return x;
  return -1;
}

TEST(DesignScreenLivelliScelti, TheFramesFollowTheViewWithoutARebuild) {
  ChosenEditor e;
  e.choose({0, 1});
  const QPointF origin = DesignScreenFloatingSheets(e.state)._activeSheetCraftOrigin();
  const auto view = [&](double x) { return viewTranslation(x - origin.x(), 50 - origin.y()); };
  e.state._viewport().transformController().setValue(view(50));
  std::unique_ptr<QWidget> shown = e.overlay();
  ASSERT_TRUE(shown);
  shown->resize(200, 200);
  const int before = leftmostInk(*shown);
  ASSERT_GT(before, 0);
  e.state._viewport().transformController().setValue(view(75));
  EXPECT_EQ(leftmostInk(*shown), before + 25);
  shown.reset();
  e.state._viewport().transformController().setValue(view(80));  // no overlay left to tell
}

TEST(DesignScreenDentroLaLinea, AChangeReachesOnlyTheLayerWithThatIdAndMarksItDirty) {
  ChosenEditor e;
  int runs = 0;
  DesignScreenDentroLaLinea(e.state)._cambiaLivello(QStringLiteral("no such layer"),
                                                    [&](DesignLayer&) { ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(e.state._layerRasterDirtyIds.isEmpty());
  DesignScreenDentroLaLinea(e.state)._cambiaLivello(e.layer(2)->id, [&](DesignLayer& l) {
    ++runs;
    l.opacity = 0.5;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(e.layer(2)->opacity, 0.5);
  EXPECT_TRUE(e.state._layerRasterDirtyIds.contains(e.layer(2)->id));
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 0u);
}

}  // namespace
}  // namespace orv::ui
