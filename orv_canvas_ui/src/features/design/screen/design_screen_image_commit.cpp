#include "orv_canvas_ui/src/features/design/screen/design_screen_image_commit.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#include "orv_canvas_ui/src/features/design/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "platform/src/atomic_file_writer.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

using HistoryBlob = OrvCanvasProjectCodec::HistoryBlob;

Json sideOf(const ImageRasterPose& pose, const HistoryBlob& blob) {
  Json side = pose.toJson();
  CanvasImageCommands::bindBlob(side, blob.ref, static_cast<int>(blob.w0), static_cast<int>(blob.h0));
  return side;
}

}  // namespace

// The blobs go in the bundle folder's turn, so no save or collection of that folder sees a
// half-written one; until then undo and redo read the pixels from memory.
QCoro::Task<void> DesignScreenImageCommit::_writeHistoryBlobs(DesignScreenState& s,
                                                              std::filesystem::path folder,
                                                              std::vector<HistoryBlob> blobs,
                                                              std::vector<QImage> images) {
  for (size_t i = 0; i < blobs.size(); ++i) s._historyBlobsInFlight.insert(blobs[i].ref, images[i]);
  DesignScreenState* state = &s;
  const AliveToken alive = s._aliveToken();
  std::function<QFuture<Status>()> start = [folder, blobs] {
    return QtConcurrent::run([folder, blobs] {
      BundleBlobSink sink(folder);
      for (const HistoryBlob& blob : blobs) {
        const BlobWrite w = sink.write(blob.ref, blob.bytes);
        if (!w.status.ok()) return w.status;
      }
      return Status::success();
    });
  };
  QFuture<Status> writing = AtomicFileWriter::synchronized<Status>(AtomicFileWriter::keyFor(folder), start);
  const Status status = co_await writing;
  if (!status.ok()) logLine(u"[image_history] ", QStringLiteral("blob non scritto: ") + status.error());
  if (!alive.isAlive() || !status.ok()) co_return;
  for (const HistoryBlob& blob : blobs) state->_historyBlobsInFlight.remove(blob.ref);
}

Json ImageRasterPose::toJson() const {
  return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"rot", rotation}};
}

void DesignScreenImageCommit::_commitImageRasterHistory(const QImage& afterImage,
                                                        const ImageRasterPose& afterPose,
                                                        const QImage& beforeImage,
                                                        const ImageRasterPose& beforePose,
                                                        const QString& imageId, std::function<void()> redo,
                                                        std::function<void()> undo) {
  if (commitTyped(afterImage, afterPose, beforeImage, beforePose, imageId, redo, undo)) return;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(imageId);
  std::optional<QString> layerId;
  if (owner) layerId = owner->layer->id;
  DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), std::move(layerId));
}

bool DesignScreenImageCommit::commitTyped(const QImage& afterImage, const ImageRasterPose& afterPose,
                                          const QImage& beforeImage, const ImageRasterPose& beforePose,
                                          const QString& imageId, std::function<void()>& redo,
                                          std::function<void()>& undo) {
  if (!s_._typedHistoryOn || !s_._bundleFolder) return false;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(imageId);
  if (!owner) return false;
  const QString folder = QString::fromLatin1(kHistoryBlobFolder);
  const std::optional<HistoryBlob> before =
      OrvCanvasProjectCodec::historyBlobFor(beforeImage, imageId, folder);
  const std::optional<HistoryBlob> after = OrvCanvasProjectCodec::historyBlobFor(afterImage, imageId, folder);
  if (!before || !after) return false;
  CanvasCommandPtr command = CanvasImageCommands::raster(
      imageId, owner->layer->id, sideOf(beforePose, *before), sideOf(afterPose, *after));
  [[maybe_unused]] auto writing =
      _writeHistoryBlobs(s_, *s_._bundleFolder, {*before, *after}, {beforeImage, afterImage});
  DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo),
                                            owner->layer->id);
  return true;
}

}  // namespace orv::ui
