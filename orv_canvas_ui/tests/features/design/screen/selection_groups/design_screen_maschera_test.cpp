#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

// Layers "L0".."L2" with the bottom one active, the pen in hand and notices in a pill host.
struct MaskEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  MaskEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(3));
    a._docActiveLayerIdx(0);
    a._tool(DrawTool::pen);
    host.setChild(screen);
    host.resize(400, 300);
    host.show();
    state._screenWidget = screen;
  }
  DesignScreenMaschera masks() { return DesignScreenMaschera(state); }
  void act(int i, AzioneMaschera azione) { masks()._eseguiAzioneMaschera(layer(i)->id, azione); }
  int steps() const { return static_cast<int>(state._history.undoEntriesForAudit().size()); }
  void undo() { DesignScreenLayersMgmt(state)._undoLast(); }
  void redo() { DesignScreenLayersMgmt(state)._redoLast(); }
};

TEST(DesignScreenMaschera, AddingAMaskMakesTheLayerActiveAndOpensEditingWithThePen) {
  MaskEditor e;
  e.a._tool(DrawTool::eraser);
  e.act(2, AzioneMaschera::aggiungi);
  ASSERT_TRUE(e.layer(2)->maschera);
  EXPECT_TRUE(e.layer(2)->maschera->accesa);
  EXPECT_FALSE(e.layer(2)->maschera->invertita);
  EXPECT_EQ(e.a._activeLayer(), e.layer(2));
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  EXPECT_TRUE(e.masks()._mascheraAttivaInModifica());
  EXPECT_EQ(e.steps(), 1);

  const MascheraLivelloPtr mask = e.layer(2)->maschera;
  e.act(2, AzioneMaschera::aggiungi);  // already has one
  EXPECT_EQ(e.layer(2)->maschera, mask);
  EXPECT_EQ(e.steps(), 1);

  e.undo();
  EXPECT_FALSE(e.layer(2)->maschera);
  EXPECT_FALSE(e.state._idLivelloMascheraInModifica) << "taking the edited mask away closes editing";
}

TEST(DesignScreenMaschera, HidingOnALayerWithoutAMaskLeavesStrokesOnTheLayer) {
  MaskEditor e;
  e.a._tool(DrawTool::eraser);
  e.act(1, AzioneMaschera::nascondi);
  EXPECT_EQ(e.a._activeLayer(), e.layer(1));
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  EXPECT_FALSE(e.masks()._mascheraAttivaInModifica());
  EXPECT_FALSE(e.masks()._trattoNellaMaschera(testing::strokeThrough({{1, 1}, {5, 5}})));
  EXPECT_EQ(e.steps(), 0);
}

TEST(DesignScreenMaschera, TheSummaryTellsEditingAndErasingOnlyForTheActiveEditedLayer) {
  MaskEditor e;
  EXPECT_FALSE(e.masks()._infoMaschera(*e.layer(0), {40, 30}));
  e.act(0, AzioneMaschera::aggiungi);
  e.act(0, AzioneMaschera::rimetti);
  EXPECT_EQ(e.a._tool(), DrawTool::eraser);
  std::optional<MascheraInfo> info = e.masks()._infoMaschera(*e.layer(0), {40, 30});
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->inModifica);
  EXPECT_TRUE(info->inCancellazione);
  EXPECT_EQ(info->paintSize, QSizeF(40, 30));

  e.a._docActiveLayerIdx(1);  // pauses editing without ending it
  info = e.masks()._infoMaschera(*e.layer(0), {40, 30});
  EXPECT_FALSE(info->inModifica);
  EXPECT_FALSE(info->inCancellazione);
  EXPECT_EQ(e.state._idLivelloMascheraInModifica, e.layer(0)->id);
  e.a._docActiveLayerIdx(0);
  EXPECT_TRUE(e.masks()._mascheraAttivaInModifica());

  e.act(0, AzioneMaschera::fine);
  EXPECT_FALSE(e.state._idLivelloMascheraInModifica);
}

TEST(DesignScreenMaschera, SwitchingInvertingAndRemovingAreStepsThatUndo) {
  MaskEditor e;
  e.act(0, AzioneMaschera::aggiungi);
  e.act(0, AzioneMaschera::spegni);
  e.act(0, AzioneMaschera::inverti);
  EXPECT_FALSE(e.layer(0)->maschera->accesa);
  EXPECT_TRUE(e.layer(0)->maschera->invertita);
  e.undo();
  EXPECT_FALSE(e.layer(0)->maschera->invertita);
  e.undo();
  EXPECT_TRUE(e.layer(0)->maschera->accesa);

  // A layer without a mask keeps none, and the step is still there.
  const int before = e.steps();
  e.act(1, AzioneMaschera::spegni);
  EXPECT_FALSE(e.layer(1)->maschera);
  EXPECT_EQ(e.steps(), before + 1);
  e.act(0, AzioneMaschera::togli);
  EXPECT_FALSE(e.layer(0)->maschera);
  EXPECT_FALSE(e.state._idLivelloMascheraInModifica);

  e.undo();  // nothing is being edited: the mask is back, editing stays closed
  ASSERT_TRUE(e.layer(0)->maschera);
  EXPECT_FALSE(e.state._idLivelloMascheraInModifica);
  e.act(0, AzioneMaschera::nascondi);
  e.redo();  // removing the mask being edited closes editing
  EXPECT_FALSE(e.layer(0)->maschera);
  EXPECT_FALSE(e.state._idLivelloMascheraInModifica);

  e.masks()._eseguiAzioneMaschera(QStringLiteral("no such layer"), AzioneMaschera::aggiungi);
  EXPECT_EQ(e.a._activeLayer(), e.layer(0));
}

