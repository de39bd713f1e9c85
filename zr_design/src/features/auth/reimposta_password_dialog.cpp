#include "zr_design/src/features/auth/reimposta_password_dialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "platform/src/base/logger.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

namespace {

QLineEdit* campoNascosto(const QString& key, const QString& label, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(label);
  field->setEchoMode(QLineEdit::Password);
  return field;
}

}  // namespace

ReimpostaPasswordDialog::ReimpostaPasswordDialog(std::shared_ptr<CanvasAuthNotifier> auth,
                                                 const QString& email, std::function<void(QString)> onReset,
                                                 QWidget* parent)
    : DialogoAccesso(parent), auth_(std::move(auth)), email_(email), onReset_(std::move(onReset)) {
  setObjectName(QStringLiteral("reimposta-password-dialog"));
  const auto s = AppLocalizationsScope::of(parent);
  auto* column = new QVBoxLayout(this);
  column->addWidget(titoloDialogo(s->auth(QStringLiteral("reset_password_title")), this));
  column->addWidget(testoDialogo(s->auth(QStringLiteral("reset_password_body")), this));
  if (!email.isEmpty()) {
    auto* shown = new QLabel(email, this);
    shown->setStyleSheet(
        QStringLiteral("font-size:12px;color:%1;").arg(orv::ui::OrvColors::orvTextMuted(parent).name()));
    column->addWidget(shown);
  }
  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("reimposta-codice"));
  code_->setPlaceholderText(s->auth(QStringLiteral("reset_password_code_label")));
  code_->setMaxLength(kCodeLength);
  code_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(code_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = code_->cursorPosition();
    code_->setText(text.toUpper());
    code_->setCursorPosition(cursor);
  });
  password_ = campoNascosto(QStringLiteral("reimposta-password"),
                            s->auth(QStringLiteral("reset_password_new_label")), this);
  confirm_ = campoNascosto(QStringLiteral("reimposta-conferma"),
                           s->auth(QStringLiteral("reset_password_confirm_label")), this);
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("reimposta-errore"));
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color:#EF4444;font-size:12px;"));
  for (QWidget* w : std::initializer_list<QWidget*>{code_, password_, confirm_, error_}) column->addWidget(w);
  QHBoxLayout* actions = rigaAzioni(
      s->auth(QStringLiteral("verify_email_skip")), QStringLiteral("reimposta-annulla"),
      s->auth(QStringLiteral("reset_password_submit")), QStringLiteral("reimposta-invia"),
      [this] { reject(); }, [this] { invia(); }, this);
  column->addLayout(actions);
  skip_ = findChild<QPushButton*>(QStringLiteral("reimposta-annulla"));
  submit_ = findChild<TastoPieno*>(QStringLiteral("reimposta-invia"));
  aggiorna();
}

ReimpostaPasswordDialog::~ReimpostaPasswordDialog() {
  alive_.kill();
}

QCoro::Task<> ReimpostaPasswordDialog::invia() {
  if (resetBusy_) co_return;
  const auto s = AppLocalizationsScope::of(this);
  if (password_->text() != confirm_->text()) {
    resetError_ = s->auth(QStringLiteral("reset_password_mismatch"));
    aggiorna();
    co_return;
  }
  resetBusy_ = true;
  resetError_.reset();
  aggiorna();
  const QString code = code_->text();
  const QString password = password_->text();
  const orv::AliveToken alive = alive_.token();
  const auto auth = auth_;
  bool reset = false;
  try {
    reset = co_await auth->resetPasswordWithCode(code, email_, password);
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("password reset failed"));
    reset = false;
  }
  if (!alive.isAlive() || chiuso()) co_return;
  if (reset) {
    const auto onReset = onReset_;
    accept();
    if (onReset) onReset(password);
    co_return;
  }
  resetBusy_ = false;
  // Without a code from the service the failure still reads as one.
  const std::optional<QString> failure = auth->state().error;
  resetError_ = CanvasLoginScreen::_localizeError(*s, failure.value_or(QString()));
  aggiorna();
}

void ReimpostaPasswordDialog::aggiorna() {
  error_->setVisible(resetError_.has_value());
  error_->setText(resetError_.value_or(QString()));
  skip_->setEnabled(!resetBusy_);
  submit_->setEnabled(!resetBusy_);
  submit_->setBusy(resetBusy_);
}

}  // namespace zr
