#pragma once

// The history step of a change to one image's pixels.

#include <QImage>
#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "platform/src/async.h"
#include "platform/src/json.h"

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

 private:
  bool commitTyped(const QImage& afterImage, const ImageRasterPose& afterPose, const QImage& beforeImage,
                   const ImageRasterPose& beforePose, const QString& imageId, std::function<void()>& redo,
                   std::function<void()>& undo);

  DesignScreenState& s_;
};

}  // namespace orv::ui
