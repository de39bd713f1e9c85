#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"

#include <gtest/gtest.h>

#include <limits>

#include "orv_canvas_ui/src/features/portfolio/stores/progetto_vuoto.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

ManichinoSessionState everyField() {
  ManichinoAiMeshItem item;
  item.id = QStringLiteral("a1");
  item.usdzPath = QStringLiteral("memoria:/a1.usdz");
  item.thumb = QByteArray("png");
  item.readyAtMs = 1'765'000'000'000;
  item.progress = 40;
  item.isRunning = true;
  const std::vector<JsonBox> one{JsonBox(Json::parse(R"({"id":"x"})"))};
  return ManichinoSessionState().copyWith({.aiItems = std::vector{item},
                                           .meshUsdzPath = QStringLiteral("memoria:/m.usdz"),
                                           .rigLayerMaps = one,
                                           .meshLayerMaps = one,
                                           .rigActiveLayerIndex = 1,
                                           .meshActiveLayerIndex = 2,
                                           .meshOverlayCenterX = 0.25,
                                           .meshOverlayCenterY = 0.75,
                                           .meshOverlayScale = 0.8,
                                           .meshOverlayRotation = 1.5,
                                           .meshOverlayDepth = 0.1,
                                           .rigDrawDepth = 0.2,
                                           .meshDrawDepth = 0.3,
                                           .rigTattooBase64 = QStringLiteral("dA=="),
                                           .meshPhotoBase64 = QStringLiteral("cA=="),
                                           .meshOverlayBase64 = QStringLiteral("bw=="),
                                           .rigUvStrokeMaps = one,
                                           .meshUvStrokeMaps = one,
                                           .rigUvImageMaps = one,
                                           .meshUvImageMaps = one,
                                           .rigAvvolgimenti = one,
                                           .meshAvvolgimenti = one,
                                           .rigCorpo = QStringLiteral("female")});
}

TEST(ManichinoSessionJson, TheDefaultWritesTheNineNumbersAndAFullSessionEveryKeyInItsOrder) {
  EXPECT_EQ(ManichinoSessionState().toJson(), Json::parse(R"({
      "rigActiveLayerIndex": 0, "meshActiveLayerIndex": 0,
      "meshOverlayCenterX": 0.5, "meshOverlayCenterY": 0.5, "meshOverlayScale": 0.5,
      "meshOverlayRotation": 0.0, "meshOverlayDepth": 0.5, "rigDrawDepth": 0.5, "meshDrawDepth": 0.5})"));
  EXPECT_TRUE(ManichinoSessionState().toJson()["rigActiveLayerIndex"].is_number_integer());

  const Json full = everyField().toJson();
  EXPECT_EQ(keysOf(full), (std::vector<std::string>{"aiItems",
                                                    "meshUsdzPath",
                                                    "rigLayers",
                                                    "meshLayers",
                                                    "rigActiveLayerIndex",
                                                    "meshActiveLayerIndex",
                                                    "meshOverlayCenterX",
                                                    "meshOverlayCenterY",
                                                    "meshOverlayScale",
                                                    "meshOverlayRotation",
                                                    "meshOverlayDepth",
                                                    "rigDrawDepth",
                                                    "meshDrawDepth",
                                                    "rigTattooBase64",
                                                    "meshPhotoBase64",
                                                    "meshOverlayBase64",
                                                    "rigUvStrokes",
                                                    "meshUvStrokes",
                                                    "rigUvImages",
                                                    "meshUvImages",
                                                    "meshAvvolti",
                                                    "rigAvvolti",
                                                    "rigCorpo"}));
  EXPECT_EQ(full["aiItems"][0], Json::parse(R"({"id":"a1","label":"3D","usdzPath":"memoria:/a1.usdz",
      "kind":"scan","thumbBase64":"cG5n","readyAtMs":1765000000000,"progress":40,"isRunning":true})"));
  EXPECT_EQ(full["rigCorpo"], "female");
  EXPECT_EQ(ManichinoSessionState::fromJson(full), everyField());
}

