#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"

#include <algorithm>
#include <map>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands_json.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/screen_layer_lookups.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace SC = CanvasStructuralCommands;
using LayerMap = std::map<QString, DesignLayerPtr>;

ImageElementPtr snapshotImage(const ImageElement& image) {
  ImageElementPtr copy = image.copia();
  copy->id = image.id;
  copy->position = image.position;
  return copy;
}

// Two images hold the same pixel object while their QImage shares one buffer.
bool samePixels(const ImageElement& a, const ImageElement& b) {
  if (!a.image || !b.image) return !a.image && !b.image;
  return a.image->cacheKey() == b.image->cacheKey();
}

// Blob requests of one command and the encoders that gather them.
class Gathering {
 public:
  std::vector<ImageBlobRequest> blobs;

  // An image's history record; with pixels it names the blob of "images" it is stored as.
  std::optional<Json> meta(const ImageElement& image) {
    const QString dir = QString::fromLatin1(DesignScreenStructuralCommit::kImagesFolder);
    std::optional<OrvCanvasProjectCodec::HistoryBlob> blob;
    std::optional<Json> record = DesignScreenImageCommit::_imageCmdMeta(image, dir, blob);
    if (record && blob)
      blobs.push_back(ImageBlobRequest{dir, image.id, *image.image, false, std::move(*blob)});
    return record;
  }

  bool bind(Json& map, const QString& id, const QImage& pixels, const QString& dir, bool release) {
    std::optional<OrvCanvasProjectCodec::HistoryBlob> blob =
        OrvCanvasProjectCodec::historyBlobFor(pixels, id, dir);
    if (!blob) return false;
    CanvasImageCommands::bindBlob(map, blob->ref, static_cast<int>(blob->w0), static_cast<int>(blob->h0));
    blobs.push_back(ImageBlobRequest{dir, id, pixels, release, std::move(*blob)});
    return true;
  }

  std::optional<Json> fullLayer(const DesignLayer& layer) {
    Json images = Json::array();
    for (const ImageElementPtr& image : layer.images) {
      std::optional<Json> record = meta(*image);
      if (!record) return std::nullopt;
      images.push_back(std::move(*record));
    }
    return SC::encodeLayerFull(layer, std::move(images));
  }
};

const DesignLayerPtr* findIn(const std::vector<DesignLayerPtr>& layers, const QString& id) {
  for (const DesignLayerPtr& layer : layers) {
    if (layer->id == id) return &layer;
  }
  return nullptr;
}

// `encoded` turns false when an image of the diff could not be encoded.
CanvasCommandPtr contentDiff(const DesignLayer& before, const DesignLayer& after, int sheet, Gathering& g,
                             bool& encoded) {
  using Stroke = DrawStrokePtr;
  using Machine = MachineStrokePtr;
  const std::optional<Json> strokes = SC::indexedDiff<Stroke, const DrawStroke*>(
      before.strokes, after.strokes, [](const Stroke& s) { return s.get(); },
      [](const Stroke& s) { return OrvCanvasProjectCodec::encodeStrokeForHistory(*s); });
  const std::optional<Json> machine = SC::indexedDiff<Machine, const MachineStroke*>(
      before.machineStrokes, after.machineStrokes, [](const Machine& s) { return s.get(); },
      [](const Machine& s) { return OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*s); });
  const std::optional<Json> texts = SC::indexedDiff<TextElementPtr, QString>(
      before.texts, after.texts, [](const TextElementPtr& t) { return t->id; },
      [](const TextElementPtr& t) { return OrvCanvasProjectCodec::encodeTextForHistory(*t); });
  const std::optional<Json> images = SC::indexedDiff<ImageElementPtr, QString>(
      before.images, after.images, [](const ImageElementPtr& i) { return i->id; },
      [&](const ImageElementPtr& i) {
        std::optional<Json> record = g.meta(*i);
        encoded = encoded && record.has_value();
        return record.value_or(Json::object());
      });
  if (!encoded) return nullptr;
  if (!strokes && !machine && !texts && !images) return nullptr;
  return SC::layerContent(after.id, sheet, strokes, machine, texts, images);
}

CanvasCommandPtr propsDiff(const DesignLayer& before, const DesignLayer& after, int sheet) {
  Json headerBefore = CanvasCommandCodec::encodeLayerHeader(before);
  Json headerAfter = CanvasCommandCodec::encodeLayerHeader(after);
  if (headerBefore == headerAfter) return nullptr;
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = after.id;
  p["before"] = std::move(headerBefore);
  p["after"] = std::move(headerAfter);
  return std::make_shared<const CanvasCommand>(CanvasCommandKind::layerProps, std::nullopt, std::move(p));
}

}  // namespace

std::vector<DesignLayerPtr> DesignScreenStructuralCommit::_structSnapshot(
    const std::vector<DesignLayerPtr>& layers) {
  std::vector<DesignLayerPtr> out;
  out.reserve(layers.size());
  for (const DesignLayerPtr& layer : layers) {
    auto copy = std::make_shared<DesignLayer>(*layer);
    copy->images.clear();
    for (const ImageElementPtr& image : layer->images) copy->images.push_back(snapshotImage(*image));
    copy->maschera = layer->maschera ? layer->maschera->copia() : nullptr;
    out.push_back(std::move(copy));
  }
  return out;
}

