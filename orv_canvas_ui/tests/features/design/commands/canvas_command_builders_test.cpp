#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands_json.h"
#include "orv_canvas_ui/tests/features/design/json_keys.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using namespace CanvasStructuralCommands;

using testing::keysOf;

TEST(CanvasCommands, StrokeAddWritesItsKeysInOrderAndAlwaysBothLists) {
  const CanvasCommandPtr bare = CanvasCommands::strokeAdd(0, QStringLiteral("lay_1"), false, std::nullopt);
  EXPECT_EQ(bare->toJsonText(),
            R"({"t":"stroke.add","layerId":"lay_1","p":{"sheet":0,"layerId":"lay_1","createdLayer":false,)"
            R"("strokes":[],"machine":[]}})");
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(1, 2)), StrokePoint(QPointF(3, 4), 0.5)};
  auto machine = std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{}}, 0xFF000000);
  const CanvasCommandPtr full = CanvasCommands::strokeAdd(-1, QStringLiteral("lay_2"), true,
                                                          Json{{"id", "lay_2"}}, {stroke}, {machine});
  EXPECT_EQ(keysOf(full->p()),
            (std::vector<std::string>{"sheet", "layerId", "createdLayer", "layer", "strokes", "machine"}));
  EXPECT_EQ(full->p()["strokes"][0]["points"].size(), 2u);
  EXPECT_EQ(full->p()["machine"][0]["dots"].size(), 1u);
}

TEST(CanvasCommands, SimpleKindsHaveNoTopLevelLayer) {
  EXPECT_EQ(CanvasCommands::layerMove(1, 0, 2)->toJsonText(),
            R"({"t":"layer.move","p":{"sheet":1,"from":0,"to":2}})");
  EXPECT_EQ(CanvasCommands::imageFlip(QStringLiteral("img_1"), false)->toJsonText(),
            R"({"t":"image.flip","p":{"imageId":"img_1","horizontal":false}})");
  ImageElement image;
  image.position = QPointF(1, 2);
  image.size = QSizeF(30, 40);
  image.rotation = 0.5;
  EXPECT_EQ(dumpJson(CanvasCommands::geomJson(image)), R"({"x":1.0,"y":2.0,"w":30.0,"h":40.0,"rot":0.5})");
}

TEST(CanvasStructuralCommands, CollapseGivesNothingTheOneCommandOrABatch) {
  EXPECT_FALSE(collapse({}));
  const CanvasCommandPtr a = CanvasCommands::layerMove(0, 0, 1);
  const CanvasCommandPtr b = CanvasCommands::imageFlip(QStringLiteral("img"), true);
  EXPECT_EQ(collapse({a}), a);
  const CanvasCommandPtr both = collapse({a, b});
  EXPECT_EQ(both->t(), "layer.batch");
  EXPECT_EQ(both->p()["cmds"], Json::array({a->toJson(), b->toJson()}));
}

TEST(CanvasStructuralCommands, IndexedDiffListsOnlyKeysThatCameOrWent) {
  const std::function<std::string(const std::string&)> key = [](const std::string& s) { return s; };
  const std::function<Json(const std::string&)> encode = [](const std::string& s) { return Json(s); };
  const auto diff = indexedDiff<std::string, std::string>({"A", "B", "C"}, {"A", "C", "D"}, key, encode);
  ASSERT_TRUE(diff);
  EXPECT_EQ(dumpJson(*diff), R"({"removed":[{"i":1,"v":"B"}],"added":[{"i":2,"v":"D"}]})");
  EXPECT_FALSE((indexedDiff<std::string, std::string>({"A", "B"}, {"B", "A"}, key, encode)));
  const auto onlyAdded = indexedDiff<std::string, std::string>({}, {"X"}, key, encode);
  EXPECT_EQ(dumpJson(*onlyAdded), R"({"removed":[],"added":[{"i":0,"v":"X"}]})");
}

