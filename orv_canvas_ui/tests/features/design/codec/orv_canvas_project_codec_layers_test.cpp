#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

using testing::parse;

TEST(ProjectLayerJson, ReadingDefaultsAndLenientKeys) {
  const DesignLayerPtr plain = Codec::_decodeLayer(parse(R"({"id":"l1"})"), nullptr, nullptr);
  EXPECT_EQ(plain->id, QStringLiteral("l1"));
  EXPECT_EQ(plain->name, QStringLiteral("Layer"));
  EXPECT_TRUE(plain->visible);
  EXPECT_EQ(plain->opacity, 1);
  EXPECT_EQ(plain->blendMode, ImageBlendMode::normal);
  EXPECT_FALSE(plain->alphaLock);
  EXPECT_EQ(plain->layerKind, DesignLayerKind::draft);
  EXPECT_TRUE(plain->strokes.empty() && plain->images.empty() && plain->texts.empty() && !plain->maschera);
  const DesignLayerPtr odd = Codec::_decodeLayer(
      parse(R"({"groupOpacity":1.7,"layerKind":"ink","blendMode":"Multiply","groupId":"  ","parentLayerId":3,
               "strokes":[{},5],"maschera":[]})"),
      nullptr, nullptr);
  EXPECT_EQ(odd->opacitaGruppo, 1);
  EXPECT_EQ(odd->layerKind, DesignLayerKind::draft);
  EXPECT_EQ(odd->blendMode, ImageBlendMode::normal);
  EXPECT_FALSE(odd->groupId);
  EXPECT_FALSE(odd->parentLayerId);
  EXPECT_EQ(odd->strokes.size(), 1u);
  EXPECT_FALSE(odd->maschera);
  EXPECT_EQ(Codec::_decodeLayer(parse(R"({"layerKind":"Draft"})"), nullptr, nullptr)->layerKind,
            DesignLayerKind::draft);
  EXPECT_THROW(Codec::_decodeLayer(parse(R"({"strokes":3})"), nullptr, nullptr), ProjectDecodeError);
}

TEST(ProjectLayerJson, WritesKeysInOrderAndSplicesTheSameStrokes) {
  DesignLayer layer;
  layer.id = QStringLiteral("l");
  layer.name = QStringLiteral("Linee");
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(1, 2))};
  stroke->seed = 9;
  layer.strokes = {stroke};
  layer.maschera = std::make_shared<MascheraLivello>();
  const Json plain = Codec::_encodeLayer(layer, nullptr, nullptr, nullptr);
  std::vector<std::string> keys;
  for (const auto& [key, value] : plain.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "visible", "opacity", "blendMode", "alphaLock",
                                            "clippingMask", "isReferenceLayer", "layerKind", "strokes",
                                            "machineStrokes", "texts", "images", "maschera"}));
  EXPECT_EQ(dumpJson(plain["maschera"]), R"({"tratti":[]})");
  SegnapostiDeiTratti set;
  const Json withPlaceholder = Codec::_encodeLayer(layer, nullptr, nullptr, &set);
  EXPECT_EQ(set.incolla(dumpJson(withPlaceholder)), dumpJson(plain));
  layer.opacitaGruppo = 0.5;
  layer.groupId = QStringLiteral("g");
  layer.fusioneGruppo = ImageBlendMode::screen;
  const Json grouped = Codec::encodeLayers({std::make_shared<DesignLayer>(layer)})[0];
  EXPECT_EQ(grouped["groupOpacity"], 0.5);
  EXPECT_EQ(grouped["groupBlend"], "screen");
  const std::vector<DesignLayerPtr> back = Codec::decodeLayers(Json::array({grouped, 4}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(dumpJson(Codec::_encodeLayer(*back[0], nullptr, nullptr, nullptr)), dumpJson(grouped));
}

}  // namespace
}  // namespace orv::ui
