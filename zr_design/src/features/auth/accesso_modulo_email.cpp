#include "zr_design/src/features/auth/accesso_modulo_email.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/legal/canvas_legal_consent.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

namespace {

using orv::ui::OrvColors;

QLabel* testo(const QString& text, const QString& style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setStyleSheet(style);
  return label;
}

}  // namespace

AccessoModuloEmail::AccessoModuloEmail(std::shared_ptr<orv::TextEditController> nameController,
                                       std::shared_ptr<orv::TextEditController> emailController,
                                       std::shared_ptr<orv::TextEditController> passwordController,
                                       AccessoModuloEmailAzioni azioni, QWidget* parent)
    : QWidget(parent), azioni_(std::move(azioni)) {
  setObjectName(QStringLiteral("accesso_modulo_email"));
  const auto s = AppLocalizationsScope::of(parent);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(12);
  back_ =
      linkAccesso(s->t(QStringLiteral("iscrizione.indietro")), QStringLiteral("login_indietro"), false, this);
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  connect(back_, &QPushButton::clicked, this, [this] { azioni_.onBack(); });
  const QString primary = OrvColors::orvTextPrimary(parent).name();
  QLineEdit* name = campoLegato(nameController, QStringLiteral("reg_tuo_nome"),
                                s->t(QStringLiteral("iscrizione.tuo_nome")), this);
  QLineEdit* email =
      campoLegato(emailController, QStringLiteral("login_email"), s->auth(QStringLiteral("email")), this);
  password_ = campoPassword(
      passwordController, true, [this] { azioni_.onToggleObscure(); }, this);
  password_->setPlaceholderText(s->auth(QStringLiteral("password")));
  connect(name, &QLineEdit::returnPressed, email, [email] { email->setFocus(); });
  connect(email, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
  connect(password_, &QLineEdit::returnPressed, this, [this] {
    if (!valori_.loading) azioni_.onCreate();
  });
  consent_ = new CanvasLegalConsent(
      false, [this](bool accepted) { azioni_.onLegalChanged(accepted); }, this);
  error_ = new _RiquadroErrore(QString(), this);
  create_ = new TastoPieno(s->t(QStringLiteral("iscrizione.crea_account")), OrvColors::orvTextPrimary(parent),
                           OrvColors::orvBackground(parent), this);
  create_->setObjectName(QStringLiteral("login_invia"));
  connect(create_, &QPushButton::clicked, this, [this] { azioni_.onCreate(); });
  haveAccount_ = linkAccesso(s->t(QStringLiteral("iscrizione.ho_gia_account")),
                             QStringLiteral("reg_ho_gia_account"), true, this);
  connect(haveAccount_, &QPushButton::clicked, this, [this] { azioni_.onHaveAccount(); });
  column->addWidget(back_, 0, Qt::AlignLeft);
  column->addWidget(testo(s->t(QStringLiteral("iscrizione.titolo_crea")),
                          QStringLiteral("font-size:24px;font-weight:700;color:%1;").arg(primary), this));
  column->addWidget(testo(s->t(QStringLiteral("iscrizione.crea_sotto")),
                          QStringLiteral("color:%1;").arg(OrvColors::orvTextSecondary(parent).name()), this));
  column->addWidget(name);
  column->addWidget(email);
  column->addWidget(password_);
  column->addWidget(
      testo(s->t(QStringLiteral("iscrizione.password_minimo")),
            QStringLiteral("font-size:12px;color:%1;").arg(OrvColors::orvTextMuted(parent).name()), this));
  column->addWidget(consent_);
  column->addWidget(error_);
  column->addWidget(create_);
  column->addWidget(haveAccount_, 0, Qt::AlignHCenter);
  aggiorna(valori_);
}

void AccessoModuloEmail::aggiorna(const AccessoModuloEmailValori& valori) {
  valori_ = valori;
  const bool idle = !valori.loading;
  back_->setEnabled(idle);
  password_->setEchoMode(valori.obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  consent_->setAccepted(valori.legalAccepted);
  error_->setVisible(valori.error.has_value());
  error_->setMessage(valori.error.value_or(QString()));
  create_->setEnabled(idle && valori.legalAccepted);
  create_->setBusy(valori.loading);
  haveAccount_->setEnabled(idle);
}

}  // namespace zr
