#include "orv_metal_canvas/src/metal_canvas_document_api.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

using testing::RecordingMessenger;
using Strings = std::vector<std::string>;

// The capabilities the in-process host reports.
const Json kHostCaps = Json::array(
    {"docBatch", "imageTransform", "layerSnapshot", "strokeReplayBatch", "layerPixels", "blend", "mask"});

class MetalCanvasDocumentApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    withCaps(kHostCaps);
    host->scripts["docBatch"] = [](const Json& a) {
      return ChannelReply::success(Json{{"ok", true}, {"applied", a["ops"].size()}});
    };
    controller.initialize(10, 10);
    host->calls.clear();
  }

  void withCaps(Json caps) {
    host->scripts["getGpuDebugInfo"] = [caps](const Json&) {
      return ChannelReply::success(Json{{"caps", caps}});
    };
  }
  std::vector<std::uint8_t> bytes(std::size_t n) { return std::vector<std::uint8_t>(n, 7); }
  Strings sentWithout(const std::string& probe = "getGpuDebugInfo") {
    Strings out;
    for (const auto& m : host->methods())
      if (m != probe) out.push_back(m);
    return out;
  }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  MetalCanvasController controller{host};
  MetalCanvasDocumentApi api{controller};
};

TEST_F(MetalCanvasDocumentApiTest, BatchSendsLargeUpsertsAloneBesideOneDocBatch) {
  MetalDocBatch batch = api.docBatch();
  batch.setActiveLayer("L");
  batch.imageTransform("L", "img", MetalAffine{}, 1, 0, "normal");
  batch.imageUpsert("L", "big", bytes(20'000'000), 2500, 2000, MetalAffine{}, 1, 1, "multiply");
  EXPECT_TRUE(batch.isNotEmpty());
  const MetalDocBatchResult r = batch.flushDetailed();
  EXPECT_FALSE(batch.isNotEmpty());
  EXPECT_EQ(sentWithout(), (Strings{"docBatch", "imageUpsert"}));
  EXPECT_EQ(host->last("docBatch").arguments["ops"].size(), 2u);
  EXPECT_EQ(host->last("docBatch").arguments["ops"][0], (Json{{"op", "setActiveLayer"}, {"layerId", "L"}}));
  EXPECT_EQ(host->last("imageUpsert").arguments["blend"], "multiply");
  EXPECT_EQ(r, (MetalDocBatchResult{2, 2, 2}));
  EXPECT_EQ(r.toString(), "docBatch(calls:2, applied:2/2)");
  EXPECT_EQ(batch.flushDetailed(), MetalDocBatchResult{});
}

TEST_F(MetalCanvasDocumentApiTest, WithoutBatchesEveryOpIsOneCallAndTransformsFallBack) {
  withCaps(Json::array({"layerSnapshot"}));
  MetalDocBatch batch = api.docBatch();
  batch.setActiveLayer("L");
  batch.imageTransform("L", "img", MetalAffine{2, 0, 0, 2, 5, 6}, 0.5, 3, "screen");
  batch.imageUpsert("L", "big", bytes(20'000'000), 2500, 2000, MetalAffine{}, 1, 1, "normal");
  EXPECT_EQ(batch.flushDetailed(), (MetalDocBatchResult{3, 0, 0}));
  EXPECT_EQ(sentWithout(), (Strings{"setActiveLayer", "imageUpsert", "imageUpsert"}));
  EXPECT_EQ(host->calls[2].arguments, (Json{{"handle", 1},
                                            {"layerId", "L"},
                                            {"imageId", "img"},
                                            {"width", 0},
                                            {"height", 0},
                                            {"a", 2.0},
                                            {"b", 0.0},
                                            {"c", 0.0},
                                            {"d", 2.0},
                                            {"tx", 5.0},
                                            {"ty", 6.0},
                                            {"opacity", 0.5},
                                            {"index", 3},
                                            {"blend", "screen"}}));
}

TEST_F(MetalCanvasDocumentApiTest, TheChunkLimitIsExactly8MiB) {
  for (const std::size_t n : {std::size_t(8'388'608), std::size_t(8'388'609)}) {
    host->calls.clear();
    MetalDocBatch batch = api.docBatch();
    batch.imageUpsert("L", "i", bytes(n), 1, 1, MetalAffine{}, 1, 0, "normal");
    batch.flushDetailed();
    EXPECT_EQ(sentWithout(), (n == 8'388'608 ? Strings{"docBatch"} : Strings{"imageUpsert"})) << n;
  }
}

TEST_F(MetalCanvasDocumentApiTest, EnginesThatTakeChunksGetSlicesOf8MiB) {
  withCaps(Json::array({"imageChunk"}));
  Json args{{"layerId", "L"}, {"imageId", "i"}, {"rgba", Json::binary(bytes(20'000'000))}, {"width", 5000}};
  api.sendDocumentOp("imageUpsert", args);
  std::vector<std::size_t> sizes;
  for (const MethodCall& c : host->calls) {
    if (c.method != "imageUpsert") continue;
    sizes.push_back(c.arguments["rgba"].get_binary().size());
    EXPECT_EQ(c.arguments["chunkCount"], 3);
    EXPECT_EQ(c.arguments["chunkIndex"], sizes.size() - 1);
    EXPECT_EQ(c.arguments["width"], 5000);
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{8'388'608, 8'388'608, 3'222'784}));
}

