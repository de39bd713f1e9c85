#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// An editor whose active layer holds two strokes and one image.
struct MoveFixture {
  DesignScreenState state{DesignScreenServices{}};
  MoveFixture() {
    const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
    for (int i = 0; i < 2; ++i) {
      auto stroke = std::make_shared<DrawStroke>();
      stroke->points = {StrokePoint(QPointF(10 + i, 10), 1), StrokePoint(QPointF(40, 30 + i), 1)};
      layer->strokes.push_back(stroke);
    }
    auto image = std::make_shared<ImageElement>();
    image->position = QPointF(5, 5);
    image->size = QSizeF(20, 10);
    layer->images.push_back(image);
  }
};

TEST(DesignScreenMisuraSpostamento, TheHandleCodeIsZeroForTheBodyTwoForTheTurnAndOneForTheRest) {
  using H = HandleType;
  EXPECT_EQ(DesignScreenMisuraSpostamento::codiceManiglia(std::nullopt), 0);
  EXPECT_EQ(DesignScreenMisuraSpostamento::codiceManiglia(H::body), 0);
  EXPECT_EQ(DesignScreenMisuraSpostamento::codiceManiglia(H::rotate), 2);
  for (const H corner : {H::topLeft, H::topCenter, H::middleRight, H::bottomRight})
    EXPECT_EQ(DesignScreenMisuraSpostamento::codiceManiglia(corner), 1);
}

TEST(DesignScreenMisuraSpostamento, AnAllowedRecorderTimesTheStartAndEachMoveOfTheGesture) {
  RecordingTimer timer;
  MoveFixture f;
  f.state._layerDragHandle = HandleType::rotate;
  DesignScreenMisuraSpostamento move(f.state);
  move._gestoSuiLivelliInizia(QRectF(0, 0, 100, 100));
  EXPECT_TRUE(f.state._objectGestureActive) << "the gesture itself began";
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  const MisuraDiTempi& open = *RegistroTempiDisegno::aperta();
  EXPECT_EQ(open.nome, "misura.spostamento");
  EXPECT_EQ((*open.valori)["maniglia"], 2);
  EXPECT_EQ((*open.valori)["tratti"], 2);
  EXPECT_EQ((*open.valori)["immagini"], 1);
  EXPECT_EQ((*open.valori)["intero"], 0);
  EXPECT_TRUE((*open.valori)["inizio_ms"].is_number());
  EXPECT_EQ(open.valori->begin().key(), "durata_ms");
  EXPECT_EQ(open.valori->size(), 32u);
  move._gestoSuiLivelliMuove(QRectF(10, 0, 100, 100));
  move._gestoSuiLivelliMuove(QRectF(20, 0, 100, 100));
  EXPECT_EQ((*RegistroTempiDisegno::aperta()->valori)["mosse"], 2);
  EXPECT_GE((*RegistroTempiDisegno::aperta()->valori)["mossa_peggiore_ms"].get<double>(), 0);
  EXPECT_EQ(f.state._layerGestureLastBounds, QRectF(20, 0, 100, 100)) << "every move was applied";
}

TEST(DesignScreenMisuraSpostamento, WithoutTheAllowanceTheGestureRunsAndNothingIsMeasured) {
  RecordingTimer timer(false);
  MoveFixture f;
  const DesignLayerPtr layer = CanvasStateAccessors(f.state)._activeLayer();
  DesignScreenMisuraSpostamento move(f.state);
  move._gestoSuiLivelliInizia(QRectF(0, 0, 100, 100));
  move._gestoSuiLivelliMuove(QRectF(10, 0, 100, 100));
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
  EXPECT_TRUE(f.state._objectGestureActive);
  EXPECT_EQ(f.state._layerGestureLastBounds, QRectF(10, 0, 100, 100));
  EXPECT_EQ(layer->images[0]->position, QPointF(15, 5)) << "the move reached the layer";
}

// The commit starts the release stopwatch and closes the measurement: a gesture that moved,
// or a turn, is delivered with its release time; a handle held still is forgotten.
TEST(DesignScreenMisuraSpostamento, TheCommitClosesTheMeasurementOrForgetsAStillGesture) {
  const struct {
    const char* name;
    std::optional<HandleType> handle;
    int moves;
    bool delivered;
  } cases[] = {
      {"a body drag that moved", HandleType::body, 2, true},
      {"a corner dragged", HandleType::bottomRight, 1, true},
      {"a corner held still", HandleType::bottomRight, 0, false},
      {"a turn held still", HandleType::rotate, 0, true},
  };
  for (const auto& c : cases) {
    RecordingTimer timer;
    MoveFixture f;
    f.state._layerDragHandle = c.handle;
    DesignScreenMisuraSpostamento move(f.state);
    move._gestoSuiLivelliInizia(QRectF(0, 0, 100, 100));
    for (int i = 1; i <= c.moves; ++i) move._gestoSuiLivelliMuove(QRectF(10 * i, 0, 100, 100));
    DesignScreenObjectSelect(f.state)._commitLayerBoundsGesture();
    EXPECT_FALSE(f.state._objectGestureActive) << c.name;
    EXPECT_FALSE(RegistroTempiDisegno::aperta()) << c.name << ": nothing stays open";
    ASSERT_EQ(timer.recorded.size(), c.delivered ? 1u : 0u) << c.name;
    if (!c.delivered) continue;
    const MisuraDiTempi& closed = timer.recorded[0];
    EXPECT_EQ(closed.nome, QStringLiteral("misura.spostamento")) << c.name;
    EXPECT_TRUE((*closed.valori)["rilascio_ms"].is_number()) << c.name;
    EXPECT_EQ((*closed.valori)["mosse"], c.moves) << c.name;
  }
}

}  // namespace
}  // namespace orv::ui
