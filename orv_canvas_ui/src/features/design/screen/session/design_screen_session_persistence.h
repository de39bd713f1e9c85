#pragma once

// Turns the live editor into the project document the codec writes: sheets with their
// paint sizes, the session record, captures, AI results and the side records; the blob
// names of the session inside the project folder, and the folder itself.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/blob_safe_id.h"
#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

// "captures/<safe>.jpg"; shot n >= 1 of a scan: "captures/<safe>_<n>.jpg".
QString captureBlobName(const QString& itemId, int shot = 0);

// The codec's text of a document snapshot: bundle form with a blob writer; without one a
// reference picture above the inline limit keeps only its URL.
EncodedProject encodeProjectSnapshot(OrvCanvasProjectLoad document, const BlobWriter* writeBlob,
                                     ProjectCodecStats* stats = nullptr);

// A captured photo and the bytes of each of its shots (one for every kind but a scan).
struct CaptureToPersist {
  CaptureRecord record;
  std::vector<QByteArray> shots;
};

class DesignScreenSessionPersistence {
 public:
  explicit DesignScreenSessionPersistence(DesignScreenState& state) : s_(state) {}

  // The project as the codec writes it now; with a blob writer, in bundle form.
  OrvCanvasProjectLoad _projectDocument();
  EncodedProject _encodeProjectJson(const BlobWriter* writeBlob, ProjectCodecStats* stats = nullptr);
  ProjectSessionRecord _encodeSessionRecord();
  std::vector<CaptureRecord> _encodeCaptureRecords() const;
  std::vector<AiResultRecord> _encodeAiResultRecords() const;

  // The portfolio project's folder, else the draft's; none without either id or store.
  std::optional<std::filesystem::path> _projectSessionDirIfAny() const;
  std::optional<std::filesystem::path> _projectBundleDirIfAny() const;

  // Writes the capture's blobs, then records it and asks for a save; a capture whose blobs
  // cannot be written is never recorded, so no save names a missing file.
  QFuture<Status> _writeCaptureBlobs(CaptureToPersist capture);
  // Tells the user once of each image a save left out for its size; every save logs them.
  void _noticeImagesLeftOut(const std::vector<ImageLeftOut>& leftOut);
  // Forgets the capture's record; its blobs go with the next garbage collection.
  void _onGalleryItemRemoved(const QString& itemId);

  // Keeps a finished image job's result with the project, once per URL: the record at once,
  // so a save meanwhile lists it; then the image through the host-bound download and its
  // blobs. A failure forgets the record again.
  QCoro::Task<> _persistAiResultForJob(const AiJobState& job);
  // The saved results come back as finished jobs and personal ready items; one that cannot
  // be shown yet stays listed and is saved again unchanged.
  void _restoreAiResults(const std::vector<AiResultRecord>& records,
                         const std::optional<std::filesystem::path>& folder,
                         const std::optional<BlobReader>& readBlob);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
