#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"

#include "platform/src/json/json.h"

namespace orv::ui::CanvasImageCommands {

namespace {

CanvasCommandPtr build(CanvasCommandKind kind, int sheet, const QString& layerId, bool prunesLayer,
                       Json layerHeader, int imageIndex, int layerIndex, Json imageRecord) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = layerId;
  p["prunesLayer"] = prunesLayer;
  p["layer"] = std::move(layerHeader);
  p["imageIndex"] = imageIndex;
  p["layerIndex"] = layerIndex;
  p["image"] = std::move(imageRecord);
  return std::make_shared<const CanvasCommand>(kind, layerId, std::move(p));
}

std::optional<QString> nonEmptyString(const Json& map, const char* key) {
  if (!map.is_object()) return std::nullopt;
  const auto it = map.find(key);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  const std::string& text = it->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return QString::fromStdString(text);
}

}  // namespace

CanvasCommandPtr add(int sheet, const QString& layerId, bool prunesLayer, Json layerHeader, int imageIndex,
                     int layerIndex, Json imageRecord) {
  return build(CanvasCommandKind::imageAdd, sheet, layerId, prunesLayer, std::move(layerHeader), imageIndex,
               layerIndex, std::move(imageRecord));
}

CanvasCommandPtr remove(int sheet, const QString& layerId, bool prunesLayer, Json layerHeader, int imageIndex,
                        int layerIndex, Json imageRecord) {
  return build(CanvasCommandKind::imageRemove, sheet, layerId, prunesLayer, std::move(layerHeader),
               imageIndex, layerIndex, std::move(imageRecord));
}

CanvasCommandPtr raster(const QString& imageId, const QString& layerId, Json before, Json after) {
  Json p = Json::object();
  p["imageId"] = imageId;
  p["layerId"] = layerId;
  p["before"] = std::move(before);
  p["after"] = std::move(after);
  return std::make_shared<const CanvasCommand>(CanvasCommandKind::imageRaster, layerId, std::move(p));
}

Json rasterSide(const Json& geometry, const QString& token) {
  Json out = Json::object();
  out["tk"] = token;
  if (geometry.is_object()) {
    for (const auto& [key, value] : geometry.items()) out[key] = value;
  }
  return out;
}

void bindBlob(Json& recordOrSide, const QString& blobRef, int width, int height) {
  recordOrSide["file"] = blobRef;
  recordOrSide["w0"] = width;
  recordOrSide["h0"] = height;
  recordOrSide.erase("tk");
}

std::optional<QString> blobRefOf(const Json& recordOrSide) {
  return nonEmptyString(recordOrSide, "file");
}

std::optional<QString> tokenOf(const Json& recordOrSide) {
  return nonEmptyString(recordOrSide, "tk");
}

}  // namespace orv::ui::CanvasImageCommands
