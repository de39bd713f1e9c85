#include "orv_canvas_ui/src/services/ai_usage_tracker.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

struct AiUsageTrackerTest : ::testing::Test {
  MemoryPreferences store;
  QString ns = QStringLiteral("usage-a");
  TenantPrefs prefs{store, [this] { return std::optional<QString>(ns); }};
  AiUsageTracker tracker;
};

TEST_F(AiUsageTrackerTest, CountsCostAndCreditsAreKeptInTheNamespacesPreferences) {
  for (const char* op : {"generate", "generate", "generate", "stencil", "nuovo", "nuovo"})
    tracker.record(prefs, QString::fromLatin1(op));
  EXPECT_DOUBLE_EQ(tracker.getTotalCostUsd(prefs), 0.20);
  tracker.recordMeshyCredits(prefs, 0, QStringLiteral("mesh_3d"));
  EXPECT_EQ(tracker.getCounts(prefs).count(QStringLiteral("mesh_3d")), 0u) << "no credits: nothing counted";
  tracker.recordMeshyCredits(prefs, 20, QStringLiteral("mesh_text"));
  EXPECT_EQ(tracker.getMeshyCredits(prefs), 20);

  AiUsageTracker reread;
  EXPECT_EQ(reread.getCounts(prefs).at(QStringLiteral("generate")), 3);
  EXPECT_EQ(reread.getMeshyCredits(prefs), 20);
  reread.reset(prefs);
  EXPECT_EQ(prefs.getString(QStringLiteral("orv_canvas_ai_usage_v1")).value, QStringLiteral("{}"));
  EXPECT_EQ(prefs.getString(QStringLiteral("orv_canvas_meshy_credits_v1")).value, QStringLiteral("0"));
}

TEST(AiUsageCost, EveryOperationCostsItsCentsAndAnyOtherNameTwo) {
  const std::vector<std::pair<const char*, int>> table = {
      {"generate", 4},  {"stencil", 4}, {"mockup", 4},    {"remove_bg", 1},      {"instagram", 4},
      {"estimate", 1},  {"variant", 4}, {"reference", 4}, {"region_variant", 4}, {"mesh_3d", 0},
      {"mesh_text", 0}, {"nuovo", 2},   {"", 2},          {"Generate", 2},
  };
  for (const auto& [name, cents] : table)
    EXPECT_EQ(AiUsageTracker::centsPerUse(QString::fromLatin1(name)), cents) << name;
}

TEST_F(AiUsageTrackerTest, UnreadableSavedCountsStartAgainFromEmpty) {
  for (const char* saved : {"not json", "[1]", R"({"generate": 1.5})"}) {
    ASSERT_TRUE(prefs.setString(QStringLiteral("orv_canvas_ai_usage_v1"), QString::fromLatin1(saved)).ok());
    AiUsageTracker fresh;
    EXPECT_TRUE(fresh.getCounts(prefs).empty()) << saved;
    fresh.record(prefs, QStringLiteral("generate"));
    EXPECT_EQ(prefs.getString(QStringLiteral("orv_canvas_ai_usage_v1")).value,
              QStringLiteral(R"({"generate":1})"));
  }
}

}  // namespace
}  // namespace orv::ui
