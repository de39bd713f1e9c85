#include "zr_design/src/features/auth/account_senza_email_card.h"

#include <qcoro/qcorofuture.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/apri_accesso.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {
namespace {

QLabel* etichetta(const QString& text, const QColor& colour, double size, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(size * 0.75);
  font.setBold(bold);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
  return label;
}

std::optional<QString> codiceDelServer(const std::exception& failure) {
  const auto* http = dynamic_cast<const orv::HttpFailure*>(&failure);
  if (!http) return std::nullopt;
  const std::optional<orv::Json> body = http->replyJsonObject();
  if (!body) return std::nullopt;
  const auto error = body->find("error");
  if (error == body->end() || !error->is_string()) return std::nullopt;
  return QString::fromStdString(error->get<std::string>());
}

}  // namespace

AccountSenzaEmailCard::AccountSenzaEmailCard(orv::ProviderContainer& container, std::function<void()> onDone,
                                             QWidget* parent)
    : QWidget(parent), container_(container), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("account_senza_email"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  build();
}

AccountSenzaEmailCard::~AccountSenzaEmailCard() {
  alive_.kill();
}

QString AccountSenzaEmailCard::_messaggio(const S& s, const std::exception& failure) {
  const QString code = codiceDelServer(failure).value_or(QString());
  if (code == QLatin1String("account_exists")) return s.t(QStringLiteral("settings.senza_email_err_esiste"));
  if (code == QLatin1String("invalid_email")) return s.t(QStringLiteral("settings.senza_email_err_email"));
  if (code == QLatin1String("password_too_short") || code == QLatin1String("password_weak"))
    return s.t(QStringLiteral("settings.senza_email_err_password"));
  return s.t(QStringLiteral("settings.senza_email_err_generico"));
}

void AccountSenzaEmailCard::build() {
  svuotaPerRicostruire(column_);
  const auto s = AppLocalizationsScope::of(this);
  auto t = [&s](const char* key) { return s->t(QString::fromLatin1(key)); };
  column_->addWidget(
      etichetta(t("settings.senza_email_titolo"), orv::ui::OrvColors::orvTextPrimary(this), 16, true, this));
  column_->addSpacing(6);
  column_->addWidget(etichetta(t("settings.senza_email_testo"), orv::ui::OrvColors::orvTextSecondary(this),
                               13, false, this));
  column_->addSpacing(16);
  column_->addWidget(
      campoLegato(nome_, QStringLiteral("senza_email_nome"), t("settings.senza_email_nome"), this));
  column_->addSpacing(12);
  column_->addWidget(campoLegato(email_, QStringLiteral("senza_email_email"), QStringLiteral("Email"), this));
  column_->addSpacing(12);
  QLineEdit* password =
      campoLegato(password_, QStringLiteral("senza_email_password"), QStringLiteral("Password"), this);
  password->setEchoMode(QLineEdit::Password);
  column_->addWidget(password);
  column_->addSpacing(4);
  column_->addWidget(etichetta(t("settings.senza_email_password_regola"),
                               orv::ui::OrvColors::orvTextMuted(this), 11, false, this));
  auto* consenso = new QCheckBox(t("settings.senza_email_consenso"), this);
  consenso->setObjectName(QStringLiteral("senza_email_consenso"));
  consenso->setChecked(_consenso);
  connect(consenso, &QCheckBox::toggled, this, [this](bool on) {
    _consenso = on;
    build();
  });
  column_->addWidget(consenso);
  if (_errore) {
    QLabel* error = etichetta(*_errore, QColor(0xEF, 0x44, 0x44), 13, false, this);
    error->setObjectName(QStringLiteral("senza_email_errore"));
    column_->addWidget(error);
    column_->addSpacing(8);
  }
  auto button = [this](const QString& text, const char* key, bool enabled, auto action) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(key));
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, action);
    column_->addWidget(b);
    return b;
  };
  button(t("settings.senza_email_salva"), "senza_email_salva", !_busy && _consenso, [this] { _salva(); });
  column_->addSpacing(8);
  button(t("settings.senza_email_entra"), "senza_email_entra", !_busy, [this] { _entra(); })->setFlat(true);
  button(t("settings.velmora_unlink"), "senza_email_esci", !_busy, [this] { _esci(); });
}

QCoro::Task<> AccountSenzaEmailCard::_salva() {
  const auto s = AppLocalizationsScope::of(this);
  if (nome_->text().trimmed().isEmpty() || email_->text().trimmed().isEmpty() ||
      password_->text().isEmpty()) {
    _errore = s->t(QStringLiteral("settings.senza_email_err_campi"));
    build();
    co_return;
  }
  const orv::AliveToken alive = alive_.token();
  _busy = true;
  _errore.reset();
  build();
  const auto auth = container_.notifier(canvasAuthProvider);
  std::optional<QString> failure;
  try {
    co_await auth->completaAccountSenzaEmail(email_->text(), nome_->text(), password_->text());
  } catch (const std::exception& error) {
    failure = _messaggio(*s, error);
  }
  if (!alive.isAlive()) co_return;
  _errore = failure;
  _busy = false;
  build();
}

QCoro::Task<> AccountSenzaEmailCard::_esci() {
  const orv::AliveToken alive = alive_.token();
  const auto s = AppLocalizationsScope::of(this);
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> dialog = [s](auto close) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("senza_email_esci_dialogo"));
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    column->addWidget(titoloDialogo(s->t(QStringLiteral("settings.senza_email_esci_titolo")), card));
    column->addWidget(testoDialogo(s->t(QStringLiteral("settings.senza_email_esci_testo")), card));
    column->addLayout(rigaAzioni(
        s->t(QStringLiteral("settings.senza_email_resta")), QStringLiteral("senza_email_resta"),
        s->t(QStringLiteral("settings.velmora_unlink")), QStringLiteral("senza_email_esci_conferma"),
        [close] { close(false); }, [close] { close(true); }, card));
    return card;
  };
  const QFuture<std::optional<bool>> answer = orv::ui::showCanvasDialog<bool>(this, dialog);
  co_await answer;
  if (!(answer.resultCount() > 0 && answer.result().value_or(false)) || !alive.isAlive()) co_return;
  // The sign-out rebuilds the panel around the card, which may then be gone.
  const auto auth = container_.notifier(canvasAuthProvider);
  const std::function<void()> onDone = onDone_;
  co_await auth->logout();
  if (onDone) onDone();
}

QCoro::Task<> AccountSenzaEmailCard::_entra() {
  QWidget* window = this->window();
  orv::ProviderContainer& container = container_;
  if (onDone_) onDone_();
  co_await apriAccessoSu(window, container);
}

}  // namespace zr
