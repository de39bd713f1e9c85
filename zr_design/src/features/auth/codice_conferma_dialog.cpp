#include "zr_design/src/features/auth/codice_conferma_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/logger.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

namespace {

using orv::ui::OrvColors;

constexpr int kCodeLength = 6;

}  // namespace

CodiceConfermaDialog::CodiceConfermaDialog(std::shared_ptr<CanvasAuthNotifier> auth, const QString& email,
                                           bool entrando, QWidget* parent)
    : DialogoAccesso(parent), auth_(std::move(auth)) {
  setObjectName(QStringLiteral("conferma-email-dialogo"));
  setMaximumWidth(380 + 48);
  setStyleSheet(
      QStringLiteral("QDialog{background:%1;border-radius:16px;}").arg(OrvColors::orvCard(parent).name()));
  const auto s = AppLocalizationsScope::of(parent);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(s->t(entrando ? QStringLiteral("iscrizione.conferma_titolo")
                                         : QStringLiteral("iscrizione.codice_titolo")),
                           this);
  title->setStyleSheet(
      QStringLiteral("font-weight:700;color:%1;").arg(OrvColors::orvTextPrimary(parent).name()));
  auto* body = new QLabel(s->t(entrando ? QStringLiteral("iscrizione.conferma_scaduta_testo")
                                        : QStringLiteral("iscrizione.codice_testo"),
                               {{QStringLiteral("email"), email}}),
                          this);
  body->setWordWrap(true);
  body->setStyleSheet(
      QStringLiteral("font-size:14px;color:%1;").arg(OrvColors::orvTextSecondary(parent).name()));
  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("conferma-email-codice"));
  code_->setPlaceholderText(QStringLiteral("000000"));
  code_->setMaxLength(kCodeLength);
  code_->setAlignment(Qt::AlignCenter);
  code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), code_));
  code_->setStyleSheet(QStringLiteral("font-size:24px;letter-spacing:8px;"));
  wrong_ = new QLabel(s->t(QStringLiteral("iscrizione.codice_sbagliato")), this);
  wrong_->setStyleSheet(QStringLiteral("color:#EF4444;"));
  confirm_ = new TastoPieno(s->t(QStringLiteral("iscrizione.codice_conferma")),
                            OrvColors::orvTextPrimary(parent), OrvColors::orvBackground(parent), this);
  confirm_->setObjectName(QStringLiteral("conferma-email-invia"));
  resend_ = linkAccesso(s->t(QStringLiteral("iscrizione.conferma_rimanda")),
                        QStringLiteral("conferma-email-rimanda-codice"), false, this);
  skip_ = linkAccesso(s->auth(QStringLiteral("verify_email_skip")), QStringLiteral("conferma-email-salta"),
                      false, this);
  column->addWidget(title);
  column->addWidget(body);
  column->addSpacing(16);
  column->addWidget(code_);
  column->addWidget(wrong_);
  column->addSpacing(16);
  column->addWidget(confirm_);
  column->addSpacing(4);
  column->addWidget(resend_);
  column->addWidget(skip_);
  connect(code_, &QLineEdit::textChanged, this, [this] {
    _sbagliato = false;
    aggiorna();
  });
  connect(code_, &QLineEdit::returnPressed, this, [this] { _conferma(); });
  connect(confirm_, &QPushButton::clicked, this, [this] { _conferma(); });
  connect(resend_, &QPushButton::clicked, this, [this] { _rimandaLaMail(this, auth_); });
  connect(skip_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  code_->setFocus();
  aggiorna();
}

CodiceConfermaDialog::~CodiceConfermaDialog() {
  alive_.kill();
}

QCoro::Task<> CodiceConfermaDialog::_conferma() {
  const QString code = code_->text().trimmed();
  if (code.size() != kCodeLength || _busy) co_return;
  _busy = true;
  _sbagliato = false;
  aggiorna();
  const orv::AliveToken alive = alive_.token();
  const auto auth = auth_;
  bool confirmed = false;
  try {
    confirmed = co_await auth->confermaEmail(code);
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("email confirmation failed"));
    confirmed = false;
  }
  if (!alive.isAlive() || chiuso()) co_return;
  if (confirmed) {
    done(QDialog::Accepted);
    co_return;
  }
  _busy = false;
  _sbagliato = true;
  aggiorna();
}

void CodiceConfermaDialog::aggiorna() {
  wrong_->setVisible(_sbagliato);
  confirm_->setEnabled(code_->text().trimmed().size() == kCodeLength && !_busy);
  confirm_->setBusy(_busy);
  resend_->setEnabled(!_busy);
  skip_->setEnabled(!_busy);
}

QCoro::Task<bool> mostraCodiceConferma(QWidget* context, std::shared_ptr<CanvasAuthNotifier> auth,
                                       QString email, bool entrando) {
  // Parented to the context, so a screen that goes away takes its dialog along.
  auto* dialog = new CodiceConfermaDialog(std::move(auth), email, entrando, context);
  co_return co_await attendiDialogo(dialog);
}

QCoro::Task<> _rimandaLaMail(QWidget* context, std::shared_ptr<CanvasAuthNotifier> auth) {
  QPointer<QWidget> where = context;
  bool sent = false;
  try {
    sent = co_await auth->rimandaConfermaEmail();
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("confirmation email not sent again"));
    sent = false;
  }
  if (!where) co_return;
  const auto s = AppLocalizationsScope::of(where);
  orv::ui::mostraAvviso(where,
                        s->t(sent ? QStringLiteral("iscrizione.conferma_rimandata")
                                  : QStringLiteral("iscrizione.conferma_rimanda_errore")),
                        orv::ui::AvvisoOpzioni::diErrore(!sent));
}

}  // namespace zr
