#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(DesignScreenTrace, SnapshotKeysInOrderAndFieldsReplaceThem) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignScreenTrace trace(state);
  const Json record = trace._zrTraceRecord(Json{{"tool", "x"}, {"layerId", "L"}});
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  const std::vector<std::string> expected{
      "tool",         "brush",         "registry",   "ptrN",   "drawPtr", "samplerInk",
      "penSampler",   "machineSim",    "strokePts",  "qsEdit", "qsHold",  "selWf",
      "selRaster",    "mannequin",     "eraserHard", "layer",  "selImg",  "layerPending",
      "layerStrokes", "layerHasCache", "bakeCursor", "layerId"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(record["tool"], "x");
  EXPECT_TRUE(record["drawPtr"].is_null());
}

TEST(DesignScreenTrace, CommittedStrokeFieldsAndColours) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignScreenTrace trace(state);
  DrawStroke stroke;
  stroke.color = 0xFF000000u;
  EXPECT_FALSE(trace._zrTraceCommitStroke(stroke).contains("scene"));
  stroke.points = {StrokePoint(QPointF(1.26, 2.04))};
  const Json fields = trace._zrTraceCommitStroke(stroke);
  EXPECT_EQ(fields["scene"], "1.3,2.0");
  EXPECT_EQ(fields["ink"], "#ff000000");
  EXPECT_EQ(DesignScreenTrace::_zrTraceColorHex(0x00000a0bu), QStringLiteral("#00000a0b"));
}

}  // namespace
}  // namespace orv::ui
