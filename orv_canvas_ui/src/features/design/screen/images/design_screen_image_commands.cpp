// The typed commands of an image added to a layer or taken out of one.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {

std::optional<Json> DesignScreenImageCommit::_imageCmdMeta(
    const ImageElement& image, const QString& dir, std::optional<OrvCanvasProjectCodec::HistoryBlob>& blob) {
  Json record = OrvCanvasProjectCodec::encodeImageForHistory(image);
  record.erase("pngBase64");
  blob.reset();
  if (!image.image || image.image->isNull()) return record;
  blob = OrvCanvasProjectCodec::historyBlobFor(*image.image, image.id, dir);
  if (!blob) return std::nullopt;
  CanvasImageCommands::bindBlob(record, blob->ref, static_cast<int>(blob->w0), static_cast<int>(blob->h0));
  return record;
}

CanvasCommandPtr DesignScreenImageCommit::imageCommand(bool add, const ImageElementPtr& image,
                                                       const DesignLayer& layer, int imageIndex,
                                                       int layerIndex, bool prunesLayer) {
  if (!image || !image->image || image->image->isNull() || !s_._typedHistoryOn) return nullptr;
  const std::optional<std::filesystem::path> folder = DesignScreenTypedHistory(s_)._historyBundleFolder();
  if (!folder) return nullptr;
  std::optional<OrvCanvasProjectCodec::HistoryBlob> blob;
  std::optional<Json> record =
      _imageCmdMeta(*image, QString::fromLatin1(DesignScreenStructuralCommit::kImagesFolder), blob);
  if (!record || !blob) return nullptr;
  const int sheet = DesignScreenTypedHistory(s_)._historySheetIndex();
  Json header = CanvasCommandCodec::encodeLayerHeader(layer);
  CanvasCommandPtr command =
      add ? CanvasImageCommands::add(sheet, layer.id, prunesLayer, std::move(header), imageIndex, layerIndex,
                                     std::move(*record))
          : CanvasImageCommands::remove(sheet, layer.id, prunesLayer, std::move(header), imageIndex,
                                        layerIndex, std::move(*record));
  const QString dir = QString::fromLatin1(DesignScreenStructuralCommit::kImagesFolder);
  startUnawaited(u"ZR Design: ",
                 _writeHistoryBlobs(s_, *folder, command,
                                    {ImageBlobRequest{dir, image->id, *image->image, !add, *blob}}));
  return command;
}

CanvasCommandPtr DesignScreenImageCommit::_imageAddCommand(const ImageElementPtr& image,
                                                           const DesignLayer& layer, bool prunesLayer,
                                                           const DesignLayerList& layers) {
  if (!image) return nullptr;
  const auto sameId = [&](const ImageElementPtr& i) { return i->id == image->id; };
  const auto atImage = std::find_if(layer.images.begin(), layer.images.end(), sameId);
  const auto atLayer =
      std::find_if(layers.begin(), layers.end(), [&](const DesignLayerPtr& l) { return l.get() == &layer; });
  const int imageIndex =
      atImage == layer.images.end() ? -1 : static_cast<int>(atImage - layer.images.begin());
  const int layerIndex = atLayer == layers.end() ? -1 : static_cast<int>(atLayer - layers.begin());
  return imageCommand(true, image, layer, imageIndex, layerIndex, prunesLayer);
}

CanvasCommandPtr DesignScreenImageCommit::_imageRemoveCommand(int imageIndex, const ImageElementPtr& image,
                                                              const DesignLayer& layer, int layerIndex,
                                                              bool prunesLayer) {
  CanvasCommandPtr command = imageCommand(false, image, layer, imageIndex, layerIndex, prunesLayer);
  if (command) image->image.reset();
  return command;
}

}  // namespace orv::ui
