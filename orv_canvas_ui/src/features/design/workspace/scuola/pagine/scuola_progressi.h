#pragma once

// The learner's progress store over its file "scuola_progressi.json": the best vote of
// every exercise and the coach's last answer per page. Every change is written whole at
// once and, 3 s after the last of a burst, offered to the sync callback, whose remote copy
// (when it answers one) is merged in. A file that does not read is moved aside, kept,
// before the first write over it; votes given before the file is read are merged with it.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi_dati.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

struct ContenutoPagina;
struct PaginaScuola;

// Takes the progress file's JSON text and answers a remote copy's text, or nothing.
using SincronizzaProgressi = std::function<QCoro::Task<std::optional<QString>>(QString)>;
using ContenutoDi = std::function<const ContenutoPagina*(const QString&)>;

inline constexpr std::int64_t kRitardoSincronia = 3'000'000;

class StatoProgressi : public ChangeNotifier {
 public:
  // `contenuto` answers a page's content (the course's catalogue unless given).
  StatoProgressi(ArchivioTestoFile archivio, SincronizzaProgressi scambia, TimerService& timers,
                 ContenutoDi contenuto = {});
  ~StatoProgressi() override;

  const ArchivioTestoFile& archivio() const { return archivio_; }
  const MappaProgressi& pagine() const { return pagine_; }
  bool caricato() const { return caricato_; }

  // Reads the file (merging whatever was recorded before), notifies, then syncs once.
  QCoro::Task<> carica();
  // The page's record; the empty progress for a page without one.
  const ProgressoPagina& progresso(const QString& chiave) const;
  // Keeps the higher vote; an equal or lower one changes nothing at all.
  void segnaVoto(const QString& chiave, int indice, int voto);
  // The latest answer wins, even with a lower vote.
  void segnaCoach(const QString& chiave, QString testo, int voto);
  // Every exercise of the page's content at 65 or more and, with a free brief, a coach text.
  bool fatta(const PaginaScuola& pagina) const;
  // One run: the file text to the callback, a remote answer merged in.
  QCoro::Task<> sincronizza();
  void dispose();
  // Alive until the store is closed: an answer that comes later checks it before recording.
  AliveToken vivo() const { return alive_.token(); }

  // The writes started so far, for callers that must see them on disk.
  const std::vector<QFuture<void>>& scritture() const { return scritture_; }
  bool sincroniaInAttesa() const { return timer_.isActive(); }

 private:
  void _metti(const QString& chiave, ProgressoPagina record);
  void _avvisa();
  void _scrivi();
  qint64 _ora() const;

  ArchivioTestoFile archivio_;
  SincronizzaProgressi scambia_;
  TimerService& timers_;
  ContenutoDi contenuto_;
  MappaProgressi pagine_;
  TimerHandle timer_;
  bool inCorso_ = false;
  bool ancora_ = false;
  bool chiuso_ = false;
  bool caricato_ = false;
  // Something was recorded before the file was read: written once the two are merged.
  bool cambiatoPrima_ = false;
  // The file held a text that did not read: moved aside at the first write.
  bool daSpostare_ = false;
  std::vector<QFuture<void>> scritture_;
  AliveFlag alive_;
};

}  // namespace orv::ui
