#include "orv_metal_canvas/src/metal_gpu_debug_info.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

TEST(MetalGpuDebugInfo, EmptyReplyGivesTheDefaults) {
  const MetalGpuDebugInfo info = MetalGpuDebugInfo::fromMap(Json::object());
  EXPECT_EQ(info, MetalGpuDebugInfo{});
  EXPECT_EQ(info.toString(), "pipeline=FAIL brush=nil lib=NO src=? inst=0 size=? bnd=?");
  EXPECT_EQ(MetalGpuDebugInfo::fromMap(Json{{"pipelineOK", nullptr}}), MetalGpuDebugInfo{});
}

TEST(MetalGpuDebugInfo, ReadsTheHostReplyAndCutsLongBundlePaths) {
  const std::string path(12, 'a');
  const std::string tail(48, 'b');
  const MetalGpuDebugInfo info = MetalGpuDebugInfo::fromMap(Json{{"pipelineOK", true},
                                                                 {"brushPipelineOK", true},
                                                                 {"canvasSize", "800x600"},
                                                                 {"shaderLoadSource", "motore unico"},
                                                                 {"shaderBundlePath", path + tail},
                                                                 {"inkBytes", 1920000},
                                                                 {"caps", Json::array({"docBatch"})}});
  EXPECT_EQ(info.inkBytes, 1920000);
  EXPECT_EQ(info._bundleTail(), "…" + tail);
  EXPECT_EQ(info.toString(), "pipeline=OK brush=OK lib=NO src=motore unico inst=0 size=800x600 bnd=…" + tail);
  MetalGpuDebugInfo shortPath;
  shortPath.shaderBundlePath = tail;
  EXPECT_EQ(shortPath._bundleTail(), tail);
}

TEST(MetalGpuDebugInfo, WrongTypesFail) {
  for (const Json& bad : {Json{{"pipelineOK", "yes"}}, Json{{"inkBytes", 1.5}}, Json{{"canvasSize", 3}}})
    EXPECT_THROW(MetalGpuDebugInfo::fromMap(bad), std::invalid_argument) << bad.dump();
}

}  // namespace
}  // namespace orv::metal
