#pragma once

// The client of the back end's 3D mesh routes for one run: photos of a body ("scan") or the
// human mannequin from a fixed text become a textured mesh made by the outside 3D service.
// It follows the remote task until it ends, downloads the USDZ and GLB files into the
// documents folder (or keeps them in memory without one) and counts the credits used.
// After an operation returns, its error, state, code and GLB path tell what happened.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/services/macchina_poll.h"
#include "orv_canvas_ui/src/services/maniglia_lavoro.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class TimerService;
}

namespace orv::ui {

class CanvasApi;
class TenantPrefs;

enum class AiMeshError { none, keyMissing, unauthorized, failed, sospeso, perso, cancelled };

// What a run needs from the application: the back end, the timers every wait goes through,
// the library's preferences the credits are counted in (none: not counted) and the
// documents folder (none when the platform has none).
struct AiMeshServices {
  std::shared_ptr<CanvasApi> api;
  TimerService* timers = nullptr;
  std::function<TenantPrefs*()> prefs;
  std::function<std::optional<std::filesystem::path>()> documentsFolder;
};

class AiMeshGenerationService {
 public:
  // The documents folder's folder the meshes are written into.
  static constexpr const char* kCartellaScansioni = "orv_canvas_scan3d";

  using OnManiglia = std::function<void(const ManigliaLavoro&)>;
  using OnProgresso = std::function<void(double)>;
  using Annullato = std::function<bool()>;

  static constexpr const char* kModello = "meshy-6";

  explicit AiMeshGenerationService(AiMeshServices services);

  // Each answers the USDZ path (on disk or "memoria:/…"), or none on any failure.
  QCoro::Task<std::optional<QString>> generate(QList<QByteArray> photos, OnManiglia aperta,
                                               OnProgresso progresso, Annullato annullato);
  QCoro::Task<std::optional<QString>> generateHuman(OnManiglia aperta, OnProgresso progresso,
                                                    Annullato annullato);
  QCoro::Task<std::optional<QString>> riprendiScan(ManigliaLavoro maniglia, OnProgresso progresso,
                                                   Annullato annullato);
  QCoro::Task<std::optional<QString>> riprendiTesto(ManigliaLavoro maniglia, OnManiglia aperta,
                                                    OnProgresso progresso, Annullato annullato);

  AiMeshError errore() const { return errore_; }
  StatoManiglia stato() const { return stato_; }
  const std::optional<QString>& codice() const { return codice_; }
  int crediti() const { return crediti_; }
  const std::optional<QString>& glbPath() const { return glbPath_; }
  const std::optional<ManigliaLavoro>& maniglia() const { return maniglia_; }

  // "ai_mesh_" + the task id with all but A-Z, a-z, 0-9, "_" and "-" as "_" (the time in
  // milliseconds without an id) + "." + extension, under "orv_canvas_scan3d".
  QString _nomeFile(const QString& extension) const;

  // Replaceable for tests: the wait, the download of a URL to a file and into bytes.
  std::function<QCoro::Task<>(std::int64_t micros)> _attesaVera;
  std::function<QCoro::Task<>(QString url, QString path)> _scaricatoreVero;
  std::function<QCoro::Task<QByteArray>(QString url)> _scaricaByteVero;

 private:
  // One poll of the current task; throws on a failed request.
  using Sondaggio = std::function<QCoro::Task<EsitoSondaggio>()>;

  void _azzera();
  void _chiudi(StatoManiglia stato, std::optional<QString> codice = std::nullopt);
  void _chiudiDaErrore(const std::exception_ptr& error);
  QCoro::Task<std::optional<Json>> _avvia(QString route, Json body, QString where);
  QCoro::Task<StatoManiglia> _ciclo(Sondaggio sondaggio, Annullato annullato);
  // One phase of a text task between two progress bounds: its USDZ URL on success.
  QCoro::Task<std::optional<QString>> _fase(double from, double to, OnProgresso progresso,
                                            Annullato annullato);
  void _registraCrediti(const QString& label);
  QCoro::Task<std::optional<QString>> _download(QString url, QString extension, bool tolerant);
  QCoro::Task<std::optional<QString>> _conIlGlb(std::optional<QString> usdz, std::optional<QString> glbUrl);
  // Reads the progress and credits of a status reply; throws on a value of the wrong type.
  EsitoSondaggio _leggiStato(const Json& reply, double from, double to, const OnProgresso& progresso,
                             bool largest);

  AiMeshServices services_;
  AiMeshError errore_ = AiMeshError::none;
  StatoManiglia stato_ = StatoManiglia::idle;
  std::optional<QString> codice_;
  int crediti_ = 0;
  std::optional<QString> glbPath_;
  std::optional<ManigliaLavoro> maniglia_;
  QString usdzUrl_;
  std::optional<QString> glbUrl_;
};

}  // namespace orv::ui
