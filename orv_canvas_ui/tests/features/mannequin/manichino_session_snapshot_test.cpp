#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::shared_ptr<const QImage> solid(QRgb colour) {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(colour);
  return std::make_shared<const QImage>(image);
}

TEST(ManichinoSessionSnapshot, ASnapshotWritesBothZonesAndKeepsWhatItDoesNotGive) {
  auto session = std::make_shared<ManichinoSessionController>();
  ManichinoAiMeshItem item;
  item.id = QStringLiteral("a");
  item.usdzPath = QStringLiteral("memoria:/a.usdz");
  session->setState(ManichinoSessionState().copyWith({.aiItems = std::vector{item},
                                                      .meshUsdzPath = QStringLiteral("memoria:/old.usdz"),
                                                      .rigTattooBase64 = QStringLiteral("b2xk"),
                                                      .rigCorpo = QStringLiteral("female")}));
  ManichinoZoneSheets rig;
  rig.addLayer();
  rig.selectLayerById(rig.layers()[0]->id);
  const auto photo = solid(0xFF336699);
  ManichinoWorkspaceSnapshot zones{.rigLayers = rig.layers(),
                                   .rigActiveLayerIndex = rig.activeIndex(),
                                   .meshLayers = ManichinoZoneSheets().layers(),
                                   .meshOverlayCenter = QPointF(0.2, 0.7),
                                   .meshOverlayScale = 0.9,
                                   .meshPhoto = photo,
                                   .rigAvvolgimenti = {JsonBox(Json::parse(R"({"id":"w"})"))}};
  manichinoSnapshotFromWorkspace(*session, zones);
  const ManichinoSessionState& s = session->state();
  EXPECT_FALSE(s.meshUsdzPath) << "no mesh path clears the stored one";
  EXPECT_EQ(s.rigTattooBase64, QStringLiteral("b2xk")) << "no tattoo keeps the stored one";
  ASSERT_TRUE(s.meshPhotoBase64);
  EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(s.meshPhotoBase64->toLatin1())).pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(s.aiItems.size(), 1u);
  EXPECT_EQ(s.rigCorpo, QStringLiteral("female"));
  EXPECT_EQ(s.rigLayerMaps.size(), 2u);
  EXPECT_EQ(s.meshLayerMaps.size(), 1u);
  EXPECT_EQ(s.meshOverlayCenterY, 0.7);
  EXPECT_EQ(s.meshOverlayScale, 0.9);
  EXPECT_EQ(s.rigAvvolgimenti.size(), 1u);

  zones.meshUsdzPath = QStringLiteral("memoria:/new.usdz");
  manichinoSnapshotFromWorkspace(*session, zones);
  EXPECT_EQ(session->state().meshUsdzPath, QStringLiteral("memoria:/new.usdz"));
  EXPECT_EQ(session->meshPhotoSlot().encodings(), 1) << "the unchanged photo is not encoded again";

  ManichinoZoneSheets back;
  restoreManichinoZoneSheets(back, session->state().rigLayerMaps, session->state().rigActiveLayerIndex);
  ASSERT_EQ(back.layers().size(), 2u);
  EXPECT_EQ(back.layers()[1]->name, QStringLiteral("Layer 2"));
  EXPECT_EQ(back.activeIndex(), 0);
}

TEST(ManichinoSessionSnapshot, AZoneRestoresItsLayersClampedOrKeepsItsOwn) {
  auto session = std::make_shared<ManichinoSessionController>();
  manichinoSnapshotFromWorkspace(*session, {.rigLayers = ManichinoZoneSheets().layers()});
  const std::vector<JsonBox> oneLayer = session->state().rigLayerMaps;
  ASSERT_EQ(oneLayer.size(), 1u);

  ManichinoZoneSheets zone;
  zone.addLayer();
  zone.addLayer();
  restoreManichinoZoneSheets(zone, oneLayer, 5);
  ASSERT_EQ(zone.layers().size(), 1u);
  EXPECT_EQ(zone.activeIndex(), 0) << "an index past the end is clamped";

  for (const std::vector<JsonBox>& maps :
       {std::vector<JsonBox>{},
        std::vector<JsonBox>{JsonBox(Json::parse(R"({"layerKind": "nessuno", "strokes": 3})"))}}) {
    ManichinoZoneSheets kept;
    const QString id = kept.layers()[0]->id;
    restoreManichinoZoneSheets(kept, maps, 0);
    ASSERT_EQ(kept.layers().size(), 1u);
    EXPECT_EQ(kept.layers()[0]->id, id) << "the zone keeps its draft layer";
  }
}

std::vector<JsonBox> mappeDi(const std::vector<DesignLayerPtr>& layers) {
  std::vector<JsonBox> out;
  for (const Json& layer : OrvCanvasProjectCodec::encodeLayers(layers)) out.emplace_back(layer);
  return out;
}

// A second snapshot with nothing changed writes nothing; a layer that changed goes in; a
// session someone else changed meanwhile gets every layer back, changed or not.
TEST(ManichinoSessionSnapshot, AnUnchangedSnapshotWritesNothingButASessionChangedElsewhereGetsItsLayersBack) {
  auto session = std::make_shared<ManichinoSessionController>();
  int notifiche = 0;
  session->addListener([&] { ++notifiche; });
  ManichinoZoneSheets rig;
  rig.addLayer();
  rig.activeLayer()->strokes.push_back(std::make_shared<DrawStroke>());
  const ManichinoWorkspaceSnapshot zones{.rigLayers = rig.layers(),
                                         .rigActiveLayerIndex = rig.activeIndex(),
                                         .meshLayers = ManichinoZoneSheets().layers(),
                                         .meshPhoto = solid(0xFF102030)};
  manichinoSnapshotFromWorkspace(*session, zones);
  EXPECT_EQ(notifiche, 1);
  manichinoSnapshotFromWorkspace(*session, zones);
  EXPECT_EQ(notifiche, 1) << "nothing changed, nothing written";
  EXPECT_EQ(session->rigLayerCache().livelliCodificati(), 0);

  rig.layers()[0]->opacity = 0.3;
  manichinoSnapshotFromWorkspace(*session, zones);
  EXPECT_EQ(notifiche, 2);
  EXPECT_EQ(session->state().rigLayerMaps, mappeDi(rig.layers()));

  // A project load writes the session: the unchanged layers go back in at the next snapshot.
  session->setState(session->state().copyWith({.rigLayerMaps = std::vector<JsonBox>{}}));
  manichinoSnapshotFromWorkspace(*session, zones);
  EXPECT_EQ(session->state().rigLayerMaps, mappeDi(rig.layers()));
  EXPECT_EQ(session->rigLayerCache().livelliCodificati(), 0) << "from the cache";
}

}  // namespace
}  // namespace orv::ui
