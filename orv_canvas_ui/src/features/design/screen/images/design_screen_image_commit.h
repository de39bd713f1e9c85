#pragma once

// The history step of a change to one image's pixels, and the commands of an image added
// to a layer or taken out of one.

#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/images/image_cmd_state.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_design_core/src/photo/foto_regolazione.h"
#include "platform/src/async.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// Where an image element sat, as a raster step records it.
struct ImageRasterPose {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  double rotation = 0;

  Json toJson() const;
};

// The photo adjustment stacks on the two sides of a raster step, for the base photo they
// were made from.
struct FotoDelPasso {
  QString baseId;
  std::vector<FotoRegolazione> prima;
  std::vector<FotoRegolazione> dopo;
};

class DesignScreenImageCommit {
 public:
  static constexpr const char* kHistoryBlobFolder = "history/blobs";

  explicit DesignScreenImageCommit(DesignScreenState& state) : s_(state) {}

  // With typed history and a bundle folder, a typed "raster" step whose two sides are
  // history blobs of the bundle (written in the folder's turn); otherwise, or when the image
  // is in no layer or its pixels cannot be encoded, a step of the two callbacks. With `foto`
  // each typed side whose stack is not empty records it as "foto" {"id", "reg"}, which undo
  // and redo put back only while the image keeps that base photo.
  void _commitImageRasterHistory(const QImage& afterImage, const ImageRasterPose& afterPose,
                                 const QImage& beforeImage, const ImageRasterPose& beforePose,
                                 const QString& imageId, std::function<void()> redo,
                                 std::function<void()> undo,
                                 const std::optional<FotoDelPasso>& foto = std::nullopt);

  // "image.add" of an image just put into `layer`, whose pixels go to the bundle's "images";
  // none without pixels, typed history or a bundle folder. `prunesLayer`: the layer was made
  // for the image and goes when it does.
  CanvasCommandPtr _imageAddCommand(const ImageElementPtr& image, const DesignLayer& layer, bool prunesLayer,
                                    const DesignLayerList& layers);
  // "image.remove" of an image taken out of `layer` at `imageIndex` (and of the layer out of
  // its list at `layerIndex` when `prunesLayer`). The element lets go of its pixels, which
  // stay in memory only until their blob is written.
  CanvasCommandPtr _imageRemoveCommand(int imageIndex, const ImageElementPtr& image, const DesignLayer& layer,
                                       int layerIndex, bool prunesLayer);
  // The image's history record, without pixels, naming the blob of `dir` they are stored as;
  // none when they cannot be encoded. A record of an image without pixels names no blob.
  static std::optional<Json> _imageCmdMeta(const ImageElement& image, const QString& dir,
                                           std::optional<OrvCanvasProjectCodec::HistoryBlob>& blob);

  // Writes the blobs of `command` into the bundle folder in its turn; undo and redo find
  // their pixels in memory until then, and for the rest of the session when the write
  // fails. A failed write marks the command, so the command log stops short of it.
  static QCoro::Task<void> _writeHistoryBlobs(DesignScreenState& s, std::filesystem::path folder,
                                              CanvasCommandPtr command, std::vector<ImageBlobRequest> blobs);
  // Marks `command`: its blob for image `imageId` is not in the bundle.
  static void _imageCmdFail(ImageCmdState& record, const CanvasCommandPtr& command, const QString& imageId,
                            const QString& reason);
  // Ends once the blob writes queued so far have ended, following writes queued meanwhile
  // for at most 4 rounds. Takes the state's record, not the editor: it may outlive it.
  static QCoro::Task<void> _imageCmdBlobsSettled(std::shared_ptr<ImageCmdState> state);
  static std::shared_ptr<ImageCmdState> _icmd(const DesignScreenState& s) { return ImageCmdState::of(s); }

 private:
  bool commitTyped(const QImage& afterImage, const ImageRasterPose& afterPose, const QImage& beforeImage,
                   const ImageRasterPose& beforePose, const QString& imageId, std::function<void()>& redo,
                   std::function<void()>& undo, const std::optional<FotoDelPasso>& foto);
  CanvasCommandPtr imageCommand(bool add, const ImageElementPtr& image, const DesignLayer& layer,
                                int imageIndex, int layerIndex, bool prunesLayer);

  DesignScreenState& s_;
};

}  // namespace orv::ui
