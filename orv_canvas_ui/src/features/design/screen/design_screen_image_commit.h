#pragma once

// The history step of a change to one image's pixels.

#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/orv_canvas_project_codec.h"
#include "platform/src/async.h"
#include "platform/src/json_fwd.h"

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

class DesignScreenImageCommit {
 public:
  static constexpr const char* kHistoryBlobFolder = "history/blobs";

  explicit DesignScreenImageCommit(DesignScreenState& state) : s_(state) {}

  // With typed history and a bundle folder, a typed "raster" step whose two sides are
  // history blobs of the bundle (written in the folder's turn); otherwise, or when the image
  // is in no layer or its pixels cannot be encoded, a step of the two callbacks.
  void _commitImageRasterHistory(const QImage& afterImage, const ImageRasterPose& afterPose,
                                 const QImage& beforeImage, const ImageRasterPose& beforePose,
                                 const QString& imageId, std::function<void()> redo,
                                 std::function<void()> undo);

  // Writes the blobs into the bundle folder in its turn; undo and redo find their pixels in
  // memory until then.
  static QCoro::Task<void> _writeHistoryBlobs(DesignScreenState& s, std::filesystem::path folder,
                                              std::vector<OrvCanvasProjectCodec::HistoryBlob> blobs,
                                              std::vector<QImage> images);

 private:
  bool commitTyped(const QImage& afterImage, const ImageRasterPose& afterPose, const QImage& beforeImage,
                   const ImageRasterPose& beforePose, const QString& imageId, std::function<void()>& redo,
                   std::function<void()>& undo);

  DesignScreenState& s_;
};

}  // namespace orv::ui
