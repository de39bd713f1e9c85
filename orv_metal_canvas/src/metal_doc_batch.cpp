#include "orv_metal_canvas/src/metal_doc_batch.h"

#include <stdexcept>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_document_api.h"
#include "platform/src/json/json.h"

namespace orv::metal {

namespace {

Json opMap(const std::string& name, const Json& arguments) {
  Json m{{"op", name}};
  for (auto it = arguments.begin(); it != arguments.end(); ++it) m[it.key()] = it.value();
  return m;
}

int appliedOf(const Json& reply, std::size_t sent) {
  const auto it = reply.find("applied");
  if (it == reply.end()) return static_cast<int>(sent);
  if (!it->is_number_integer()) throw std::invalid_argument("docBatch: applied is not an int");
  return it->get<int>();
}

}  // namespace

void putPlacement(Json& args, const MetalAffine& affine, double opacity, const std::string& blend) {
  const Json a = affine.toChannelMap();
  for (auto it = a.begin(); it != a.end(); ++it) args[it.key()] = it.value();
  args["opacity"] = opacity;
  if (blend != "normal") args["blend"] = blend;
}

bool tooLargeForOneMessage(const Json& args) {
  const auto it = args.find("rgba");
  return it != args.end() && it->is_binary() &&
         it->get_binary().size() > MetalCanvasDocumentApi::kImageChunkBytes;
}

std::string MetalDocBatchResult::toString() const {
  return "docBatch(calls:" + std::to_string(calls) + ", applied:" + std::to_string(applied) + "/" +
         std::to_string(ops) + ")";
}

void MetalDocBatch::imageUpsert(const std::string& layerId, const std::string& imageId,
                                std::optional<std::vector<std::uint8_t>> rgba, int width, int height,
                                const MetalAffine& affine, double opacity, int index,
                                const std::string& blend) {
  Json args{{"layerId", layerId}, {"imageId", imageId}};
  if (rgba) args["rgba"] = Json::binary(std::move(*rgba));
  args["width"] = width;
  args["height"] = height;
  putPlacement(args, affine, opacity, "normal");
  args["index"] = index;
  if (blend != "normal") args["blend"] = blend;
  queue_.push_back({"imageUpsert", std::move(args), std::nullopt});
}

void MetalDocBatch::imageTransform(const std::string& layerId, const std::string& imageId,
                                   const MetalAffine& affine, double opacity, int index,
                                   const std::string& blend) {
  Json op{{"imageId", imageId}};
  putPlacement(op, affine, opacity, blend);
  Json fallback{{"layerId", layerId}, {"imageId", imageId}, {"width", 0}, {"height", 0}};
  putPlacement(fallback, affine, opacity, "normal");
  fallback["index"] = index;
  if (blend != "normal") fallback["blend"] = blend;
  queue_.push_back(
      {"imageTransform", std::move(op), std::pair{std::string("imageUpsert"), std::move(fallback)}});
}

void MetalDocBatch::setActiveLayer(const std::string& layerId) {
  queue_.push_back({"setActiveLayer", Json{{"layerId", layerId}}, std::nullopt});
}

void MetalDocBatch::layerSync(const std::string& activeLayerId,
                              const std::vector<MetalLayerSyncEntry>& entries) {
  Json layers = Json::array();
  for (const MetalLayerSyncEntry& e : entries) layers.push_back(e.toChannelMap());
  queue_.push_back(
      {"layerSync", Json{{"layers", std::move(layers)}, {"activeLayerId", activeLayerId}}, std::nullopt});
}

void MetalDocBatch::imageRemove(const std::string& imageId) {
  queue_.push_back({"imageRemove", Json{{"imageId", imageId}}, std::nullopt});
}

MetalDocBatchResult MetalDocBatch::flushDetailed() {
  if (queue_.empty()) return {};
  std::vector<_MetalDocOp> ops;
  ops.swap(queue_);
  MetalCanvasDocumentApi api(controller_);
  const MetalCanvasCapabilitySet& caps = api.ensureCapabilities();
  MetalDocBatchResult result;
  std::vector<std::pair<std::string, Json>> chosen;
  for (_MetalDocOp& op : ops) {
    if (op.op == "imageTransform" && !caps.imageTransform() && op.fallback) {
      chosen.emplace_back(std::move(op.fallback->first), std::move(*op.fallback->second));
    } else {
      chosen.emplace_back(std::move(op.op), std::move(*op.arguments));
    }
  }
  if (!caps.docBatch()) {
    for (auto& [name, args] : chosen) {
      api.sendDocumentOp(name, std::move(args));
      ++result.calls;
    }
    return result;
  }
  Json pending = Json::array();
  const auto sendPending = [&] {
    if (pending.empty()) return;
    Json list = std::move(pending);
    pending = Json::array();
    const std::size_t n = list.size();
    const Json reply = controller_.invokeCanvasMapCommand("docBatch", Json{{"ops", std::move(list)}});
    ++result.calls;
    result.ops += static_cast<int>(n);
    result.applied += appliedOf(reply, n);
  };
  for (auto& [name, args] : chosen) {
    if (tooLargeForOneMessage(args)) {
      sendPending();
      api.sendDocumentOp(name, std::move(args));
      ++result.calls;
    } else {
      pending.push_back(opMap(name, args));
    }
  }
  sendPending();
  return result;
}

}  // namespace orv::metal
