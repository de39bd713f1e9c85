#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/selection/immagine_della_selezione.h"

namespace orv::ui {
namespace {

TEST(ImmagineDellaSelezioneALayer, OneImageTakenAloneElseThePreferredOneTakenElseNone) {
  DesignLayer layer;
  auto first = std::make_shared<ImageElement>();
  auto second = std::make_shared<ImageElement>();
  layer.images = {first, second};
  const QString a = first->id;
  const QString b = second->id;
  struct Case {
    const char* name;
    QString layerId;
    std::vector<QString> taken;
    std::optional<QString> preferred;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"the only image taken", layer.id, {b}, std::nullopt, b},
      {"the only image wins over another preferred", layer.id, {b}, a, b},
      {"two taken, none preferred", layer.id, {a, b}, std::nullopt, std::nullopt},
      {"two taken, one preferred", layer.id, {a, b}, b, b},
      {"an id the layer does not hold counts as taken",
       layer.id,
       {a, QStringLiteral("gone")},
       std::nullopt,
       std::nullopt},
      {"preferred but not taken", layer.id, {a, QStringLiteral("gone")}, b, std::nullopt},
      {"a marquee of another layer", QStringLiteral("other"), {a}, a, std::nullopt},
      {"nothing taken", layer.id, {}, a, std::nullopt},
  };
  for (const Case& c : cases) {
    SelezioneRettangolo selection;
    selection.layerId = c.layerId;
    selection.immagini = c.taken;
    EXPECT_EQ(immagineDellaSelezioneALayer(selection, layer, c.preferred), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orv::ui