TEST(ManichinoSessionJson, ReadingKeepsWhatItCanAndFallsBackToTheDefaults) {
  const ManichinoSessionState s = ManichinoSessionState::fromJson(Json::parse(R"({
      "aiItems": [
        {"id": "keep", "usdzPath": "memoria:/k.usdz"},
        {"id": "no-path"},
        {"id": "", "usdzPath": "memoria:/e.usdz"},
        {"id": "bad-thumb", "usdzPath": "memoria:/b.usdz", "thumbBase64": "!!", "label": "Busto"},
        7],
      "rigLayers": [{"id": "l1"}, 3, "x", {"id": "l2"}],
      "meshLayers": {"id": "not a list"},
      "rigActiveLayerIndex": 2.9,
      "meshActiveLayerIndex": -1.7,
      "meshOverlayScale": 2,
      "rigCorpo": 3,
      "meshUsdzPath": null})"));
  ASSERT_EQ(s.aiItems.size(), 2u);
  EXPECT_EQ(s.aiItems[0].id, QStringLiteral("keep"));
  EXPECT_EQ(s.aiItems[0].label, QStringLiteral("3D"));
  EXPECT_EQ(s.aiItems[0].kind, QStringLiteral("scan"));
  EXPECT_EQ(s.aiItems[0].progress, 100);
  EXPECT_FALSE(s.aiItems[0].isRunning);
  EXPECT_FALSE(s.aiItems[0].readyAtMs);
  EXPECT_EQ(s.aiItems[1].label, QStringLiteral("Busto"));
  EXPECT_FALSE(s.aiItems[1].thumb) << "a thumbnail that does not decode is left out";
  ASSERT_EQ(s.rigLayerMaps.size(), 2u);
  EXPECT_EQ(*s.rigLayerMaps[1], Json::parse(R"({"id":"l2"})"));
  EXPECT_TRUE(s.meshLayerMaps.empty());
  EXPECT_EQ(s.rigActiveLayerIndex, 2);
  EXPECT_EQ(s.meshActiveLayerIndex, -1) << "truncated, and clamped only by the zone sheets";
  EXPECT_EQ(s.meshOverlayScale, 2.0);
  EXPECT_EQ(s.rigCorpo, QStringLiteral("neutral"));
  EXPECT_FALSE(s.meshUsdzPath);
  EXPECT_EQ(ManichinoSessionState::fromJson(Json::parse(R"({"aiItems": {"id": "x"}})")).aiItems.size(), 0u);
  EXPECT_TRUE(ManichinoSessionState::fromJson(Json::object()).isEmpty());
}

TEST(ManichinoSessionJson, AValueOfTheWrongTypeOrANumberThatIsNotFiniteCannotBeRead) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<const char*, Json>> rows = {
      {"meshUsdzPath", 3},
      {"rigTattooBase64", false},
      {"rigActiveLayerIndex", "1"},
      {"meshOverlayScale", "big"},
      {"meshOverlayCenterX", nan},
      {"rigDrawDepth", inf},
      {"meshActiveLayerIndex", -inf},
      {"aiItems", Json::parse(R"([{"id":"a","usdzPath":"p","progress":"half"}])")},
      {"aiItems", Json::parse(R"([{"id":"a","usdzPath":"p","isRunning":1}])")},
      {"aiItems", Json::parse(R"([{"id":"a","usdzPath":"p","label":5}])")},
      {"aiItems", Json::array({Json{{"id", "a"}, {"usdzPath", "p"}, {"readyAtMs", nan}}})},
  };
  for (const auto& [key, value] : rows) {
    Json session = Json::object();
    session[key] = value;
    EXPECT_THROW(ManichinoSessionState::fromJson(session), ManichinoSessionJsonError) << session.dump();
  }
  EXPECT_THROW(ManichinoSessionState::fromJson(Json::array()), ManichinoSessionJsonError);
}

