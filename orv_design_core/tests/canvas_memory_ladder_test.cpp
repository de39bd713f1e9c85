#include "orv_design_core/src/canvas_memory_ladder.h"

#include <gtest/gtest.h>

#include <map>

namespace orv {
namespace {

using Step = CanvasMemoryEvictionStep;
constexpr std::int64_t kMiB = 1048576;

const std::vector<Step> kAllSteps{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots,
                                  Step::cpuImageUnload, Step::importRefusal};

// Runs the ladder with each step freeing what the table says; the run completes at once.
CanvasMemoryLadderRun runWith(std::map<Step, std::int64_t> freed, std::int64_t before, std::int64_t target,
                              std::vector<Step> steps = kAllSteps) {
  CanvasMemoryLadder::StepAction action = [freed](Step step) -> QCoro::Task<std::int64_t> {
    const auto found = freed.find(step);
    co_return found == freed.end() ? 0 : found->second;
  };
  auto task = CanvasMemoryLadder::run(action, before, std::move(steps), target);
  std::optional<CanvasMemoryLadderRun> out;
  [&]() -> QCoro::Task<void> { out = co_await task; }();
  return *out;
}

TEST(CanvasMemoryBudget, TargetsAndTextForms) {
  const struct {
    DeviceExportTier tier;
    std::int64_t bytes, target;
    const char* text;
  } cases[] = {
      {DeviceExportTier::phone, 335'544'320, 285'212'672, "budget(phone, 320MB)"},
      {DeviceExportTier::tablet, 671'088'640, 570'425'344, "budget(tablet, 640MB)"},
      {DeviceExportTier::premium, 1'153'433'600, 980'418'560, "budget(premium, 1100MB)"},
  };
  for (const auto& c : cases) {
    const CanvasMemoryBudget budget = CanvasMemoryBudget::forTier(c.tier);
    EXPECT_EQ(budget.bytes, c.bytes);
    EXPECT_EQ(budget.evictionTargetBytes(), c.target);
    EXPECT_EQ(budget.toString(), QString::fromLatin1(c.text));
    EXPECT_FALSE(budget.isOverLimit(CanvasMemoryFootprint{.cpuImageBytes = c.bytes}));
    EXPECT_TRUE(budget.isOverLimit(CanvasMemoryFootprint{.cpuImageBytes = c.bytes - 1, .gpuRingBytes = 2}));
  }
  EXPECT_EQ((CanvasMemoryFootprint{3 * kMiB / 2, kMiB, 0, 0, kMiB / 4}).toString(),
            QStringLiteral("cpu=1.5MB gpu=1.3MB"));
  EXPECT_EQ(canvasMemoryEvictionStepText(Step::gpuSnapshots),
            QStringLiteral("CanvasMemoryEvictionStep.gpuSnapshots"));
}

TEST(CanvasMemoryLadder, StepsRunUntilTheTargetIsReached) {
  const std::int64_t before = 700 * kMiB, target = 640 * kMiB;
  const struct {
    const char* name;
    std::map<Step, std::int64_t> freed;
    std::int64_t target;
    std::vector<Step> taken;
    std::int64_t after;
  } cases[] = {
      {"caches are enough", {{Step::rasterCaches, 80 * kMiB}}, target, {Step::rasterCaches}, 620 * kMiB},
      {"exactly at the target", {{Step::rasterCaches, 60 * kMiB}}, target, {Step::rasterCaches}, 640 * kMiB},
      {"GPU after caches",
       {{Step::rasterCaches, 10 * kMiB}, {Step::hiddenLayerInk, 55 * kMiB}},
       target,
       {Step::rasterCaches, Step::hiddenLayerInk},
       635 * kMiB},
      {"nothing frees: every step, refusal last", {}, target, kAllSteps, 700 * kMiB},
      {"negative reports count as nothing", {{Step::rasterCaches, -5}}, target, kAllSteps, 700 * kMiB},
      {"never below 0", {{Step::rasterCaches, 900 * kMiB}}, -1, kAllSteps, 0},
      {"already under: no step", {}, 800 * kMiB, {}, 700 * kMiB},
  };
  for (const auto& c : cases) {
    const CanvasMemoryLadderRun run = runWith(c.freed, before, c.target);
    EXPECT_EQ(run.steps, c.taken) << c.name;
    EXPECT_EQ(run.bytesAfter, c.after) << c.name;
    EXPECT_EQ(run.bytesBefore, before);
    EXPECT_EQ(run.refusesImports(), c.taken.size() == kAllSteps.size()) << c.name;
  }
}

TEST(CanvasMemoryLadder, RunTextForm) {
  const std::int64_t freed = static_cast<std::int64_t>(41.5 * kMiB);
  const CanvasMemoryLadderRun run =
      runWith({{Step::rasterCaches, freed / 2}, {Step::hiddenLayerInk, freed - freed / 2}}, 700 * kMiB,
              700 * kMiB - freed);
  EXPECT_EQ(run.toString(), QStringLiteral("ladder(rasterCaches>hiddenLayerInk, freed=41.5MB, under=true)"));
  const CanvasMemoryLadderRun short_ = runWith({}, 700 * kMiB, 600 * kMiB, {Step::rasterCaches});
  EXPECT_EQ(short_.toString(), QStringLiteral("ladder(rasterCaches, freed=0.0MB, under=false)"));
}

}  // namespace
}  // namespace orv
