#include "orv_canvas_ui/src/features/design/commands/canvas_command_image_ops.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"
#include "orv_design_core/src/photo/foto_regolazione.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasCommandImageOps {

namespace {

using payload::at;

constexpr QStringView kTag = u"[image_cmd] ";

// Insert position: at the end when missing or negative, else clamped into the list.
size_t insertAt(const Json& p, const char* key, size_t length) {
  const int index = payload::intOr(p, key, -1);
  return index < 0 ? length : std::min(size_t(index), length);
}

bool attach(CanvasCommandExecutor& executor, const Json& p) {
  const Json& record = at(p, "image");
  if (!record.is_object()) return false;
  CanvasCommandHost& host = executor.host();
  DesignLayerList& owner = executor.ownerListFor(p);
  DesignLayerPtr layer = host.findLayerById(payload::idOf(p, "layerId"));
  if (!layer) {
    if (!payload::boolOr(p, "prunesLayer", false) || !at(p, "layer").is_object()) return false;
    layer = CanvasCommandCodec::decodeLayerHeader(at(p, "layer"));
  }
  const ImageElementPtr element = CanvasElementForms::decodeImage(record);
  // Read before the change: a malformed index then changes nothing.
  const size_t layerIndex = insertAt(p, "layerIndex", owner.length());
  const size_t imageIndex = insertAt(p, "imageIndex", layer->images.size());
  host.mutate([&] {
    if (!holdsLayer(owner, layer)) owner.insert(layerIndex, layer);
    const bool present = std::any_of(layer->images.begin(), layer->images.end(),
                                     [&](const ImageElementPtr& image) { return image->id == element->id; });
    if (!present) layer->images.insert(layer->images.begin() + std::ptrdiff_t(imageIndex), element);
    host.clampActiveLayerIndex();
  });
  host.rehydrateImagePixels(element, record, layer->id);
  host.invalidateImageOnlyLayer(layer->id);
  host.bumpImageHandles();
  return true;
}

bool detach(CanvasCommandExecutor& executor, const Json& p) {
  const Json& record = at(p, "image");
  if (!record.is_object()) return false;
  const QString imageId = payload::idOf(record, "id");
  CanvasCommandHost& host = executor.host();
  const DesignLayerPtr layer = host.findLayerById(payload::idOf(p, "layerId"));
  if (!layer || imageId.isEmpty()) return false;
  DesignLayerList& owner = executor.ownerListFor(p);
  const bool prunes = payload::boolOr(p, "prunesLayer", false);
  ImageElementPtr removed;
  host.mutate([&] {
    const auto found = std::find_if(layer->images.begin(), layer->images.end(),
                                    [&](const ImageElementPtr& image) { return image->id == imageId; });
    if (found != layer->images.end()) {
      removed = *found;
      layer->images.erase(found);
    }
    if (prunes && CanvasElementForms::layerIsEmpty(*layer) && owner.length() > 1) owner.remove(layer);
    host.clampActiveLayerIndex();
  });
  host.deselectImage(imageId);
  if (removed && removed->image) {
    const QImage pixels = *removed->image;
    removed->image.reset();
    host.releaseImagePixels(pixels);
  }
  host.invalidateImageOnlyLayer(layer->id);
  host.bumpImageHandles();
  return true;
}

bool swapPixels(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  CanvasCommandHost& host = executor.host();
  const ImageElementPtr image = host.findImageById(payload::idOf(p, "imageId"));
  const Json& side = at(p, revert ? "before" : "after");
  if (!image || !side.is_object()) return false;
  if (!CanvasImageCommands::blobRefOf(side) && !CanvasImageCommands::tokenOf(side)) return false;
  const QString layerId = payload::idOf(p, "layerId");
  const std::optional<double> x = payload::realOf(side, "x");
  const std::optional<double> y = payload::realOf(side, "y");
  const std::optional<double> w = payload::realOf(side, "w");
  const std::optional<double> h = payload::realOf(side, "h");
  const std::optional<double> rot = payload::realOf(side, "rot");
  const Json& foto = at(side, "foto");
  const bool sameBasePhoto =
      foto.is_object() && image->fotoBaseId && payload::idOf(foto, "id") == *image->fotoBaseId;
  // A stack recorded for another base photo would adjust pixels it was not made for.
  std::vector<FotoRegolazione> stack =
      sameBasePhoto ? OrvCanvasProjectCodec::fotoStackOf(foto) : std::vector<FotoRegolazione>{};
  const std::optional<QImage> previous = image->image;
  host.mutate([&] {
    if (x && y) image->position = QPointF(*x, *y);
    if (w && h && *w > 0 && *h > 0) image->size = QSizeF(*w, *h);
    if (rot) image->rotation = *rot;
    image->image.reset();
    // A new list: duplicates of the element share the old one and keep it.
    image->regolazioni = std::make_shared<std::vector<FotoRegolazione>>(std::move(stack));
  });
  host.rehydrateImagePixels(image, side, layerId);
  if (previous) host.releaseImagePixels(*previous);
  if (!layerId.isEmpty()) host.invalidateImageOnlyLayer(layerId);
  host.bumpImageHandles();
  return true;
}

}  // namespace

bool imageAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return revert ? detach(executor, command.p()) : attach(executor, command.p());
}

bool imageRemove(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return revert ? attach(executor, command.p()) : detach(executor, command.p());
}

bool imageRaster(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return swapPixels(executor, command.p(), revert);
}

}  // namespace orv::ui::CanvasCommandImageOps
