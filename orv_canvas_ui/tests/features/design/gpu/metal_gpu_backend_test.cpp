#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"

#include <gtest/gtest.h>

#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using metal::ChannelReply;
using metal::testing::RecordingMessenger;
using Names = std::vector<std::string>;

class MetalGpuBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    withCaps(Json::array({"mask", "zeta", "blend", "docBatch", "alpha", "layerPixels", "imageTransform"}));
    controller->initialize(10, 10);
    host->calls.clear();
  }
  void withCaps(Json caps) {
    host->scripts["getGpuDebugInfo"] = [caps](const Json&) {
      return ChannelReply::success(Json{{"caps", caps}});
    };
  }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  metal::MetalCanvasControllerPtr controller = std::make_shared<metal::MetalCanvasController>(host);
  MetalGpuBackend backend{controller};
};

TEST_F(MetalGpuBackendTest, CapabilitiesAreEmptyBeforeTheProbeThenKnownNamesFirstAndOthersAfter) {
  EXPECT_TRUE(backend.capabilities().nomi.empty());
  const GpuCapabilitySet caps = backend.ensureCapabilities();
  EXPECT_EQ(caps.nomi,
            (Names{"docBatch", "imageTransform", "layerPixels", "blend", "mask", "alpha", "zeta"}));
  EXPECT_EQ(backend.capabilities().nomi, caps.nomi);
  // Probed once per controller: a second ask sends nothing.
  backend.ensureCapabilities();
  EXPECT_EQ(host->methods(), (Names{"getGpuDebugInfo"}));
}

TEST_F(MetalGpuBackendTest, OperationsForwardWithTheirRecordsConverted) {
  GpuLayerEntry masked{"M"};
  masked.opacity = 0.5;
  masked.blend = "multiply";
  masked.maskOf = "L";
  masked.maskInv = true;
  masked.group = "G";
  masked.groupOpacity = 0.25;
  backend.layerSync("L", {GpuLayerEntry{"L"}, masked});
  const Json& layers = host->last("layerSync").arguments["layers"];
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0]["id"], "L");
  EXPECT_EQ(layers[1], (Json{{"id", "M"},
                             {"visible", true},
                             {"opacity", 0.5},
                             {"blend", "multiply"},
                             {"maskOf", "L"},
                             {"maskInv", true},
                             {"group", "G"},
                             {"groupOp", 0.25}}));
  EXPECT_EQ(host->last("layerSync").arguments["activeLayerId"], "L");

  backend.imageTransform("img", "L", 3, GpuAffine{2, 0.5, 0.25, 3, 5, 6}, 0.5, "screen");
  const Json& t = host->last("imageTransform").arguments;
  EXPECT_EQ(t["imageId"], "img");
  for (const auto& [key, value] : std::vector<std::pair<const char*, double>>{
           {"a", 2}, {"b", 0.5}, {"c", 0.25}, {"d", 3}, {"tx", 5}, {"ty", 6}, {"opacity", 0.5}})
    EXPECT_EQ(t[key], value) << key;
  EXPECT_EQ(t["blend"], "screen");
}

TEST_F(MetalGpuBackendTest, LayerPixelsOfALayerTheEngineLacksAreNone) {
  host->scripts["layerPixels"] = [](const Json&) { return ChannelReply::success(); };
  EXPECT_FALSE(backend.layerPixels("nessuno"));
  host->scripts["layerPixels"] = [](const Json&) {
    return ChannelReply::success(Json{{"ok", true},
                                      {"width", 1},
                                      {"height", 1},
                                      {"bgra", Json::binary(std::vector<std::uint8_t>{1, 2, 3, 4})}});
  };
  const std::optional<GpuLayerPixels> p = backend.layerPixels("L");
  ASSERT_TRUE(p);
  EXPECT_EQ(toString(*p), "gpuLayerPixels(1x1)");
  EXPECT_EQ(p->bgra, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(MetalGpuBackendTest, ANewBatchIsEmptyUntilAnOperationAndEmptyAgainAfterTheFlush) {
  backend.ensureCapabilities();
  host->scripts["docBatch"] = [](const Json& a) {
    return ChannelReply::success(Json{{"ok", true}, {"applied", a["ops"].size()}});
  };
  const std::unique_ptr<GpuDocBatch> batch = backend.docBatch();
  EXPECT_TRUE(batch->isEmpty());
  batch->setActiveLayer("L");
  batch->imageTransform("img", "L", 0, GpuAffine{}, 1, "normal");
  EXPECT_TRUE(batch->isNotEmpty());
  const GpuBatchResult r = batch->flushDetailed();
  EXPECT_TRUE(batch->isEmpty());
  EXPECT_EQ(r, (GpuBatchResult{1, 2, 2}));
  EXPECT_EQ(toString(r), "gpuBatch(calls:1, applied:2/2)");
}

TEST_F(MetalGpuBackendTest, ErrorsOfTheChannelReachTheCallerUnchanged) {
  host->scripts["layerClear"] = [](const Json&) { return ChannelReply::error("E_LAYER", "no such layer"); };
  EXPECT_THROW(backend.layerClear("L"), metal::MetalCanvasError);
  controller->dispose();
  EXPECT_FALSE(backend.isInitialized());
}

}  // namespace
}  // namespace orv::ui
