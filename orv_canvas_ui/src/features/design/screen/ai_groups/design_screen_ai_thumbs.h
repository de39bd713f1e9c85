#pragma once

// The finished AI results kept with the project: their blobs and thumbnails in the project
// folder, the further images of a job, what a saved result shows when the project opens,
// forgetting a result, and telling the user when a result's source is gone.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <exception>
#include <filesystem>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/ai_result_thumbs.h"
#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

// The "file://" URL of a blob of the project folder.
QString _localBlobFileUrl(const std::filesystem::path& folder, const QString& blobName);

class DesignScreenAiThumbs {
 public:
  explicit DesignScreenAiThumbs(DesignScreenState& state) : s_(state) {}

  // The full image in bundle mode, then the thumbnail; the thumbnail's blob name or none. A
  // full image that cannot be written fails the task.
  QCoro::Task<std::optional<QString>> _scriviBlobRisultatoAi(std::filesystem::path folder, QString blobName,
                                                             QString jobId, QByteArray bytes);
  // Written over an older one; none when there is none to write or it cannot be written.
  QCoro::Task<std::optional<QString>> _scriviMiniaturaAi(std::filesystem::path folder, QString jobId,
                                                         QByteArray bytes);
  // The record of the URL names its thumbnail, which becomes the result's preview.
  void _annotaMiniaturaAi(const std::filesystem::path& folder, const QString& resultUrl,
                          const std::optional<QString>& thumbName);

  // A succeeded image job outside the personal library: each further image becomes a job of
  // its own, kept with the project like any result.
  void _aggiungiSorelleRisultato(const AiJobState& job);

  // What a saved result shows: local thumbnail and full image when the folder has them, else
  // its remote URL. Without a blob reader the folder's files are read.
  std::optional<VistaRisultatoAi> _vistaRisultatoAi(const AiResultRecord& record,
                                                    const std::optional<std::filesystem::path>& folder,
                                                    const std::optional<BlobReader>& readBlob) const;
  // A shown result comes back as a personal ready item or as a finished job.
  void _registraVistaRisultatoAi(const QString& key, const AiResultRecord& record,
                                 const VistaRisultatoAi& view);

  // The next save no longer lists the result; its thumbnail goes now, its full image with
  // the bundle's garbage collection.
  void _rimuoviRisultatoAiPersistito(const std::optional<QString>& url);
  void _cancellaMiniaturaAi(const AiResultRecord& record);

  std::optional<QString> _urlRisultatoAiDiJob(const QString& jobId) const;
  std::optional<QString> _urlRisultatoAiDiItemPersonale(const QString& id) const;
  std::optional<QString> _anteprimaAiDi(const std::optional<QString>& url) const;

  // "design.ai_result_gone" when the source is gone for good, else the editor's error notice.
  void _snackSorgenteAiPersa(const std::exception& error);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
