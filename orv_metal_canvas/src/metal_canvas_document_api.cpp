#include "orv_metal_canvas/src/metal_canvas_document_api.h"

#include <algorithm>
#include <exception>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_log.h"
#include "platform/src/json/json.h"

namespace orv::metal {

namespace {

bool replyOk(const Json& reply) {
  const auto it = reply.find("ok");
  return it != reply.end() && *it == true;
}

std::optional<std::int64_t> positiveInt(const Json& reply, const char* key) {
  const auto it = reply.find(key);
  if (it == reply.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0) return std::nullopt;
  return it->get<std::int64_t>();
}

MetalCanvasCapabilitySet capsFrom(const Json& reply) {
  const auto it = reply.find("caps");
  if (it == reply.end() || !it->is_array()) return {};
  std::set<std::string> names;
  for (const Json& e : *it)
    if (e.is_string()) names.insert(e.get<std::string>());
  return MetalCanvasCapabilitySet(std::move(names));
}

}  // namespace

const MetalCanvasCapabilitySet& MetalCanvasDocumentApi::ensureCapabilities() {
  if (c_.metalCanvasCaps) return *c_.metalCanvasCaps;
  if (!c_.handle()) return MetalCanvasCapabilitySet::empty();
  MetalCanvasCapabilitySet caps;
  try {
    caps = capsFrom(c_.invokeCanvasMapCommand("getGpuDebugInfo"));
  } catch (const std::exception&) {
    // An engine that cannot say what it does is treated as doing none of it.
    logCaught(kMetalCanvasTag, QStringLiteral("engine capabilities unreadable"));
  }
  c_.metalCanvasCaps = std::move(caps);
  return *c_.metalCanvasCaps;
}

const MetalCanvasCapabilitySet& MetalCanvasDocumentApi::metalCapabilities() const {
  return c_.metalCanvasCaps ? *c_.metalCanvasCaps : MetalCanvasCapabilitySet::empty();
}

void MetalCanvasDocumentApi::layerSync(const std::string& activeLayerId,
                                       const std::vector<MetalLayerSyncEntry>& entries) {
  Json layers = Json::array();
  for (const MetalLayerSyncEntry& e : entries) layers.push_back(e.toChannelMap());
  c_.invokeCanvasMapCommand("layerSync",
                            Json{{"layers", std::move(layers)}, {"activeLayerId", activeLayerId}});
}

void MetalCanvasDocumentApi::setActiveLayer(const std::string& layerId) {
  c_.invokeCanvasMapCommand("setActiveLayer", Json{{"layerId", layerId}});
}

void MetalCanvasDocumentApi::layerClear(const std::string& layerId) {
  c_.invokeCanvasMapCommand("layerClear", Json{{"layerId", layerId}});
}

void MetalCanvasDocumentApi::imageUpsert(const std::string& layerId, const std::string& imageId,
                                         const MetalAffine& affine, double opacity, int index,
                                         const std::string& blend) {
  Json args{{"layerId", layerId}, {"imageId", imageId}, {"width", 0}, {"height", 0}};
  putPlacement(args, affine, opacity, "normal");
  args["index"] = index;
  if (blend != "normal") args["blend"] = blend;
  sendDocumentOp("imageUpsert", std::move(args));
}

bool MetalCanvasDocumentApi::imageTransform(const std::string& layerId, const std::string& imageId,
                                            const MetalAffine& affine, double opacity, int index,
                                            const std::string& blend) {
  if (!ensureCapabilities().imageTransform()) {
    imageUpsert(layerId, imageId, affine, opacity, index, blend);
    return true;
  }
  Json args{{"imageId", imageId}};
  putPlacement(args, affine, opacity, blend);
  return replyOk(c_.invokeCanvasMapCommand("imageTransform", std::move(args)));
}

void MetalCanvasDocumentApi::imageRemove(const std::string& imageId) {
  c_.invokeCanvasMapCommand("imageRemove", Json{{"imageId", imageId}});
}

void MetalCanvasDocumentApi::sendDocumentOp(const std::string& op, Json arguments) {
  if (op == "imageUpsert" && tooLargeForOneMessage(arguments) && ensureCapabilities().imageChunk()) {
    _imageUpsertChunked(arguments);
    return;
  }
  c_.invokeCanvasMapCommand(op, std::move(arguments));
}

void MetalCanvasDocumentApi::_imageUpsertChunked(const Json& arguments) {
  const auto& rgba = arguments["rgba"].get_binary();
  const std::size_t count = (rgba.size() + kImageChunkBytes - 1) / kImageChunkBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t from = i * kImageChunkBytes;
    const std::size_t to = std::min(from + kImageChunkBytes, rgba.size());
    Json chunk = arguments;
    chunk["rgba"] = Json::binary(std::vector<std::uint8_t>(rgba.begin() + from, rgba.begin() + to));
    chunk["chunkIndex"] = i;
    chunk["chunkCount"] = count;
    c_.invokeCanvasMapCommand("imageUpsert", std::move(chunk));
  }
}

MetalLayerSnapshotResult MetalCanvasDocumentApi::layerSnapshot(const std::string& layerId,
                                                               const std::string& snapshotId) {
  if (!ensureCapabilities().snapshot()) return {};
  const Json reply =
      c_.invokeCanvasMapCommand("layerSnapshot", Json{{"layerId", layerId}, {"snapshotId", snapshotId}});
  MetalLayerSnapshotResult out{replyOk(reply), 0};
  const auto bytes = reply.find("bytes");
  if (bytes != reply.end()) {
    if (!bytes->is_number_integer()) throw std::invalid_argument("layerSnapshot: bytes is not an int");
    out.bytes = bytes->get<std::int64_t>();
  }
  return out;
}

bool MetalCanvasDocumentApi::layerRestore(const std::string& layerId, const std::string& snapshotId) {
  if (!ensureCapabilities().snapshot()) return false;
  return replyOk(
      c_.invokeCanvasMapCommand("layerRestore", Json{{"layerId", layerId}, {"snapshotId", snapshotId}}));
}

void MetalCanvasDocumentApi::layerSnapshotRelease(const std::string& snapshotId) {
  if (ensureCapabilities().snapshot())
    c_.invokeCanvasMapCommand("layerSnapshotRelease", Json{{"snapshotId", snapshotId}});
}

std::optional<MetalLayerPixels> MetalCanvasDocumentApi::layerPixels(const std::string& layerId) {
  if (!ensureCapabilities().pixels()) return std::nullopt;
  const Json reply = c_.invokeCanvasMapCommand("layerPixels", Json{{"layerId", layerId}});
  const auto w = positiveInt(reply, "width");
  const auto h = positiveInt(reply, "height");
  const auto bgra = reply.find("bgra");
  if (!replyOk(reply) || !w || !h || bgra == reply.end() || !bgra->is_binary()) return std::nullopt;
  // Counted in 64 bits: a 32-bit product of two large sides would wrap.
  if (bgra->get_binary().size() != std::uint64_t(*w) * std::uint64_t(*h) * 4) return std::nullopt;
  return MetalLayerPixels{int(*w), int(*h), bgra->get_binary()};
}

bool MetalCanvasDocumentApi::strokeReplayBatch(std::vector<std::uint8_t> blob, const std::string& layerId,
                                               double anni) {
  if (blob.empty() || !ensureCapabilities().replayBatch()) return false;
  return replyOk(c_.invokeCanvasMapCommand(
      "strokeReplayBatch",
      Json{{"layerId", layerId}, {"blob", Json::binary(std::move(blob))}, {"anni", anni}}));
}

}  // namespace orv::metal
