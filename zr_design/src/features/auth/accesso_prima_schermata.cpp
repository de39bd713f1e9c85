#include "zr_design/src/features/auth/accesso_prima_schermata.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/legal/riga_legale_accesso.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/src/features/auth/simbolo_google.h"

namespace zr {

namespace {

using orv::ui::OrvColors;

QWidget* intestazione(const S& s, QWidget* parent) {
  auto* header = new QWidget(parent);
  auto* column = new QVBoxLayout(header);
  auto* icon = new QLabel(header);
  icon->setPixmap(parent->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
  icon->setAlignment(Qt::AlignCenter);
  auto* title = new QLabel(QStringLiteral("Velmora Design"), header);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("font-size:26px;font-weight:700;color:%1;")
                           .arg(OrvColors::orvTextPrimary(parent).name()));
  auto* below = new QLabel(s.t(QStringLiteral("iscrizione.entra_sotto")), header);
  below->setAlignment(Qt::AlignCenter);
  below->setStyleSheet(QStringLiteral("color:%1;").arg(OrvColors::orvTextSecondary(parent).name()));
  column->addWidget(icon);
  column->addWidget(title);
  column->addWidget(below);
  return header;
}

QWidget* separatore(const S& s, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  const auto rule = [row] {
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    return line;
  };
  layout->addWidget(rule(), 1);
  layout->addWidget(new QLabel(s.t(QStringLiteral("iscrizione.oppure")), row));
  layout->addWidget(rule(), 1);
  return row;
}

QColor primaryBlue(const QWidget* context) {
  return OrvColors::_isDark(context) ? QColor(0x5B, 0x8D, 0xFF) : QColor(0x25, 0x63, 0xEB);
}

}  // namespace

AccessoPrimaSchermata::AccessoPrimaSchermata(std::shared_ptr<orv::TextEditController> emailController,
                                             std::shared_ptr<orv::TextEditController> passwordController,
                                             AccessoPrimaSchermataAzioni azioni, QWidget* rememberedAccounts,
                                             QWidget* parent)
    : QWidget(parent), azioni_(std::move(azioni)) {
  setObjectName(QStringLiteral("accesso_prima_schermata"));
  const auto s = AppLocalizationsScope::of(parent);
  column_ = new QVBoxLayout(this);
  column_->setSpacing(12);
  column_->addWidget(intestazione(*s, this));
  if (rememberedAccounts) column_->addWidget(rememberedAccounts);
  QLineEdit* email =
      campoLegato(emailController, QStringLiteral("login_email"), s->auth(QStringLiteral("email")), this);
  password_ = campoPassword(
      passwordController, true, [this] { azioni_.onToggleObscure(); }, this);
  password_->setPlaceholderText(s->auth(QStringLiteral("password")));
  connect(email, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
  connect(password_, &QLineEdit::returnPressed, this, [this] {
    if (!valori_.loading) azioni_.onLogin();
  });
  forgot_ = linkAccesso(s->auth(QStringLiteral("forgot_password_link")),
                        QStringLiteral("login_password_dimenticata"), false, this);
  connect(forgot_, &QPushButton::clicked, this, [this] { azioni_.onForgotPassword(); });
  error_ = new _RiquadroErrore(QString(), this);
  login_ = new TastoPieno(s->t(QStringLiteral("iscrizione.entra")), primaryBlue(parent), Qt::white, this);
  login_->setObjectName(QStringLiteral("login_invia"));
  connect(login_, &QPushButton::clicked, this, [this] { azioni_.onLogin(); });
  google_ = new _TastoAccesso(new SimboloGoogle, s->t(QStringLiteral("iscrizione.continua_google")), this);
  google_->setObjectName(QStringLiteral("google-sign-in-button"));
  apple_ = new _TastoAccesso(new QLabel, s->t(QStringLiteral("iscrizione.continua_apple")), this);
  apple_->setObjectName(QStringLiteral("apple-sign-in-button"));
  create_ = linkAccesso(s->t(QStringLiteral("iscrizione.non_hai_account")),
                        QStringLiteral("login_crea_account"), true, this);
  connect(create_, &QPushButton::clicked, this, [this] { azioni_.onCreateAccount(); });
  column_->addWidget(email);
  column_->addWidget(password_);
  column_->addWidget(forgot_, 0, Qt::AlignRight);
  column_->addWidget(error_);
  column_->addWidget(login_);
  column_->addWidget(separatore(*s, this));
  column_->addWidget(google_);
  column_->addWidget(apple_);
  column_->addWidget(create_, 0, Qt::AlignHCenter);
  column_->addWidget(new RigaLegaleAccesso(this));
  aggiorna(valori_);
}

void AccessoPrimaSchermata::aggiorna(const AccessoPrimaSchermataValori& valori) {
  valori_ = valori;
  const bool idle = !valori.loading;
  password_->setEchoMode(valori.obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  forgot_->setEnabled(idle);
  error_->setVisible(valori.error.has_value());
  error_->setMessage(valori.error.value_or(QString()));
  login_->setEnabled(idle);
  login_->setBusy(valori.loading);
  google_->setOnPressed(idle ? std::function<void()>([this] { azioni_.onGoogle(); }) : nullptr);
  apple_->setVisible(valori.showApple);
  apple_->setOnPressed(idle ? std::function<void()>([this] { azioni_.onApple(); }) : nullptr);
  create_->setEnabled(idle);
}

}  // namespace zr
