#include "zr_design/src/features/auth/recupero_password_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

RecuperoPasswordDialog::RecuperoPasswordDialog(const QString& email, std::function<void(QString)> onSend,
                                               QWidget* parent)
    : DialogoAccesso(parent), onSend_(std::move(onSend)) {
  setObjectName(QStringLiteral("recupero-password-dialog"));
  const auto s = AppLocalizationsScope::of(parent);
  auto* column = new QVBoxLayout(this);
  column->addWidget(titoloDialogo(s->auth(QStringLiteral("forgot_password_title")), this));
  column->addWidget(testoDialogo(s->auth(QStringLiteral("forgot_password_body")), this));
  email_ = new QLineEdit(email, this);
  email_->setObjectName(QStringLiteral("recupero-email"));
  email_->setPlaceholderText(s->auth(QStringLiteral("email")));
  column->addWidget(email_);
  column->addLayout(rigaAzioni(
      s->auth(QStringLiteral("verify_email_skip")), QStringLiteral("recupero-annulla"),
      s->auth(QStringLiteral("forgot_password_send")), QStringLiteral("recupero-invia"), [this] { reject(); },
      [this] { invia(); }, this));
  connect(email_, &QLineEdit::returnPressed, this, &RecuperoPasswordDialog::invia);
  email_->setFocus();
}

void RecuperoPasswordDialog::invia() {
  const QString email = email_->text().trimmed();
  if (email.isEmpty()) {
    orv::ui::mostraAvviso(
        this, AppLocalizationsScope::of(this)->auth(QStringLiteral("forgot_password_email_required")),
        orv::ui::AvvisoOpzioni::diErrore());
    return;
  }
  const auto send = onSend_;
  accept();
  if (send) send(email);
}

}  // namespace zr
