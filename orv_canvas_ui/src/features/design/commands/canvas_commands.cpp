#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasCommands {

namespace {

CanvasCommandPtr make(CanvasCommandKind kind, std::optional<QString> layerId, Json payload) {
  return std::make_shared<const CanvasCommand>(kind, std::move(layerId), std::move(payload));
}

}  // namespace

Json geomJson(QPointF position, QSizeF size, double rotation) {
  Json out = Json::object();
  out["x"] = position.x();
  out["y"] = position.y();
  out["w"] = size.width();
  out["h"] = size.height();
  out["rot"] = rotation;
  return out;
}

Json geomJson(const ImageElement& image) {
  return geomJson(image.position, image.size, image.rotation);
}

CanvasCommandPtr strokeAdd(int sheet, const QString& layerId, bool createdLayer,
                           std::optional<Json> layerHeader, const std::vector<DrawStrokePtr>& strokes,
                           const std::vector<MachineStrokePtr>& machine) {
  Json encodedStrokes = Json::array();
  for (const DrawStrokePtr& stroke : strokes) {
    encodedStrokes.push_back(OrvCanvasProjectCodec::encodeStrokeForHistory(*stroke));
  }
  Json encodedMachine = Json::array();
  for (const MachineStrokePtr& stroke : machine) {
    encodedMachine.push_back(OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*stroke));
  }
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = layerId;
  p["createdLayer"] = createdLayer;
  if (layerHeader) p["layer"] = std::move(*layerHeader);
  p["strokes"] = std::move(encodedStrokes);
  p["machine"] = std::move(encodedMachine);
  return make(CanvasCommandKind::strokeAdd, layerId, std::move(p));
}

CanvasCommandPtr textAdd(int sheet, const QString& layerId, const TextElement& text) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = layerId;
  p["text"] = OrvCanvasProjectCodec::encodeTextForHistory(text);
  return make(CanvasCommandKind::textAdd, layerId, std::move(p));
}

CanvasCommandPtr textReplace(int sheet, const QString& layerId, int index, const TextElement& before,
                             const TextElement& after) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = layerId;
  p["index"] = index;
  p["before"] = OrvCanvasProjectCodec::encodeTextForHistory(before);
  p["after"] = OrvCanvasProjectCodec::encodeTextForHistory(after);
  return make(CanvasCommandKind::textReplace, layerId, std::move(p));
}

CanvasCommandPtr layerMove(int sheet, int from, int to) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["from"] = from;
  p["to"] = to;
  return make(CanvasCommandKind::layerMove, std::nullopt, std::move(p));
}

CanvasCommandPtr imageFlip(const QString& imageId, bool horizontal) {
  Json p = Json::object();
  p["imageId"] = imageId;
  p["horizontal"] = horizontal;
  return make(CanvasCommandKind::imageFlip, std::nullopt, std::move(p));
}

CanvasCommandPtr imageTransform(const QString& imageId, Json before, Json after) {
  Json p = Json::object();
  p["imageId"] = imageId;
  p["before"] = std::move(before);
  p["after"] = std::move(after);
  return make(CanvasCommandKind::imageTransform, std::nullopt, std::move(p));
}

}  // namespace orv::ui::CanvasCommands
