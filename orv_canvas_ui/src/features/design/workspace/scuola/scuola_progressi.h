#pragma once

// The learner's progress store over its file "scuola_progressi.json". For now it reads
// the file and offers it once to the sync callback after loading; a text that comes back
// is not taken in, so the file is never replaced from outside.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_archivio_testo.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// Takes the progress file's JSON text and answers a remote copy's text, or nothing.
using SincronizzaProgressi = std::function<QCoro::Task<std::optional<QString>>(QString)>;

class StatoProgressi : public ChangeNotifier {
 public:
  StatoProgressi(ArchivioTestoFile archivio, SincronizzaProgressi sincronizza);
  ~StatoProgressi() override;

  const ArchivioTestoFile& archivio() const { return archivio_; }
  bool caricato() const { return caricato_; }
  // The file's text as read; the empty progress when there was none.
  const QString& testo() const { return testo_; }

  // Reads the file, then offers its text to the sync callback; failures are logged.
  QCoro::Task<> carica();
  void dispose();

 private:
  ArchivioTestoFile archivio_;
  SincronizzaProgressi sincronizza_;
  QString testo_;
  bool caricato_ = false;
  bool disposed_ = false;
  AliveFlag alive_;
};

}  // namespace orv::ui
