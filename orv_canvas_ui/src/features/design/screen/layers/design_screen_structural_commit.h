#pragma once

// Layer-level edits as one typed step: a structural snapshot of the layer list before the
// edit and after it, and the command that turns one into the other and back, with the
// image rasters it needs stored as bundle blobs.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// One image raster a typed command needs in the bundle folder: "images" or
// "history/blobs", the image's id, its pixels, whether they are let go once written, and
// the encoded blob the command's map already names.
struct ImageBlobRequest {
  QString dir;
  QString elementId;
  QImage pixels;
  bool release = false;
  OrvCanvasProjectCodec::HistoryBlob blob;
};

class DesignScreenStructuralCommit {
 public:
  static constexpr const char* kImagesFolder = "images";
  static constexpr const char* kHistoryBlobsFolder = "history/blobs";

  explicit DesignScreenStructuralCommit(DesignScreenState& state) : s_(state) {}

  // New layers with the same headers, new lists of the same strokes, machine strokes and
  // texts, copies of the images (same id, pose and pixels) and a copy of the mask. Pure.
  static std::vector<DesignLayerPtr> _structSnapshot(const std::vector<DesignLayerPtr>& layers);

  // Nothing when the change cannot be typed (typed history off, no bundle folder, a layer
  // that cannot be encoded, a raster one side of which has no pixels); the caller then
  // records its callbacks. On an answer the blobs it names are on their way to the bundle.
  CanvasCommandPtr _structuralCommandFor(const std::vector<DesignLayerPtr>& after,
                                         const std::vector<DesignLayerPtr>& before,
                                         std::optional<int> activeBefore = std::nullopt,
                                         std::optional<int> activeAfter = std::nullopt,
                                         std::optional<QString> selectedBefore = std::nullopt,
                                         std::optional<QString> selectedAfter = std::nullopt,
                                         bool clearLayerSelection = false);
  // "image.raster" of one image whose pixels were replaced, gathering its two blobs.
  CanvasCommandPtr _structRasterCommand(const ImageElement& before, const ImageElement& after,
                                        const QString& layerId, std::vector<ImageBlobRequest>& blobs);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
