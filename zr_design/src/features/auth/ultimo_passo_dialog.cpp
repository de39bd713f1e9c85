#include "zr_design/src/features/auth/ultimo_passo_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/legal/canvas_legal_consent.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

UltimoPassoDialog::UltimoPassoDialog(const QString& email, QWidget* parent) : DialogoAccesso(parent) {
  setObjectName(QStringLiteral("ultimo-passo-dialog"));
  setMaximumWidth(380 + 48);
  const auto s = AppLocalizationsScope::of(parent);
  auto* column = new QVBoxLayout(this);
  column->addWidget(titoloDialogo(s->t(QStringLiteral("iscrizione.ultimo_passo_titolo")), this));
  const QString trimmed = email.trimmed();
  column->addWidget(testoDialogo(
      trimmed.isEmpty()
          ? s->t(QStringLiteral("iscrizione.ultimo_passo_testo_senza_email"))
          : s->t(QStringLiteral("iscrizione.ultimo_passo_testo"), {{QStringLiteral("email"), trimmed}}),
      this));
  consent_ = new CanvasLegalConsent(
      false,
      [this](bool accepted) {
        _accettato = accepted;
        consent_->setAccepted(accepted);
        create_->setEnabled(accepted);
      },
      this);
  create_ = new TastoPieno(s->t(QStringLiteral("iscrizione.crea_account")),
                           orv::ui::OrvColors::orvTextPrimary(parent),
                           orv::ui::OrvColors::orvBackground(parent), this);
  create_->setObjectName(QStringLiteral("ultimo-passo-conferma"));
  create_->setEnabled(false);
  connect(create_, &QPushButton::clicked, this, [this] {
    if (_accettato) accept();
  });
  QPushButton* cancel = linkAccesso(s->auth(QStringLiteral("verify_email_skip")),
                                    QStringLiteral("ultimo-passo-annulla"), false, this);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  column->addWidget(consent_);
  column->addWidget(create_);
  column->addWidget(cancel);
}

QCoro::Task<std::optional<bool>> mostraUltimoPasso(QWidget* context, QString email) {
  auto* dialog = new UltimoPassoDialog(email, context);
  const bool accepted = co_await attendiDialogo(dialog);
  co_return accepted ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace zr
