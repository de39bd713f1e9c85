#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using namespace std::chrono_literals;
using Ids = std::vector<std::string>;

DrawStrokePtr tratto(double x) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint{QPointF(x, 1)}, StrokePoint{QPointF(x + 3, 4)}};
  return s;
}

DesignLayerPtr livello(int drawn, int machine = 0) {
  auto layer = std::make_shared<DesignLayer>();
  for (int i = 0; i < drawn; ++i) layer->strokes.push_back(tratto(i));
  for (int i = 0; i < machine; ++i)
    layer->machineStrokes.push_back(
        std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{QPointF(i, 2)}}, 0xFF000000));
  return layer;
}

// A checkpoint of everything the layer holds now.
std::string fotografa(MetalLayerCheckpoints& ck, const DesignLayer& layer,
                      std::vector<std::string>* pushed = {}) {
  const int s = static_cast<int>(layer.strokes.size());
  const int m = static_cast<int>(layer.machineStrokes.size());
  std::string id = ck.nextSnapshotId(layer.id);
  std::vector<std::string> out =
      ck.record(layer.id, {id, s, m, MetalLayerCheckpoints::prefixSignatures(layer, s, m)});
  if (pushed) *pushed = out;
  return id;
}

TEST(MetalLayerCheckpoints, CheckpointsStartAt64StrokesThenEvery32AndKeepTheNewestTwo) {
  MetalLayerCheckpoints ck;
  DesignLayerPtr layer = livello(63);
  EXPECT_FALSE(ck.needsRefresh(*layer));
  layer->strokes.push_back(tratto(99));
  ASSERT_TRUE(ck.needsRefresh(*layer));
  const std::string first = fotografa(ck, *layer);
  EXPECT_EQ(first, "ck:" + layer->id.toStdString() + ":0");
  for (double x = 0; x < 31; ++x) layer->strokes.push_back(tratto(x));
  EXPECT_FALSE(ck.needsRefresh(*layer)) << "95 strokes: 31 since the checkpoint";
  layer->strokes.push_back(tratto(7));
  ASSERT_TRUE(ck.needsRefresh(*layer));
  std::vector<std::string> pushed;
  fotografa(ck, *layer, &pushed);
  EXPECT_TRUE(pushed.empty());
  for (double x = 0; x < 32; ++x) layer->strokes.push_back(tratto(x));
  fotografa(ck, *layer, &pushed);
  EXPECT_EQ(pushed, Ids{first});
  EXPECT_EQ(ck.baselines()[layer->id].size(), 2u);
  EXPECT_EQ(toString(ck.baselines()[layer->id].back()),
            "baseline(ck:" + layer->id.toStdString() + ":2, s:128, m:0)");
}

TEST(MetalLayerCheckpoints, BaselinesStayUsableOnlyWhileTheirPrefixIsUnchanged) {
  MetalLayerCheckpoints ck;
  DesignLayerPtr layer = livello(100);
  const auto prefisso = [&](int s) {
    std::string id = ck.nextSnapshotId(layer->id);
    ck.record(layer->id, {id, s, 0, MetalLayerCheckpoints::prefixSignatures(*layer, s, 0)});
    return id;
  };
  const std::string at3 = prefisso(3);
  const std::string at100 = prefisso(100);
  EXPECT_EQ(ck.planFor(*layer).snapshotId, at100);

  // Undoing the last stroke keeps the baseline that fits in what is left.
  layer->strokes.pop_back();
  EXPECT_EQ(ck.planFor(*layer).snapshotId, at3);
  EXPECT_EQ(ck.planFor(*layer).tailLength(*layer), 96);

  // An edit replaces the stroke by a copy: an equal copy is still another stroke.
  layer->strokes[3] = layer->strokes[3]->copyWith();
  EXPECT_EQ(ck.planFor(*layer).snapshotId, at3);
  layer->strokes[2] = layer->strokes[2]->copyWith();
  EXPECT_EQ(ck.planFor(*layer).snapshotId, std::nullopt);
  EXPECT_EQ(toString(ck.planFor(*layer)), "resync(full, s:0, m:0)");
  EXPECT_EQ(ck.planFor(*layer).tailLength(*layer), 99);
}

TEST(MetalLayerCheckpoints, ASnapshotWithMachineStrokesIsUnusableOnceADrawnStrokeIsAdded) {
  MetalLayerCheckpoints ck;
  DesignLayerPtr layer = livello(2, 3);
  const std::string id = fotografa(ck, *layer);
  EXPECT_EQ(ck.planFor(*layer).snapshotId, id);
  layer->machineStrokes.push_back(std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF00FF00));
  EXPECT_EQ(ck.planFor(*layer).snapshotId, id) << "a later machine stroke replays after it";
  layer->strokes.push_back(tratto(50));
  EXPECT_EQ(ck.planFor(*layer).snapshotId, std::nullopt);
}

TEST(MetalLayerCheckpoints, AStrokeEditedInPlaceNoLongerMatches) {
  MetalLayerCheckpoints ck;
  DesignLayerPtr layer = livello(4);
  fotografa(ck, *layer);
  layer->strokes[1]->points.push_back(StrokePoint{QPointF(9, 9)});
  EXPECT_EQ(ck.planFor(*layer).snapshotId, std::nullopt);
}

TEST(MetalLayerCheckpoints, ForgettingLayersAnswersTheirSnapshotsForRelease) {
  MetalLayerCheckpoints ck;
  DesignLayerPtr a = livello(1);
  DesignLayerPtr b = livello(1);
  const std::string ida = fotografa(ck, *a);
  const std::string idb = fotografa(ck, *b);
  EXPECT_EQ(ck.retainOnly({a->id}), Ids{idb});
  EXPECT_TRUE(ck.invalidate(b->id).empty());
  EXPECT_EQ(ck.invalidate(a->id), Ids{ida});
  fotografa(ck, *a);
  fotografa(ck, *b);
  EXPECT_EQ(ck.invalidateAll().size(), 2u);
  EXPECT_TRUE(ck.baselines().empty());
  EXPECT_EQ(ck.nextSnapshotNumber(), 4) << "the counter is never reset";
}

TEST(MetalLayerCheckpoints, RefreshIsSuppressedForSixtySecondsOnASteadyClock) {
  MetalLayerCheckpoints ck;
  const auto t0 = MetalLayerCheckpoints::Clock::time_point{} + 1000s;
  EXPECT_FALSE(ck.refreshSuppressed(t0));
  ck.suppress(t0);
  EXPECT_TRUE(ck.refreshSuppressed(t0 + 59900ms));
  EXPECT_FALSE(ck.refreshSuppressed(t0 + 60s));
  EXPECT_FALSE(ck.suppressedAt) << "the time passed clears it";
  EXPECT_FALSE(ck.clearSuppression());
  ck.suppress(t0);
  EXPECT_TRUE(ck.clearSuppression());
  EXPECT_FALSE(ck.refreshSuppressed(t0));
}

TEST(MetalLayerCheckpoints, RecordsPrintAsTheLogShowsThem) {
  EXPECT_EQ(toString(MetalCheckpointPass::unavailable), "MetalCheckpointPass.unavailable");
  EXPECT_EQ(toString(MetalLayerResyncPlan{"ck:L:4", 2, 1}), "resync(ck:L:4, s:2, m:1)");
}

}  // namespace
}  // namespace orv::ui
