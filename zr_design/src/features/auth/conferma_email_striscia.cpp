#include "zr_design/src/features/auth/conferma_email_striscia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/auth/iscrizione_email.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/codice_conferma_dialog.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

ConfermaEmailStriscia::ConfermaEmailStriscia(orv::ProviderContainer& container, QWidget* child,
                                             QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("conferma-email-host"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto s = AppLocalizationsScope::of(parent);
  strip_ = new QWidget(this);
  strip_->setObjectName(QStringLiteral("conferma-email-striscia"));
  strip_->setStyleSheet(
      QStringLiteral("#conferma-email-striscia { background: #FFF4DC; border: 1px solid #F0D68A; "
                     "border-radius: 12px; } QLabel, QPushButton { color: #1C1C24; }"));
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(14, 10, 4, 10);
  auto* texts = new QVBoxLayout;
  auto* title = new QLabel(s->t(QStringLiteral("iscrizione.conferma_titolo")), strip_);
  title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
  message_ = new QLabel(strip_);
  message_->setObjectName(QStringLiteral("conferma-email-messaggio"));
  message_->setWordWrap(true);
  auto* actions = new QHBoxLayout;
  QPushButton* code = linkAccesso(s->t(QStringLiteral("iscrizione.conferma_ho_il_codice")),
                                  QStringLiteral("conferma-email-scrivi-codice"), true, strip_);
  QPushButton* again = linkAccesso(s->t(QStringLiteral("iscrizione.conferma_rimanda")),
                                   QStringLiteral("conferma-email-rimanda"), true, strip_);
  actions->addWidget(code);
  actions->addSpacing(12);
  actions->addWidget(again);
  actions->addStretch(1);
  texts->addWidget(title);
  texts->addWidget(message_);
  texts->addLayout(actions);
  auto* close = new QPushButton(QStringLiteral("✕"), strip_);
  close->setObjectName(QStringLiteral("conferma-email-chiudi"));
  close->setFlat(true);
  close->setToolTip(s->t(QStringLiteral("iscrizione.conferma_chiudi")));
  row->addLayout(texts, 1);
  row->addWidget(close, 0, Qt::AlignTop);
  column->addWidget(strip_);
  column->addWidget(child, 1);

  connect(code, &QPushButton::clicked, this, [this] { chiediCodice(); });
  connect(again, &QPushButton::clicked, this,
          [this] { _rimandaLaMail(this, container_.notifier(canvasAuthProvider)); });
  connect(close, &QPushButton::clicked, this, [this] {
    _chiusa = true;
    update(container_.read(canvasAuthProvider));
  });
  authWatch_ = container.watch(canvasAuthProvider, [this](const CanvasAuthState& state) { update(state); });
  update(container.read(canvasAuthProvider));
}

ConfermaEmailStriscia::~ConfermaEmailStriscia() {
  alive_.kill();
}

bool ConfermaEmailStriscia::stripShown() const {
  return strip_->isVisibleTo(this);
}

QString ConfermaEmailStriscia::messaggio(const S& s, const CanvasAuthState& state, const QDateTime& now) {
  const QString email = state.email.value_or(QString());
  const std::optional<int> days = giorniPerConfermare(state.verificaEntro, now);
  if (!days)
    return s.t(QStringLiteral("iscrizione.conferma_testo_senza_giorni"), {{QStringLiteral("email"), email}});
  if (*days > 1) {
    return s.t(QStringLiteral("iscrizione.conferma_testo"),
               {{QStringLiteral("email"), email}, {QStringLiteral("giorni"), QString::number(*days)}});
  }
  return s.t(QStringLiteral("iscrizione.conferma_testo_un_giorno"), {{QStringLiteral("email"), email}});
}

void ConfermaEmailStriscia::update(const CanvasAuthState& state) {
  message_->setText(messaggio(*AppLocalizationsScope::of(this), state, QDateTime::currentDateTime()));
  strip_->setVisible(state.emailDaConfermare && !_chiusa);
}

QCoro::Task<> ConfermaEmailStriscia::chiediCodice() {
  const orv::AliveToken alive = alive_.token();
  const QString email = container_.read(canvasAuthProvider).email.value_or(QString());
  const bool confirmed =
      co_await mostraCodiceConferma(this, container_.notifier(canvasAuthProvider), email, false);
  if (confirmed && alive.isAlive())
    orv::ui::mostraAvviso(this,
                          AppLocalizationsScope::of(this)->t(QStringLiteral("iscrizione.conferma_fatta")));
}

}  // namespace zr
