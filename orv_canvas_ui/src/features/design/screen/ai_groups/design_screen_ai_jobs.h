#pragma once

// The editor's AI jobs: submitting them and hearing each reported state, the list the AI bar
// shows, the pending record that keeps a running job in the project until it ends, resuming
// those records when the project opens, and the kind word of a job or a personal ready item.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/ai_compose_invio.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class AiMeshJobController;
struct ManigliaLavoro;
struct PendingJobRecord;

// Why a job gave no result: the error of its submission, or the code of its final state.
struct AiJobErrore {
  QString codice;
  std::exception_ptr eccezione;
};

struct AiJobSubmit {
  std::function<void(const AiJobState&)> onDone;
  std::function<void(const AiJobErrore&)> onError;
  std::function<void(const AiJobState&)> onStatoFallito;
  std::function<void(const AiJobState&)> onStatoSospeso;
  std::optional<AiComposeInvio> invio;
  AiJobKind kind = AiJobKind::image;
  std::optional<int> sheetIndex;
  std::optional<QString> tag;
  std::optional<ImageGenTier> tier;
};

struct AiImageJobSubmit {
  // The main image and the back end's job that made it, or with onSuccessTutte every image
  // instead.
  std::function<void(const QString& url, const QString& jobId)> onDone;
  std::function<void(const QStringList& urls)> onSuccessTutte;
  std::function<void(const AiJobErrore&)> onErrore;
  std::function<void()> onSospeso;
  std::optional<QString> successSnack;
  std::optional<QString> tag;
  std::optional<ImageGenTier> tier;
};

class DesignScreenAiJobs {
 public:
  explicit DesignScreenAiJobs(DesignScreenState& state) : s_(state) {}

  // "stencil" for a stencil job; by the tag: "personal…" gives "variante", "stencil" or
  // "reference" by its ending, "componi…" and "modifica…" themselves, anything else "genera".
  static QString aiBarKindOf(AiJobKind kind, const QString& tag);
  QString _aiBarKindOf(const AiJobState& job) const;
  // "variante" for a "var_" id, "stencil" for a "stencil_" id, else "reference".
  static QString _personalReadyKindOf(const QString& id);
  // The job's tag, empty when it has none.
  QString _tagOf(const QString& jobId) const;
  static bool isPersonalTag(const QString& tag) { return tag.startsWith(QStringLiteral("personal")); }

  // Appends the state, or replaces the listed one of its id unless it would go back on it;
  // then publishes.
  void _upsertAiJob(const AiJobState& job);
  void _dismissAiJob(const QString& jobId);

  // A service over the application's back end and the editor's timers; none without a
  // container or a back end.
  std::optional<AiJobService> _aiJobService() const;
  // Submits a job and follows it: the list, the pending record, the result kept with the
  // project, then the callbacks. A failed submission reaches onError only.
  QCoro::Task<> _submitAiJobBackground(QString label, Json payload, AiJobSubmit submit);
  // For features that want image URLs; errors are also shown as the editor's notice.
  QCoro::Task<> _submitImageJob(QString label, Json payload, AiImageJobSubmit submit);
  // The stored tier, start, source layer and sheet fill what the report lacks.
  AiJobState _mergeRevealFlags(const AiJobState& job) const;
  // Writes the job's record: a new one is saved at once, a changed one with the next
  // autosave, an unchanged one not at all.
  void _persistPendingJob(const AiJobState& job);
  void _removePersistedPendingJob(const QString& jobId);
  void _scriviManiglieSubito();
  // Resumes every pending record of the loaded project; answers how many started polling.
  int _resumePersistedJobs();
  bool _resumePersistedJob(const PendingJobRecord& record);

  // The application's mesh job controller, its handle hooks set to this editor's (again
  // after a project switch built a new one); none without a container.
  std::shared_ptr<AiMeshJobController> _installaGanciManigliaMesh();
  // Clears the hooks that are still this editor's.
  void _sganciaGanciManigliaMesh();
  // Keeps one mesh record in the project, the opened handle's, written at once.
  void _onManigliaMeshAperta(const ManigliaLavoro& handle);
  // Drops a record too old or dated too far ahead ("design.ai_mesh_perso"), else hands the
  // task to the controller; true when the controller follows it now.
  bool _riprendiManigliaMesh(const PendingJobRecord& record);

  // The results the editor shows, as a save keeps them: the image of every finished project
  // job, then every personal ready item.
  std::vector<QString> _shownResultUrls() const;
  // Remembered after every change of the jobs or the personal items, for a save that runs
  // once the editor is gone.
  void _rememberShownResults();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