TEST(ManichinoSessionState, AChangeLeftNoneKeepsTheFieldAndTheClearFlagsWinOverAGivenValue) {
  const ManichinoSessionState full = everyField();
  EXPECT_EQ(full.copyWith({}), full);
  EXPECT_EQ(full.copyWith({.rigTattooBase64 = std::nullopt}).rigTattooBase64, QStringLiteral("dA=="));
  EXPECT_FALSE(
      full.copyWith({.meshUsdzPath = QStringLiteral("memoria:/n"), .clearMeshUsdz = true}).meshUsdzPath);
  const ManichinoSessionState switched =
      full.copyWith({.rigTattooBase64 = QStringLiteral("eA=="), .clearRigTattoo = true});
  EXPECT_FALSE(switched.rigTattooBase64);
  EXPECT_EQ(switched.meshPhotoBase64, full.meshPhotoBase64);
}

// A project whose only work is on the mannequin is not empty: neither for the editor's
// save nor for the clean-up of empty drafts, which reads the stored project's text.
TEST(ManichinoSessionState, WorkOnTheMannequinAloneCountsAndTheStoredProjectAgrees) {
  const std::vector<JsonBox> emptyLayer{JsonBox(Json::parse(R"({"id":"l1","strokes":[],"images":[]})"))};
  const std::vector<JsonBox> twoLayers{emptyLayer[0], JsonBox(Json::parse(R"({"id":"l2"})"))};
  const auto layerWith = [](const char* key) {
    Json layer = Json::parse(R"({"id":"l1","strokes":[],"images":[],"texts":[],"machineStrokes":[]})");
    layer[key] = Json::array({Json::object()});
    return std::vector<JsonBox>{JsonBox(layer)};
  };
  const std::vector<JsonBox> one{JsonBox(Json::parse(R"({"id":"x"})"))};
  ManichinoAiMeshItem item;
  item.id = QStringLiteral("a1");
  item.usdzPath = QStringLiteral("memoria:/a1.usdz");
  struct Case {
    const char* what;
    ManichinoSessionChanges changes;
    bool work;
  };
  const std::vector<Case> cases = {
      {"default", {}, false},
      {"one empty layer, numbers, body",
       {.rigLayerMaps = emptyLayer,
        .meshLayerMaps = emptyLayer,
        .rigActiveLayerIndex = 3,
        .meshOverlayScale = 0.9,
        .rigCorpo = QStringLiteral("female")},
       false},
      {"empty texts", {.rigTattooBase64 = QString(), .meshPhotoBase64 = QString()}, false},
      {"a flat stroke", {.rigLayerMaps = layerWith("strokes")}, true},
      {"a machine stroke", {.meshLayerMaps = layerWith("machineStrokes")}, true},
      {"an image", {.rigLayerMaps = layerWith("images")}, true},
      {"a text", {.rigLayerMaps = layerWith("texts")}, true},
      {"two layers", {.meshLayerMaps = twoLayers}, true},
      {"a skin stroke", {.rigUvStrokeMaps = one}, true},
      {"a skin stroke on the mesh", {.meshUvStrokeMaps = one}, true},
      {"a skin image", {.rigUvImageMaps = one}, true},
      {"a skin image on the mesh", {.meshUvImageMaps = one}, true},
      {"a wrap", {.rigAvvolgimenti = one}, true},
      {"a wrap on the mesh", {.meshAvvolgimenti = one}, true},
      {"a tattoo", {.rigTattooBase64 = QStringLiteral("dA==")}, true},
      {"a mesh photo", {.meshPhotoBase64 = QStringLiteral("cA==")}, true},
      {"a mesh overlay", {.meshOverlayBase64 = QStringLiteral("bw==")}, true},
      {"a placed mesh", {.meshUsdzPath = QStringLiteral("memoria:/m.usdz")}, true},
      {"an AI mesh", {.aiItems = std::vector{item}}, true},
  };
  for (const Case& c : cases) {
    const ManichinoSessionState session = ManichinoSessionState().copyWith(c.changes);
    EXPECT_EQ(session.haLavoro(), c.work) << c.what;
    Json project =
        Json::parse(R"({"sheets":[{"layers":[{"strokes":[]}]}],"mannequinWorkshop":{"layers":[{}]}})");
    project["mannequinWorkshop"]["overlaySession"] = session.toJson();
    EXPECT_EQ(progettoVuoto(QByteArray::fromStdString(project.dump())), !c.work) << c.what;
  }
}

