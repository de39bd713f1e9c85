#include "orv_canvas_ui/src/widgets/avviso.h"

#include <QTimer>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/http_session.h"

namespace orv::ui {
namespace {

constexpr int kMargineDalBasso = 32;

QPointer<AvvisoPill>& pillCorrente() {
  static QPointer<AvvisoPill> pill;
  return pill;
}

bool richiestaAnnullata(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpFailure*>(&error);
  return http && http->kind() == HttpFailureKind::cancel;
}

}  // namespace

AvvisoPill::AvvisoPill(QWidget* window, const QString& testo, AvvisoOpzioni opzioni)
    : QLabel(window), opzioni_(std::move(opzioni)) {
  setObjectName(kObjectName);
  setText(opzioni_.azione.isEmpty() ? testo : testo + QStringLiteral("  ·  ") + opzioni_.azione);
  setWordWrap(true);
  setMargin(10);
  setStyleSheet(opzioni_.errore ? QStringLiteral("background:#B3261E;color:white;border-radius:14px;")
                                : QStringLiteral("background:#1F1F24;color:white;border-radius:14px;"));
  setMaximumWidth(std::max(120, window->width() - 48));
  adjustSize();
  move((window->width() - width()) / 2, window->height() - height() - kMargineDalBasso);
  QTimer::singleShot(durataMs(), this, [this] { deleteLater(); });
}

AvvisoPill* AvvisoPill::corrente() {
  return pillCorrente().data();
}

int AvvisoPill::durataMs() const {
  return opzioni_.durata ? *opzioni_.durata * 1000 : kDurataPredefinitaMs;
}

void AvvisoPill::premiAzione() {
  if (opzioni_.suAzione) opzioni_.suAzione();
  deleteLater();
}

void mostraAvviso(QWidget* over, const QString& testo, AvvisoOpzioni opzioni) {
  if (!over) return;
  QWidget* window = over->window();
  if (AvvisoPill* previous = pillCorrente().data()) {
    previous->hide();
    previous->deleteLater();
  }
  auto* pill = new AvvisoPill(window, testo, std::move(opzioni));
  pillCorrente() = pill;
  pill->show();
  pill->raise();
}

void mostraAvvisoErroreCanvas(QWidget* over, const std::exception& error, const QString& label) {
  if (richiestaAnnullata(error)) return;
  const std::shared_ptr<const S> strings = S::current();
  const QString message =
      formatCanvasApiError(error, [strings](const QString& key) { return strings->t(key); });
  AvvisoOpzioni opzioni;
  opzioni.errore = true;
  opzioni.durata = 4;
  mostraAvviso(over, label + QStringLiteral(": ") + message, std::move(opzioni));
}

}  // namespace orv::ui