TEST(CanvasStructuralCommands, ListOpsTable) {
  const auto full = [](const QString& id) -> std::optional<Json> { return Json{{"id", id}}; };
  struct Case {
    std::vector<QString> before, after;
    const char* ops;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, {"c", "a", "b"}, R"([{"op":"move","index":2,"to":0,"layerId":"c"}])"},
      {{"a", "b"},
       {"b", "x"},
       R"([{"op":"remove","index":0,"layerId":"a","layer":{"id":"a"}},)"
       R"({"op":"insert","index":1,"layerId":"x","layer":{"id":"x"}}])"},
      {{"a", "b", "c"},
       {"c"},
       R"([{"op":"remove","index":1,"layerId":"b","layer":{"id":"b"}},)"
       R"({"op":"remove","index":0,"layerId":"a","layer":{"id":"a"}}])"},
      {{"a", "b"}, {"a", "b"}, "[]"},
  };
  for (const Case& c : cases) {
    const auto ops = listOps(c.before, c.after, full);
    ASSERT_TRUE(ops);
    EXPECT_EQ(dumpJson(*ops), c.ops);
  }
  EXPECT_FALSE(listOps({"a"}, {}, [](const QString&) -> std::optional<Json> { return std::nullopt; }));
}

TEST(CanvasStructuralCommands, PoseDiffHoldsOnlyTheKeysThatChanged) {
  ImageElement a;
  ImageElement b = a;
  EXPECT_FALSE(poseDiff(a, b));
  b.flipX = true;
  const auto diff = poseDiff(a, b);
  ASSERT_TRUE(diff);
  EXPECT_EQ(dumpJson(diff->first), R"({"flipX":false})");
  EXPECT_EQ(dumpJson(diff->second), R"({"flipX":true})");
  EXPECT_EQ(keysOf(poseOf(a)),
            (std::vector<std::string>{"x", "y", "w", "h", "rot", "flipX", "flipY", "opacity"}));
  b = a;
  b.rotation = std::nan("");
  EXPECT_TRUE(poseDiff(b, b));  // a NaN never equals itself
}

TEST(CanvasStructuralCommands, DocActiveWritesClearLayersOnlyWhenSet) {
  const auto plain = docActive(0, {1, std::nullopt}, {2, QStringLiteral("img_1")}, false);
  EXPECT_EQ(dumpJson(plain->p()),
            R"({"sheet":0,"before":{"layer":1,"image":null},"after":{"layer":2,"image":"img_1"}})");
  EXPECT_EQ(docActive(0, {}, {}, true)->p()["clearLayers"], true);
  EXPECT_EQ(
      dumpJson(layerContent(QStringLiteral("l"), 0, std::nullopt, std::nullopt, Json::object(), std::nullopt)
                   ->p()),
      R"({"sheet":0,"layerId":"l","texts":{}})");
}

TEST(CanvasImageCommands, BlobFieldsReplaceThePendingToken) {
  Json side = CanvasImageCommands::rasterSide(Json{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}, {"rot", 0}},
                                              QStringLiteral("tk_7"));
  EXPECT_EQ(keysOf(side), (std::vector<std::string>{"tk", "x", "y", "w", "h", "rot"}));
  EXPECT_EQ(CanvasImageCommands::tokenOf(side), QStringLiteral("tk_7"));
  EXPECT_FALSE(CanvasImageCommands::blobRefOf(side));
  CanvasImageCommands::bindBlob(side, QStringLiteral("history/blobs/ab.png"), 640, 480);
  EXPECT_EQ(keysOf(side), (std::vector<std::string>{"x", "y", "w", "h", "rot", "file", "w0", "h0"}));
  EXPECT_EQ(CanvasImageCommands::blobRefOf(side), QStringLiteral("history/blobs/ab.png"));
  EXPECT_FALSE(CanvasImageCommands::tokenOf(Json{{"tk", ""}}));
  EXPECT_FALSE(CanvasImageCommands::tokenOf(Json{{"tk", 5}}));
}

TEST(CanvasImageCommands, AddAndRemoveShareTheirPayload) {
  const auto add = CanvasImageCommands::add(0, QStringLiteral("lay"), true, Json{{"id", "lay"}}, 0, 3,
                                            Json{{"id", "img"}});
  const auto remove = CanvasImageCommands::remove(0, QStringLiteral("lay"), true, Json{{"id", "lay"}}, 0, 3,
                                                  Json{{"id", "img"}});
  EXPECT_EQ(add->t(), "image.add");
  EXPECT_EQ(remove->t(), "image.remove");
  EXPECT_EQ(add->p(), remove->p());
  EXPECT_EQ(add->layerId(), QStringLiteral("lay"));
  EXPECT_EQ(keysOf(add->p()), (std::vector<std::string>{"sheet", "layerId", "prunesLayer", "layer",
                                                        "imageIndex", "layerIndex", "image"}));
  const auto raster = CanvasImageCommands::raster(QStringLiteral("img"), QStringLiteral("lay"),
                                                  Json::object(), Json::object());
  EXPECT_EQ(
      raster->toJsonText(),
      R"({"t":"image.raster","layerId":"lay","p":{"imageId":"img","layerId":"lay","before":{},"after":{}}})");
}