CanvasCommandPtr DesignScreenStructuralCommit::_structRasterCommand(const ImageElement& before,
                                                                    const ImageElement& after,
                                                                    const QString& layerId,
                                                                    std::vector<ImageBlobRequest>& blobs) {
  if (!before.image || !after.image || before.image->isNull() || after.image->isNull()) return nullptr;
  Gathering g;
  Json sideBefore = CanvasCommands::geomJson(before);
  Json sideAfter = CanvasCommands::geomJson(after);
  if (!g.bind(sideBefore, before.id, *before.image, QString::fromLatin1(kHistoryBlobsFolder), true))
    return nullptr;
  if (!g.bind(sideAfter, after.id, *after.image, QString::fromLatin1(kImagesFolder), false)) return nullptr;
  for (ImageBlobRequest& request : g.blobs) blobs.push_back(std::move(request));
  return CanvasImageCommands::raster(after.id, layerId, std::move(sideBefore), std::move(sideAfter));
}

namespace {

// Step by step, the commands of a structural change; a failure makes the whole answer none.
struct StructuralDiff {
  DesignScreenStructuralCommit& commit;
  int sheet;
  Gathering g;
  std::vector<CanvasCommandPtr> commands;

  bool layerList(const std::vector<DesignLayerPtr>& before, const std::vector<DesignLayerPtr>& after) {
    LayerMap byId;
    for (const DesignLayerPtr& layer : before) byId[layer->id] = layer;
    for (const DesignLayerPtr& layer : after) byId[layer->id] = layer;
    const std::optional<Json> ops =
        SC::listOps(idsOf(before), idsOf(after), [&](const QString& id) -> std::optional<Json> {
          const auto it = byId.find(id);
          if (it == byId.end()) return std::nullopt;
          return g.fullLayer(*it->second);
        });
    if (!ops) return false;
    if (!ops->empty()) commands.push_back(SC::layerList(*ops, sheet));
    return true;
  }

  bool images(const DesignLayer& before, const DesignLayer& after) {
    Json items = Json::array();
    for (const ImageElementPtr& image : after.images) {
      const auto old = std::find_if(before.images.begin(), before.images.end(),
                                    [&](const ImageElementPtr& i) { return i->id == image->id; });
      if (old == before.images.end()) continue;
      if (!samePixels(**old, *image)) {
        CanvasCommandPtr raster = commit._structRasterCommand(**old, *image, after.id, g.blobs);
        if (!raster) return false;
        commands.push_back(std::move(raster));
      }
      if (std::optional<std::pair<Json, Json>> pose = SC::poseDiff(**old, *image)) {
        items.push_back(Json{{"imageId", image->id},
                             {"layerId", after.id},
                             {"before", std::move(pose->first)},
                             {"after", std::move(pose->second)}});
      }
    }
    if (!items.empty()) commands.push_back(SC::imageGeom(std::move(items)));
    return true;
  }

  bool layers(const std::vector<DesignLayerPtr>& before, const std::vector<DesignLayerPtr>& after) {
    for (const DesignLayerPtr& layer : after) {
      const DesignLayerPtr* old = findIn(before, layer->id);
      if (!old) continue;
      bool encoded = true;
      CanvasCommandPtr content = contentDiff(**old, *layer, sheet, g, encoded);
      if (!encoded) return false;
      if (content) commands.push_back(std::move(content));
      if (CanvasCommandPtr props = propsDiff(**old, *layer, sheet)) commands.push_back(std::move(props));
      if (!images(**old, *layer)) return false;
    }
    return true;
  }
};

}  // namespace

CanvasCommandPtr DesignScreenStructuralCommit::_structuralCommandFor(
    const std::vector<DesignLayerPtr>& after, const std::vector<DesignLayerPtr>& before,
    std::optional<int> activeBefore, std::optional<int> activeAfter, std::optional<QString> selectedBefore,
    std::optional<QString> selectedAfter, bool clearLayerSelection) {
  DesignScreenTypedHistory history(s_);
  if (!s_._typedHistoryOn) return nullptr;
  const std::optional<std::filesystem::path> folder = history._historyBundleFolder();
  if (!folder) return nullptr;
  StructuralDiff diff{*this, history._historySheetIndex(), {}, {}};
  if (!diff.layerList(before, after) || !diff.layers(before, after)) return nullptr;
  const bool activeChanged = activeBefore != activeAfter || selectedBefore != selectedAfter;
  if (activeBefore && (activeChanged || clearLayerSelection)) {
    diff.commands.push_back(SC::docActive(diff.sheet, {activeBefore, selectedBefore},
                                          {activeAfter, selectedAfter}, clearLayerSelection));
  }
  CanvasCommandPtr answer = SC::collapse(diff.commands);
  if (!answer || diff.g.blobs.empty()) return answer;
  DesignScreenImageCommit::_writeHistoryBlobs(s_, *folder, answer, std::move(diff.g.blobs));
  return answer;
}

}  // namespace orv::ui
