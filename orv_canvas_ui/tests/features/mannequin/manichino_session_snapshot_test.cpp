#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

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

DrawStrokePtr strokeAt(double x) {
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(x, 10)), StrokePoint(QPointF(x + 30, 40))};
  return stroke;
}

std::size_t strokesIn(const ManichinoSessionState& state) {
  const std::vector<DesignLayerPtr> layers =
      OrvCanvasProjectCodec::decodeLayers(Json::array({*state.rigLayerMaps.at(0)}));
  return layers.at(0)->strokes.size();
}

TEST(ManichinoSessionSnapshot, OnAWorkerASnapshotWritesWhatItTookAsTheSameSnapshotWrittenAtOnce) {
  ManichinoZoneSheets rig;
  rig.activeLayer()->strokes.push_back(strokeAt(10));
  const ManichinoWorkspaceSnapshot zones{.rigLayers = rig.layers(),
                                         .meshLayers = ManichinoZoneSheets().layers(),
                                         .rigTattoo = solid(0xFF445566),
                                         .meshPhoto = solid(0xFF102030)};
  auto atOnce = std::make_shared<ManichinoSessionController>();
  manichinoSnapshotFromWorkspace(*atOnce, zones);

  auto onWorker = std::make_shared<ManichinoSessionController>();
  QCoro::Task<> task = manichinoSnapshotOnWorker(onWorker, zones);
  // What changes after the snapshot was taken is not in it.
  rig.activeLayer()->strokes.push_back(strokeAt(50));
  rig.activeLayer()->strokes[0]->points.modifica()[0] = StrokePoint(QPointF(99, 99));
  orv::testing::waitTask(std::move(task));
  EXPECT_EQ(onWorker->state(), atOnce->state());
  EXPECT_EQ(onWorker->meshPhotoSlot().encodings(), 1);

  // The next one sees both changes, and encodes neither photo again.
  orv::testing::waitTask(manichinoSnapshotOnWorker(onWorker, zones));
  EXPECT_EQ(strokesIn(onWorker->state()), 2u);
  EXPECT_EQ(onWorker->state().rigLayerMaps, mappeDi(rig.layers()));
  EXPECT_EQ(onWorker->meshPhotoSlot().encodings(), 1);
  EXPECT_EQ(onWorker->rigTattooSlot().encodings(), 1);
}

// However the workers finish, the session ends with the snapshot taken last: one taken
// earlier never writes over it, and one that finds the maps changed under it is encoded
// again against them.
TEST(ManichinoSessionSnapshot, SnapshotsTakenInARowLeaveTheSessionWithTheLastOne) {
  enum class Order { firstAwaitedFirst, lastAwaitedFirst, lastWrittenAtOnce };
  for (const Order order : {Order::firstAwaitedFirst, Order::lastAwaitedFirst, Order::lastWrittenAtOnce}) {
    auto session = std::make_shared<ManichinoSessionController>();
    ManichinoZoneSheets rig;
    // Each snapshot with its own depth, as the section had it when the snapshot was taken.
    const auto zones = [&](double depth) {
      return ManichinoWorkspaceSnapshot{
          .rigLayers = rig.layers(), .meshLayers = ManichinoZoneSheets().layers(), .rigDrawDepth = depth};
    };
    rig.activeLayer()->strokes.push_back(strokeAt(10));
    QCoro::Task<> first = manichinoSnapshotOnWorker(session, zones(0.1));
    rig.activeLayer()->strokes.push_back(strokeAt(50));
    if (order == Order::lastWrittenAtOnce) {
      // As the section's teardown writes its last snapshot while another still encodes.
      manichinoSnapshotFromWorkspace(*session, zones(0.2));
      EXPECT_EQ(strokesIn(session->state()), 2u);
      orv::testing::waitTask(std::move(first));
    } else {
      QCoro::Task<> last = manichinoSnapshotOnWorker(session, zones(0.2));
      if (order == Order::firstAwaitedFirst) {
        orv::testing::waitTask(std::move(first));
        orv::testing::waitTask(std::move(last));
      } else {
        orv::testing::waitTask(std::move(last));
        orv::testing::waitTask(std::move(first));
      }
    }
    EXPECT_EQ(strokesIn(session->state()), 2u) << int(order);
    EXPECT_EQ(session->state().rigDrawDepth, 0.2) << int(order);
    EXPECT_EQ(session->state().rigLayerMaps, mappeDi(rig.layers())) << int(order);
    // And the caches still serve: nothing changed, nothing encoded.
    orv::testing::waitTask(manichinoSnapshotOnWorker(session, zones(0.2)));
    EXPECT_EQ(session->rigLayerCache().trattiCodificati(), 0) << int(order);
  }
}

}  // namespace
}  // namespace orv::ui
