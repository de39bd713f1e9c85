#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_testi.h"

namespace orv::ui {
namespace {

TEST(SelezioneRettangolo, MeasuresTheShareOfALineOrAShapeInsideTheRectangleEdgesIncluded) {
  const QRectF rect(0, 0, 100, 100);
  struct Case {
    const char* what;
    std::vector<QPointF> points;
    double line;
  };
  const std::vector<Case> lines = {
      {"no points", {}, 0},
      {"one point inside", {{50, 50}}, 1},
      {"one point outside", {{150, 50}}, 0},
      {"one point on the right edge", {{100, 50}}, 1},
      {"one point on the bottom edge", {{50, 100}}, 1},
      {"every segment of zero length, inside", {{30, 30}, {30, 30}}, 1},
      {"a level line outside the band", {{10, -20}, {90, -20}}, 0},
      {"an upright line outside the band", {{-20, 10}, {-20, 90}}, 0},
      {"a level line on the top edge", {{10, 0}, {90, 0}}, 1},
      {"a level line on the bottom edge", {{10, 100}, {90, 100}}, 1},
      {"an upright line on the right edge", {{100, 10}, {100, 90}}, 1},
      {"inside, then twice as long outside", {{70, 50}, {100, 50}, {160, 50}}, 1.0 / 3},
      {"half across", {{50, 50}, {150, 50}}, 0.5},
  };
  for (const Case& c : lines) EXPECT_NEAR(frazioneLineaDentro(c.points, rect), c.line, 1e-12) << c.what;

  struct Shape {
    const char* what;
    std::vector<QPointF> corners;
    double area;
  };
  const std::vector<Shape> shapes = {
      {"no corners", {}, 0},
      {"half inside", {{50, 0}, {150, 0}, {150, 100}, {50, 100}}, 0.5},
      {"entirely inside", {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 1},
      {"the rectangle itself", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1},
      {"a tiny square inside", {{5, 5}, {5 + 1e-6, 5}, {5 + 1e-6, 5 + 1e-6}, {5, 5 + 1e-6}}, 1},
      {"a tiny square across the top edge", {{5, -1e-7}, {5 + 1e-6, -1e-7}, {5 + 1e-6, 9e-7}, {5, 9e-7}}, 0},
      {"a flat shape inside", {{10, 10}, {50, 10}, {90, 10}}, 1},
      {"a flat shape on the right edge", {{100, 10}, {100, 50}, {100, 90}}, 1},
      {"a flat shape reaching out", {{10, 10}, {150, 10}}, 0},
  };
  for (const Shape& c : shapes) EXPECT_NEAR(frazioneAreaDentro(c.corners, rect), c.area, 1e-9) << c.what;
}

TEST(SelezioneRettangolo, CoversTheWholeLayerOnlyWhenItHoldsEveryElementOfIt) {
  auto layer = std::make_shared<DesignLayer>();
  layer->id = QStringLiteral("L");
  layer->strokes = {std::make_shared<DrawStroke>(), std::make_shared<DrawStroke>()};
  layer->machineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF000000u)};
  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("img");
  layer->images = {image};
  auto text = std::make_shared<TextElement>();
  text->id = QStringLiteral("txt");
  layer->texts = {text};
  const auto all = [&] {
    SelezioneRettangolo s;
    s.layerId = QStringLiteral("L");
    s.tratti = layer->strokes;
    s.trattiMacchina = layer->machineStrokes;
    s.immagini = {QStringLiteral("img")};
    s.testi = {QStringLiteral("txt")};
    return s;
  };
  struct Case {
    const char* what;
    std::function<void(SelezioneRettangolo&)> change;
    bool covers;
  };
  const std::vector<Case> cases = {
      {"everything", [](SelezioneRettangolo&) {}, true},
      {"another layer", [](SelezioneRettangolo& s) { s.layerId = QStringLiteral("M"); }, false},
      {"one stroke short", [](SelezioneRettangolo& s) { s.tratti.pop_back(); }, false},
      {"a copy of a stroke",
       [](SelezioneRettangolo& s) { s.tratti[1] = std::make_shared<DrawStroke>(*s.tratti[1]); }, false},
      {"the same stroke twice", [](SelezioneRettangolo& s) { s.tratti[1] = s.tratti[0]; }, false},
      {"no machine stroke", [](SelezioneRettangolo& s) { s.trattiMacchina.clear(); }, false},
      {"another image", [](SelezioneRettangolo& s) { s.immagini = {QStringLiteral("other")}; }, false},
      {"no text", [](SelezioneRettangolo& s) { s.testi.clear(); }, false},
  };
  for (const Case& c : cases) {
    SelezioneRettangolo s = all();
    c.change(s);
    EXPECT_EQ(selezioneCopreTutto(s, *layer), c.covers) << c.what;
  }

  DesignLayer empty;
  empty.id = QStringLiteral("E");
  SelezioneRettangolo none;
  none.layerId = QStringLiteral("E");
  EXPECT_TRUE(selezioneCopreTutto(none, empty)) << "an empty selection covers an empty layer";
}

}  // namespace
}  // namespace orv::ui