TEST_F(MetalCanvasDocumentApiTest, CapabilitiesAreProbedOnceAndAFailedProbeStaysEmpty) {
  host->scripts["getGpuDebugInfo"] = [](const Json&) { return ChannelReply::error("bad_args", "boom"); };
  EXPECT_EQ(api.ensureCapabilities(), MetalCanvasCapabilitySet::empty());
  withCaps(kHostCaps);
  EXPECT_EQ(api.ensureCapabilities(), MetalCanvasCapabilitySet::empty());
  EXPECT_FALSE(api.layerRestore("L", "s"));
  EXPECT_EQ(api.layerSnapshot("L", "s"), MetalLayerSnapshotResult{});
  EXPECT_FALSE(api.strokeReplayBatch({1}, "L", 0));
  EXPECT_FALSE(api.layerPixels("L"));
  EXPECT_EQ(sentWithout(), Strings{});
  EXPECT_EQ(host->methods(), Strings{"getGpuDebugInfo"});

  MetalCanvasController fresh(host);
  MetalCanvasDocumentApi freshApi(fresh);
  EXPECT_EQ(freshApi.ensureCapabilities(), MetalCanvasCapabilitySet::empty());
  EXPECT_FALSE(fresh.metalCanvasCaps);  // not cached without a canvas
  fresh.initialize(4, 4);
  EXPECT_TRUE(freshApi.ensureCapabilities().docBatch());
  EXPECT_EQ(freshApi.metalCapabilities().toString(),
            "caps{blend,docBatch,imageTransform,layerPixels,layerSnapshot,mask,strokeReplayBatch}");
}

TEST_F(MetalCanvasDocumentApiTest, PixelsNeedExactlyFourBytesAPixel) {
  struct Case {
    Json reply;
    bool ok;
  };
  const Case cases[] = {
      {Json{{"ok", true}, {"width", 2}, {"height", 3}, {"bgra", Json::binary(bytes(24))}}, true},
      {Json{{"ok", true}, {"width", 2}, {"height", 3}, {"bgra", Json::binary(bytes(23))}}, false},
      {Json{{"ok", false}, {"width", 2}, {"height", 3}, {"bgra", Json::binary(bytes(24))}}, false},
      {Json{{"ok", true}, {"width", 0}, {"height", 3}, {"bgra", Json::binary(bytes(0))}}, false},
      {Json{{"ok", true}, {"width", 2.0}, {"height", 3}, {"bgra", Json::binary(bytes(24))}}, false},
      {Json{{"ok", true}, {"width", 2}, {"height", 3}, {"bgra", Json::array()}}, false},
      // A product that a 32-bit count would wrap to the byte length.
      {Json{{"ok", true}, {"width", 65536}, {"height", 16384}, {"bgra", Json::binary(bytes(0))}}, false},
  };
  for (const Case& c : cases) {
    host->scripts["layerPixels"] = [reply = c.reply](const Json&) { return ChannelReply::success(reply); };
    const auto px = api.layerPixels("L");
    EXPECT_EQ(px.has_value(), c.ok) << c.reply.dump().substr(0, 80);
    if (px) {
      EXPECT_EQ(px->toString(), "layerPixels(2x3)");
    }
  }
}

TEST_F(MetalCanvasDocumentApiTest, SingleCallsAndTheirReplies) {
  host->scripts["layerSnapshot"] = [](const Json&) { return ChannelReply::success(Json{{"ok", true}}); };
  EXPECT_EQ(api.layerSnapshot("L", "ck:L:1").toString(), "snapshot(ok:true, bytes:0)");
  host->scripts["layerSnapshot"] = [](const Json&) {
    return ChannelReply::success(Json{{"ok", true}, {"bytes", "many"}});
  };
  EXPECT_THROW(api.layerSnapshot("L", "s"), std::invalid_argument);
  host->scripts["imageTransform"] = [](const Json&) { return ChannelReply::success(Json{{"ok", false}}); };
  EXPECT_FALSE(api.imageTransform("L", "i", MetalAffine{}, 1, 0, "normal"));
  EXPECT_EQ(host->last("imageTransform").arguments.size(), 9u);  // handle, imageId, six numbers, opacity
  EXPECT_FALSE(api.strokeReplayBatch({}, "L", 0));
  host->scripts["strokeReplayBatch"] = [](const Json&) { return ChannelReply::success(Json{{"ok", true}}); };
  EXPECT_TRUE(api.strokeReplayBatch({1, 2}, "L", 12));
  EXPECT_EQ(host->last("strokeReplayBatch").arguments["anni"], 12.0);
  MetalLayerSyncEntry b{
      .id = "B", .visible = false, .opacity = 0.5, .clip = true, .maskOf = "A", .maskInv = true};
  b.group = "g";
  b.groupOp = 0.8;
  b.blend = "multiply";
  MetalLayerSyncEntry a;
  a.id = "A";
  api.layerSync("A", {a, b});
  const Json& layers = host->last("layerSync").arguments["layers"];
  EXPECT_EQ(layers[0], (Json{{"id", "A"}, {"visible", true}, {"opacity", 1.0}}));
  EXPECT_EQ(layers[1], (Json{{"id", "B"},
                             {"visible", false},
                             {"opacity", 0.5},
                             {"blend", "multiply"},
                             {"clip", true},
                             {"maskOf", "A"},
                             {"maskInv", true},
                             {"group", "g"},
                             {"groupOp", 0.8}}));
  controller.dispose();
  EXPECT_THROW(api.setActiveLayer("L"), MetalCanvasError);
}

}  // namespace
}  // namespace orv::metal