TEST(ManichinoSessionController, ItsOperationsReplaceTheRecordAndASameBodyChangesNothing) {
  auto controller = std::make_shared<ManichinoSessionController>();
  ManichinoAiMeshItem a, b, c;
  a.id = QStringLiteral("a");
  b.id = QStringLiteral("b");
  c.id = QStringLiteral("c");
  controller->setState(ManichinoSessionState().copyWith({.aiItems = std::vector{a, b, c}}));
  int heard = 0;
  controller->addListener([&] { ++heard; });

  controller->removeAiItem(QStringLiteral("b"));
  ASSERT_EQ(controller->state().aiItems.size(), 2u);
  EXPECT_EQ(controller->state().aiItems[1].id, QStringLiteral("c"));
  controller->placeMeshUsdz(QStringLiteral("memoria:/p.usdz"));
  EXPECT_EQ(controller->state().meshUsdzPath, QStringLiteral("memoria:/p.usdz"));
  EXPECT_EQ(heard, 2);
  controller->impostaCorpoRig(QStringLiteral("neutral"));
  EXPECT_EQ(heard, 2);
  controller->impostaCorpoRig(QStringLiteral("female"));
  EXPECT_EQ(controller->state().rigCorpo, QStringLiteral("female"));
  EXPECT_EQ(heard, 3);
}

TEST(ManichinoPngSlot, TheSameImageObjectIsEncodedOnceAndNoImageGivesNone) {
  ManichinoPngSlot slot;
  EXPECT_FALSE(slot.encode(nullptr));
  QImage pixels(4, 3, QImage::Format_ARGB32);
  pixels.fill(0xFF112233);
  const auto image = std::make_shared<const QImage>(pixels);
  const std::optional<QString> first = slot.encode(image);
  ASSERT_TRUE(first);
  EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(first->toLatin1())).pixel(3, 2), 0xFF112233u);
  EXPECT_EQ(slot.encode(image), first);
  EXPECT_EQ(slot.encodings(), 1);
  EXPECT_EQ(slot.encode(std::make_shared<const QImage>(pixels)), first);
  EXPECT_EQ(slot.encodings(), 2) << "another image object is encoded again";
  EXPECT_FALSE(slot.encode(std::make_shared<const QImage>()));
}

TEST(ManichinoMeshPath, OnlyMemoryPathsAndPathsInsideTheMeshFoldersAreAllowed) {
  const std::vector<QString> folders{QStringLiteral("/home/u/Documents/orv_canvas_scan3d"),
                                     QStringLiteral("/home/u/.local/share/app/mannequin/")};
  const std::vector<std::pair<const char*, bool>> rows = {
      {"memoria:/m.usdz", true},
      {"/home/u/Documents/orv_canvas_scan3d/m.usdz", true},
      {"/home/u/.local/share/app/mannequin/sub/m.usdz", true},
      {"/home/u/Documents/orv_canvas_scan3d/../secret.usdz", false},
      {"/home/u/Documents/orv_canvas_scan3d_other/m.usdz", false},
      {"/home/u/Documents/orv_canvas_scan3d", false},
      {"/etc/passwd", false},
      {"orv_canvas_scan3d/m.usdz", false},
      {"", false},
  };
  for (const auto& [path, allowed] : rows)
    EXPECT_EQ(manichinoMeshPathAllowed(QString::fromLatin1(path), folders), allowed) << path;
}

}  // namespace
}  // namespace orv::ui
