#pragma once

// The one 3D mesh job of the whole application (photos to 3D, or the human mannequin from
// text): every screen that starts, shows or takes a mesh watches its state. It starts and
// resumes jobs, each run through a fresh AiMeshGenerationService, publishes the outcome and
// tells the editor when a job's handle opens and closes, so the pending job is kept in the
// project. A running cycle keeps its controller alive, also after the provider let it go.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/services/ai_mesh_generation_service.h"
#include "orv_canvas_ui/src/services/maniglia_lavoro.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"
#include "platform/src/string_table.h"

namespace orv::ui {

enum class AiMeshJobStatus { idle, running, done, failed, sospeso };
enum class AiMeshJobKind { scan, human };

struct AiMeshJobState {
  AiMeshJobStatus status = AiMeshJobStatus::idle;
  AiMeshJobKind kind = AiMeshJobKind::scan;
  double progress = 0;
  std::optional<QString> usdzPath;
  std::optional<QString> glbPath;
  AiMeshError error = AiMeshError::none;
  std::optional<QString> codice;
  std::optional<QString> idManiglia;

  // Keeps every value not given (the kind always).
  AiMeshJobState copyWith(std::optional<AiMeshJobStatus> status = std::nullopt,
                          std::optional<double> progress = std::nullopt,
                          std::optional<QString> usdzPath = std::nullopt,
                          std::optional<QString> glbPath = std::nullopt,
                          std::optional<AiMeshError> error = std::nullopt,
                          std::optional<QString> codice = std::nullopt,
                          std::optional<QString> idManiglia = std::nullopt) const;
  friend bool operator==(const AiMeshJobState&, const AiMeshJobState&) = default;
};

// The string-table key of a finished job's outcome and its placeholders.
std::pair<QString, StringParams> messaggioEsitoMesh(const AiMeshJobState& state);

class AiMeshJobController : public StateNotifier<AiMeshJobState> {
 public:
  explicit AiMeshJobController(AiMeshServices services);

  // Nothing while a job runs or without photos.
  QCoro::Task<> runScan(QList<QByteArray> photos);
  // Nothing while a job runs.
  QCoro::Task<> runHuman();
  // Follows the handle (the current one without it); true when it ran a resume.
  QCoro::Task<bool> riprendi(std::optional<ManigliaLavoro> handle = std::nullopt);
  // Closes the handle and starts over; a running cycle stops at its next check and publishes
  // nothing.
  void reset();
  // Stops the run at its next check and closes the handle; the state changes when the
  // cycle notices.
  void annulla();
  // Stops the run and keeps the handle, to be resumed later.
  void distacca();
  // A current handle whose task id nobody follows.
  bool haManigliaDaRiprendere() const;
  const std::optional<ManigliaLavoro>& maniglia() const { return maniglia_; }

  // Set and cleared by the editor whose identity `ganciDi` holds: an editor clears them only
  // while they are still its own.
  std::function<void(const ManigliaLavoro&)> onManigliaAperta;
  std::function<void(const QString& taskId)> onManigliaChiusa;
  std::weak_ptr<const void> ganciDi;

  // Replaces how a run's service is made (tests make theirs wait by hand).
  std::function<std::shared_ptr<AiMeshGenerationService>(const AiMeshServices&)> _nuovoServizio;

 private:
  void _apri(const ManigliaLavoro& handle);
  void _progresso(double fraction);
  // False for a cycle that a reset or a later start has replaced.
  bool _ciclo(int cycle) const { return cycle == ciclo_; }
  void _pubblica(const AiMeshGenerationService& service, const std::optional<QString>& usdz, int cycle);
  bool _verificaAnnullamento();
  void _chiudiManiglia();
  void _riarmaRipresaRimandata();
  std::shared_ptr<AiMeshGenerationService> _servizio();
  AiMeshGenerationService::OnManiglia _quandoAperta(int cycle);
  AiMeshGenerationService::OnProgresso _quandoAvanza(int cycle);
  AiMeshGenerationService::Annullato _annullato(int cycle);

  AiMeshServices services_;
  bool annullato_ = false;
  std::optional<ManigliaLavoro> maniglia_;
  ManiglieInCorso inCorso_;
  bool ripresaRimandata_ = false;
  // Counts the starts, resumes and resets: a cycle is current while it holds the last count.
  int ciclo_ = 0;
};

// What the mesh runs of the application use; tests override it.
extern const Provider<AiMeshServices> aiMeshServicesProvider;
extern const NotifierProvider<AiMeshJobController> aiMeshJobProvider;

}  // namespace orv::ui
