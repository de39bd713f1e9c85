#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_progressi.h"

#include "platform/src/base/logger.h"

namespace orv::ui {

StatoProgressi::StatoProgressi(ArchivioTestoFile archivio, SincronizzaProgressi sincronizza)
    : archivio_(std::move(archivio)),
      sincronizza_(std::move(sincronizza)),
      testo_(QStringLiteral("{\"v\":1,\"pagine\":{}}")) {}

StatoProgressi::~StatoProgressi() {
  dispose();
}

QCoro::Task<> StatoProgressi::carica() {
  if (const std::optional<QString> letto = archivio_.leggi(); letto && !letto->isEmpty()) testo_ = *letto;
  caricato_ = true;
  if (!disposed_) notifyListeners();
  if (!sincronizza_) co_return;
  const AliveToken alive = alive_.token();
  try {
    const std::optional<QString> remoto = co_await sincronizza_(testo_);
    if (!alive.isAlive() || !remoto) co_return;
    logLine(u"[scuola] ", QStringLiteral("progressi remoti non uniti"));
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("progressi non mandati"));
  }
}

void StatoProgressi::dispose() {
  if (disposed_) return;
  disposed_ = true;
  alive_.kill();
  ChangeNotifier::dispose();
}

}  // namespace orv::ui