TEST(DesignScreenMaschera, ApplyingIsRefusedWhenTheMaskIsOffOrNoEngineHoldsTheSheet) {
  MaskEditor e;
  e.act(0, AzioneMaschera::applica);  // no mask: nothing
  EXPECT_TRUE(e.host.testo().isEmpty());
  e.act(0, AzioneMaschera::aggiungi);
  e.layer(0)->maschera->tratti.push_back(testing::strokeThrough({{0, 0}, {9, 9}}));
  const int steps = e.steps();
  struct Case {
    bool on;
    const char* message;
  };
  for (const Case& c :
       {Case{false, "design.maschera_spenta_applica"}, Case{true, "design.layer_flatten_failed"}}) {
    e.layer(0)->maschera->accesa = c.on;
    const std::string before = e.layersJson();
    e.act(0, AzioneMaschera::applica);
    EXPECT_EQ(e.host.testo(), S::current()->t(QLatin1String(c.message)));
    EXPECT_EQ(e.layersJson(), before);
    EXPECT_EQ(e.steps(), steps);
    EXPECT_TRUE(e.state._idLivelloMascheraInModifica) << "a refused apply leaves editing open";
  }
}

TEST(DesignScreenMaschera, TheBridgeSendsActionsByNameAndTheRowsCarryTheEditingState) {
  MaskEditor e;
  DesignScreenBridge bridge;
  DesignScreenBridgePublication(e.state)._bindLayerCommands(bridge);
  ASSERT_TRUE(bridge.maskAction);
  bridge.maskAction(e.layer(1)->id, QStringLiteral("aggiungi"));
  bridge.maskAction(e.layer(1)->id, QStringLiteral("no such action"));
  ASSERT_TRUE(e.layer(1)->maschera);
  EXPECT_EQ(e.steps(), 1);
  DesignScreenBridgePublication(e.state)._publishLayerRows(bridge);
  ASSERT_TRUE(bridge.layers.at(1).mask);
  EXPECT_TRUE(bridge.layers.at(1).mask->inModifica);
  EXPECT_FALSE(bridge.layers.at(0).mask);
}

// The pen road with a vertical mirror while the mask is being edited.
TEST(DesignScreenMaschera, SymmetryStrokesGoIntoTheMaskAndOneUndoTakesThemAllBack) {
  testing::Canvas c;
  c.state._activeCanvasSize = QSizeF(400, 400);
  c.a._symmetryVertical(true);
  DesignScreenMaschera(c.state)._eseguiAzioneMaschera(c.layer->id, AzioneMaschera::aggiungi);
  ASSERT_TRUE(DesignScreenMaschera(c.state)._mascheraAttivaInModifica());
  c.drag(1, {3240, 3240}, {3300, 3280});
  EXPECT_EQ(c.committed(), 0u);
  ASSERT_EQ(c.layer->maschera->tratti.size(), 2u);
  EXPECT_NE(c.layer->maschera->tratti[0]->points.front().position(),
            c.layer->maschera->tratti[1]->points.front().position());
  for (const DrawStrokePtr& stroke : c.layer->maschera->tratti) EXPECT_FALSE(stroke->escapesSheet);
  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_TRUE(c.layer->maschera->tratti.empty());
  EXPECT_EQ(c.committed(), 0u);
  DesignScreenLayersMgmt(c.state)._redoLast();
  EXPECT_EQ(c.layer->maschera->tratti.size(), 2u);
}

// A stroke long enough to be committed in pieces while it is drawn.
TEST(DesignScreenMaschera, ALongGestureCommittedInPiecesEndsUpWhollyInTheMask) {
  MaskEditor e;
  e.act(0, AzioneMaschera::aggiungi);
  const std::size_t inkBefore = e.layer(0)->strokes.size();
  const int stepsBefore = e.steps();
  const auto live = [](double fromX) {
    auto s = std::make_shared<DrawStroke>();
    s->brushId = QStringLiteral("pen.tip.rl3");
    for (int i = 0; i < 4200; ++i) s->points.emplace_back(QPointF(fromX + i * 0.05, 10), 0.8);
    return s;
  };
  CanvasPointerStrokeCommit commit(e.state);
  e.state._liveStroke = live(0);
  commit._commitMachineStrokeSegment(1'000'000);
  e.state._liveStroke = live(210);
  commit._commitMachineStrokeSegment(2'000'000);
  ASSERT_EQ(e.layer(0)->strokes.size(), inkBefore + 2) << "the pieces land on the layer while drawing";
  commit._commitSamplerStrokeFromGesture(e.state._liveStroke, 3'000'000, std::nullopt);
  EXPECT_EQ(e.layer(0)->strokes.size(), inkBefore);
  EXPECT_EQ(e.layer(0)->maschera->tratti.size(), 3u);
  EXPECT_TRUE(e.state._gestureStrokeSegments.empty());
  EXPECT_EQ(e.steps(), stepsBefore + 1);
  e.undo();
  EXPECT_TRUE(e.layer(0)->maschera->tratti.empty());
  EXPECT_EQ(e.layer(0)->strokes.size(), inkBefore);
}

}  // namespace
}  // namespace orv::ui