TEST(CanvasCommandCodec, LayerHeaderRoundTripAndDefaults) {
  DesignLayer l;
  l.id = QStringLiteral("lay_1");
  l.name = QStringLiteral("Linee");
  l.groupId = QString();
  l.opacitaGruppo = 1.0;
  l.fusioneGruppo = ImageBlendMode::normal;
  l.layerKind = DesignLayerKind::ink;
  const Json header = CanvasCommandCodec::encodeLayerHeader(l);
  EXPECT_EQ(keysOf(header),
            (std::vector<std::string>{"id", "name", "visible", "opacity", "blendMode", "alphaLock",
                                      "clippingMask", "isReferenceLayer", "layerKind"}));
  const DesignLayerPtr back = CanvasCommandCodec::decodeLayerHeader(header);
  EXPECT_EQ(back->id, l.id);
  EXPECT_FALSE(back->groupId);
  EXPECT_EQ(back->opacitaGruppo, 1.0);
  EXPECT_EQ(back->fusioneGruppo, ImageBlendMode::normal);
  EXPECT_EQ(back->layerKind, DesignLayerKind::ink);

  const DesignLayerPtr bare = CanvasCommandCodec::decodeLayerHeader(Json{{"layerKind", ""}});
  EXPECT_EQ(bare->name, QStringLiteral("Layer"));
  EXPECT_EQ(bare->layerKind, DesignLayerKind::draft);
  EXPECT_EQ(CanvasCommandCodec::decodeLayerHeader(Json{{"layerKind", "nope"}})->layerKind,
            DesignLayerKind::draft);
  EXPECT_THROW(CanvasCommandCodec::decodeLayerHeader(Json{{"visible", 1}}), CommandTypeError);
  EXPECT_THROW(CanvasCommandCodec::decodeLayerHeader(Json{{"opacity", "1"}}), CommandTypeError);
}

TEST(CanvasStructuralCommands, FullLayerSkipsNonObjectsAndGivesFreshIdsWithoutOne) {
  Json full = encodeLayerFull(DesignLayer{}, Json::array({"not a record", Json{{"id", "img_1"}}}));
  full.erase("id");
  const DesignLayerPtr first = decodeLayerFull(full);
  const DesignLayerPtr second = decodeLayerFull(full);
  EXPECT_EQ(first->images.size(), 1u);
  EXPECT_NE(first->id, second->id);
}

TEST(CanvasStructuralCommands, FullLayerCarriesItsMaskLast) {
  DesignLayer layer;
  EXPECT_FALSE(encodeLayerFull(layer, Json::array()).contains("maschera"));
  EXPECT_EQ(decodeLayerFull(encodeLayerFull(layer, Json::array()))->maschera, nullptr);

  layer.maschera = std::make_shared<MascheraLivello>();
  layer.maschera->invertita = true;
  layer.maschera->tratti.push_back(
      std::make_shared<DrawStroke>(DrawStroke{.points = {StrokePoint(QPointF(1, 2))}}));
  const Json full = encodeLayerFull(layer, Json::array());
  EXPECT_EQ(keysOf(full).back(), "maschera");
  const DesignLayerPtr back = decodeLayerFull(full);
  ASSERT_NE(back->maschera, nullptr);
  EXPECT_TRUE(back->maschera->invertita);
  EXPECT_TRUE(back->maschera->accesa);
  ASSERT_EQ(back->maschera->tratti.size(), 1u);
  EXPECT_EQ(back->maschera->tratti[0]->points.size(), 1u);

  Json broken = full;
  broken["maschera"] = "not an object";
  EXPECT_EQ(decodeLayerFull(broken)->maschera, nullptr);
}

}  // namespace
}  // namespace orv::ui
