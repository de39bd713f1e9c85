#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using metal::ChannelReply;
using metal::testing::RecordingMessenger;
using Names = std::vector<std::string>;

DesignLayerPtr livelloDiPunti(int drawn) {
  auto layer = std::make_shared<DesignLayer>();
  for (int i = 0; i < drawn; ++i) {
    auto s = std::make_shared<DrawStroke>();
    s->points = {StrokePoint{QPointF(i, i)}};
    layer->strokes.push_back(s);
  }
  return layer;
}

// The client over a host that records the calls; snapshots succeed unless told otherwise.
class MetalIncrementalSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host->scripts["getGpuDebugInfo"] = [](const Json&) {
      return ChannelReply::success(Json{{"caps", Json::array({"layerSnapshot", "strokeReplayBatch"})}});
    };
    host->scripts["layerSnapshot"] = [this](const Json&) {
      return ChannelReply::success(Json{{"ok", snapshotOk}, {"bytes", 64}});
    };
    host->scripts["layerRestore"] = [this](const Json&) {
      return ChannelReply::success(Json{{"ok", restoreOk}});
    };
    controller->initialize(8, 8);
    backend.ensureCapabilities();
    host->calls.clear();
  }
  Names calls() const {
    Names out;
    for (const metal::MethodCall& c : host->calls) {
      const Json& a = c.arguments;
      out.push_back(c.method + (a.contains("snapshotId") ? " " + a["snapshotId"].get<std::string>() : ""));
    }
    return out;
  }

  bool snapshotOk = true;
  bool restoreOk = true;
  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  metal::MetalCanvasControllerPtr controller = std::make_shared<metal::MetalCanvasController>(host);
  MetalGpuBackend backend{controller};
  MetalLayerCheckpoints ck;
};

TEST_F(MetalIncrementalSyncTest, APassSnapshotsTheLayersThatNeedItAndReleasesWhatFallsOut) {
  DesignLayerPtr big = livelloDiPunti(64);
  DesignLayerPtr small = livelloDiPunti(10);
  DesignLayerPtr skipped = livelloDiPunti(80);
  ck.record(QStringLiteral("gone"), {"ck:gone:99", 0, 0, {}});
  const auto skip = [&](const DesignLayer& l) { return l.id == skipped->id; };
  EXPECT_EQ(refreshMetalDocumentCheckpoints(
                backend, ck, [] { return true; }, {big, small, skipped}, skip),
            MetalCheckpointPass::done);
  const std::string id = "ck:" + big->id.toStdString() + ":0";
  EXPECT_EQ(calls(), (Names{"layerSnapshotRelease ck:gone:99", "layerSnapshot " + id}));
  EXPECT_EQ(ck.planFor(*big).snapshotId, id);
  EXPECT_FALSE(ck.baselines().contains(small->id));
}

TEST_F(MetalIncrementalSyncTest, ARefusedSnapshotMakesCheckpointsUnavailable) {
  snapshotOk = false;
  DesignLayerPtr big = livelloDiPunti(70);
  EXPECT_EQ(refreshMetalDocumentCheckpoints(
                backend, ck, [] { return true; }, {big, livelloDiPunti(90)},
                [](const DesignLayer&) { return false; }),
            MetalCheckpointPass::unavailable);
  EXPECT_EQ(calls().size(), 1u) << "no second snapshot after the refusal";
  EXPECT_TRUE(ck.baselines().empty());
}

TEST_F(MetalIncrementalSyncTest, ASnapshotTakenAsTheWindowClosesIsReleasedAtOnce) {
  DesignLayerPtr big = livelloDiPunti(70);
  int asked = 0;
  // Open before the snapshot, closed right after it.
  const auto stillValid = [&] { return ++asked < 4; };
  EXPECT_EQ(refreshMetalDocumentCheckpoints(backend, ck, stillValid, {big},
                                            [](const DesignLayer&) { return false; }),
            MetalCheckpointPass::aborted);
  const std::string id = "ck:" + big->id.toStdString() + ":0";
  EXPECT_EQ(calls(), (Names{"layerSnapshot " + id, "layerSnapshotRelease " + id}));
  EXPECT_TRUE(ck.baselines().empty());
}

TEST_F(MetalIncrementalSyncTest, ARebuildRestoresTheBestCheckpointOrClearsAndDropsThem) {
  DesignLayerPtr layer = livelloDiPunti(70);
  ASSERT_TRUE(refreshMetalLayerCheckpoint(
      backend, ck, [] { return true; }, *layer));
  host->calls.clear();
  const MetalLayerResyncPlan plan = prepareMetalLayerResync(backend, ck, *layer);
  EXPECT_EQ(plan.s, 70);
  EXPECT_EQ(calls(), (Names{"layerRestore " + *plan.snapshotId}));

  host->calls.clear();
  restoreOk = false;
  const MetalLayerResyncPlan fallback = prepareMetalLayerResync(backend, ck, *layer);
  EXPECT_EQ(fallback.snapshotId, std::nullopt);
  EXPECT_EQ(fallback.s, 0);
  EXPECT_EQ(calls(), (Names{"layerRestore " + *plan.snapshotId, "layerSnapshotRelease " + *plan.snapshotId,
                            "layerClear"}));
  EXPECT_FALSE(ck.baselines().contains(layer->id));
}

TEST(MetalImageSyncAction, TheActionFollowsWhatChangedSinceTheKeyLastSent) {
  using A = MetalImageSyncAction;
  const QString key = QStringLiteral("L|0|7|300x200|1.0000,0.0000,0.0000,1.0000,0.00,0.00|1.000");
  struct Case {
    const char* what;
    int index;
    const char* layer;
    bool samePixels;
    std::optional<QString> oldKey;
    QString newKey;
    A expected;
  };
  const QString moved = QStringLiteral("L|0|7|300x200|1.0000,0.0000,0.0000,1.0000,5.00,0.00|1.000");
  const QString reordered = QStringLiteral("L|1|7|300x200|1.0000,0.0000,0.0000,1.0000,0.00,0.00|1.000");
  const QString resized = QStringLiteral("L|0|7|150x100|2.0000,0.0000,0.0000,2.0000,0.00,0.00|1.000");
  const Case cases[] = {
      {"new image", 0, "L", false, std::nullopt, key, A::upsertPixels},
      {"unchanged", 0, "L", true, key, key, A::none},
      {"moved", 0, "L", true, key, moved, A::transformOnly},
      {"reordered", 1, "L", true, key, reordered, A::upsertMetadata},
      {"other layer", 0, "K", true, key, QStringLiteral("K") + key.mid(1), A::upsertPixels},
      {"new pixels", 0, "L", false, key, moved, A::upsertPixels},
      {"upload size changed", 0, "L", true, key, resized, A::upsertPixels},
  };
  for (const Case& c : cases)
    EXPECT_EQ(metalImageSyncAction(c.index, QString::fromLatin1(c.layer), c.samePixels, c.oldKey, c.newKey),
              c.expected)
        << c.what;
}

}  // namespace
}  // namespace orv::ui
