#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using HistoryBlob = OrvCanvasProjectCodec::HistoryBlob;

Json sideOf(const ImageRasterPose& pose, const HistoryBlob& blob, const std::optional<QString>& baseId,
            const std::vector<FotoRegolazione>& stack) {
  Json side = pose.toJson();
  CanvasImageCommands::bindBlob(side, blob.ref, static_cast<int>(blob.w0), static_cast<int>(blob.h0));
  if (baseId && !stack.empty())
    side["foto"] = Json{{"id", baseId->toStdString()}, {"reg", FotoPila::toJson(stack)}};
  return side;
}

}  // namespace

// The blobs go in the bundle folder's turn, so no save or collection of that folder sees a
// half-written one; until then undo and redo read the pixels from memory. The chain's
// future finishes only after the outcome is recorded, so whoever waits for it sees a
// failure already marked.
QCoro::Task<void> DesignScreenImageCommit::_writeHistoryBlobs(DesignScreenState& s,
                                                              std::filesystem::path folder,
                                                              CanvasCommandPtr command,
                                                              std::vector<ImageBlobRequest> blobs) {
  std::vector<HistoryBlob> toWrite;
  toWrite.reserve(blobs.size());
  for (const ImageBlobRequest& request : blobs) {
    s._historyBlobsInFlight.insert(request.blob.ref, request.pixels);
    toWrite.push_back(request.blob);
  }
  const std::shared_ptr<ImageCmdState> record = _icmd(s);
  QPromise<void> settled;
  settled.start();
  record->writeChain = settled.future();
  ++record->writesQueued;
  DesignScreenState* state = &s;
  const AliveToken alive = s._aliveToken();
  std::function<QFuture<BlobWrite>()> start = [folder, toWrite] {
    return QtConcurrent::run([folder, toWrite] {
      BundleBlobSink sink(folder);
      for (const HistoryBlob& blob : toWrite) {
        BlobWrite w = sink.write(blob.ref, blob.bytes);
        if (!w.status.ok()) {
          w.ref = blob.ref;
          return w;
        }
      }
      return BlobWrite{};
    });
  };
  QFuture<BlobWrite> writing =
      AtomicFileWriter::synchronized<BlobWrite>(AtomicFileWriter::keyFor(folder), start);
  const BlobWrite written = co_await writing;
  if (!written.status.ok()) {
    const auto failing = std::find_if(blobs.begin(), blobs.end(),
                                      [&](const ImageBlobRequest& r) { return r.blob.ref == written.ref; });
    const QString imageId = failing == blobs.end() ? QString() : failing->elementId;
    _imageCmdFail(*record, command, imageId, written.status.error());
  } else if (alive.isAlive()) {
    for (const HistoryBlob& blob : toWrite) state->_historyBlobsInFlight.remove(blob.ref);
  }
  settled.finish();
}

void DesignScreenImageCommit::_imageCmdFail(ImageCmdState& record, const CanvasCommandPtr& command,
                                            const QString& imageId, const QString& reason) {
  if (command && !record.failed(command.get())) record.failedCommands.push_back(command);
  const QString kind =
      command ? QString::fromLatin1(command->t().data(), static_cast<qsizetype>(command->t().size()))
              : QString();
  SessionSentinel::breadcrumb(QStringLiteral("history.blob_failed"), kind + QLatin1Char(' ') + imageId);
  logLine(
      u"[image_cmd] ",
      QStringLiteral("blob non scritto per %1 (%2): il log si tronca a questo comando").arg(imageId, reason));
}

QCoro::Task<void> DesignScreenImageCommit::_imageCmdBlobsSettled(std::shared_ptr<ImageCmdState> record) {
  for (int round = 0; round < 4 && record->writeChain; ++round) {
    const int queued = record->writesQueued;
    QFuture<void> chain = *record->writeChain;
    try {
      co_await chain;
    } catch (const std::exception& error) {
      logLine(u"[image_cmd] ",
              QStringLiteral("catena scritture in errore (non fatale): ") + QString::fromUtf8(error.what()));
      record->writeChain.reset();
      co_return;
    }
    if (record->writesQueued == queued) co_return;
  }
}

Json ImageRasterPose::toJson() const {
  return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"rot", rotation}};
}

void DesignScreenImageCommit::_commitImageRasterHistory(
    const QImage& afterImage, const ImageRasterPose& afterPose, const QImage& beforeImage,
    const ImageRasterPose& beforePose, const QString& imageId, std::function<void()> redo,
    std::function<void()> undo, const std::optional<FotoDelPasso>& foto) {
  if (commitTyped(afterImage, afterPose, beforeImage, beforePose, imageId, redo, undo, foto)) return;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(imageId);
  std::optional<QString> layerId;
  if (owner) layerId = owner->layer->id;
  DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), std::move(layerId));
}

bool DesignScreenImageCommit::commitTyped(const QImage& afterImage, const ImageRasterPose& afterPose,
                                          const QImage& beforeImage, const ImageRasterPose& beforePose,
                                          const QString& imageId, std::function<void()>& redo,
                                          std::function<void()>& undo,
                                          const std::optional<FotoDelPasso>& foto) {
  if (!s_._typedHistoryOn || !s_._bundleFolder) return false;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(imageId);
  if (!owner) return false;
  const QString folder = QString::fromLatin1(kHistoryBlobFolder);
  const std::optional<HistoryBlob> before =
      OrvCanvasProjectCodec::historyBlobFor(beforeImage, imageId, folder);
  const std::optional<HistoryBlob> after = OrvCanvasProjectCodec::historyBlobFor(afterImage, imageId, folder);
  if (!before || !after) return false;
  CanvasCommandPtr command = CanvasImageCommands::raster(
      imageId, owner->layer->id,
      sideOf(beforePose, *before, foto ? std::optional(foto->baseId) : std::nullopt,
             foto ? foto->prima : std::vector<FotoRegolazione>{}),
      sideOf(afterPose, *after, foto ? std::optional(foto->baseId) : std::nullopt,
             foto ? foto->dopo : std::vector<FotoRegolazione>{}));
  const QString dir = QString::fromLatin1(kHistoryBlobFolder);
  startUnawaited(u"ZR Design: ",
                 _writeHistoryBlobs(s_, *s_._bundleFolder, command,
                                    {ImageBlobRequest{dir, imageId, beforeImage, true, *before},
                                     ImageBlobRequest{dir, imageId, afterImage, false, *after}}));
  DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo),
                                            owner->layer->id);
  return true;
}

}  // namespace orv::ui
