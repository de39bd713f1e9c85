#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_testi.h"

namespace orv::ui {
namespace {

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
