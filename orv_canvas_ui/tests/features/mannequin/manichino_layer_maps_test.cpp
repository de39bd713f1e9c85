#include "orv_canvas_ui/src/features/mannequin/manichino_layer_maps.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

DrawStrokePtr tratto(double y, int punti = 5) {
  auto s = std::make_shared<DrawStroke>();
  std::vector<StrokePoint> lista;
  for (int i = 0; i < punti; ++i) lista.emplace_back(QPointF(10 + i * 4, y), 0.5);
  s->points = std::move(lista);
  return s;
}

std::vector<DesignLayerPtr> dueLivelli() {
  auto a = std::make_shared<DesignLayer>();
  a->name = QStringLiteral("Layer 1");
  a->strokes = {tratto(10), tratto(20), tratto(30)};
  auto b = std::make_shared<DesignLayer>();
  b->name = QStringLiteral("Layer 2");
  b->strokes = {tratto(40)};
  auto immagine = std::make_shared<ImageElement>();
  immagine->size = QSizeF(20, 10);
  b->images.push_back(immagine);
  return {a, b};
}

// The cached maps always read as the codec's own encoding of the same layers.
void comeIlCodec(const ManichinoLayerMaps& maps, const std::vector<DesignLayerPtr>& layers) {
  const Json atteso = OrvCanvasProjectCodec::encodeLayers(layers);
  const std::vector<JsonBox> mappe = maps.mappe();
  ASSERT_EQ(mappe.size(), atteso.size());
  for (size_t i = 0; i < mappe.size(); ++i) EXPECT_EQ(*mappe[i], atteso[i]) << "layer " << i;
}

TEST(ManichinoLayerMaps, AnUnchangedZoneEncodesNothingAndEachChangeOnlyWhatItTouched) {
  struct Caso {
    const char* cosa;
    std::function<void(std::vector<DesignLayerPtr>&)> cambia;
    bool cambiati;
    int livelli;
    int tratti;
  };
  const std::vector<Caso> casi = {
      {"nothing", [](auto&) {}, false, 0, 0},
      {"a point added to a stroke",
       [](auto& l) { l[0]->strokes[1]->points.push_back(StrokePoint(QPointF(1, 1), 1)); }, true, 1, 1},
      {"a stroke's colour", [](auto& l) { l[0]->strokes[2]->color = 0xFFFF0000u; }, true, 1, 1},
      {"a stroke added", [](auto& l) { l[1]->strokes.push_back(tratto(50)); }, true, 1, 1},
      {"a stroke removed", [](auto& l) { l[0]->strokes.erase(l[0]->strokes.begin()); }, true, 1, 0},
      {"the layer's opacity", [](auto& l) { l[1]->opacity = 0.4; }, true, 1, 0},
      {"an image moved in place", [](auto& l) { l[1]->images[0]->position = QPointF(7, 9); }, true, 1, 0},
      {"the layers swapped", [](auto& l) { std::swap(l[0], l[1]); }, true, 0, 0},
      {"a layer copied with new strokes", [](auto& l) { l[0] = l[0]->copyStructure(); }, true, 1, 3},
      {"a layer removed", [](auto& l) { l.pop_back(); }, true, 0, 0},
      {"a stroke of another zone changed", [](auto&) { tratto(0)->width = 9; }, false, 0, 0},
  };
  for (const Caso& c : casi) {
    ManichinoLayerMaps maps;
    std::vector<DesignLayerPtr> layers = dueLivelli();
    EXPECT_TRUE(maps.aggiorna(layers));
    EXPECT_EQ(maps.livelliCodificati(), 2);
    EXPECT_EQ(maps.trattiCodificati(), 4);
    c.cambia(layers);
    EXPECT_EQ(maps.aggiorna(layers), c.cambiati) << c.cosa;
    EXPECT_EQ(maps.livelliCodificati(), c.livelli) << c.cosa;
    EXPECT_EQ(maps.trattiCodificati(), c.tratti) << c.cosa;
    comeIlCodec(maps, layers);
    EXPECT_FALSE(maps.aggiorna(layers)) << c.cosa << ": then nothing";
    EXPECT_EQ(maps.livelliCodificati(), 0) << c.cosa;
  }
}

}  // namespace
}  // namespace orv::ui
