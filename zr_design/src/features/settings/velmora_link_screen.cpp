#include "zr_design/src/features/settings/velmora_link_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/account_senza_email_card.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {
namespace {

QLabel* label(const QString& text, const QString& key, QWidget* parent) {
  auto* widget = new QLabel(text, parent);
  widget->setObjectName(key);
  widget->setWordWrap(true);
  return widget;
}

}  // namespace

VelmoraLinkScreen::VelmoraLinkScreen(orv::ProviderContainer& container, std::function<void()> onDone,
                                     QWidget* parent)
    : QWidget(parent), container_(container), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("velmora_link_screen"));
  card_ = new QVBoxLayout(this);
  card_->setContentsMargins(16, 16, 16, 16);
  authWatch_ = container.watch(canvasAuthProvider, [this](const CanvasAuthState&) { build(); });
  build();
}

VelmoraLinkScreen::~VelmoraLinkScreen() {
  alive_.kill();
}

QString VelmoraLinkScreen::_friendlyError(const S& s, const QString& failure) {
  if (failure.contains(QLatin1String("401"))) return s.t(QStringLiteral("settings.velmora_err_credentials"));
  if (failure.contains(QLatin1String("timeout")))
    return s.t(QStringLiteral("settings.velmora_err_unreachable"));
  return failure;
}

void VelmoraLinkScreen::build() {
  svuotaPerRicostruire(card_);
  const auto s = AppLocalizationsScope::of(this);
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  const bool linked = api->isVelmoraLinked();
  if (linked && container_.read(canvasAuthProvider).senzaEmail()) {
    // A guest account (no e-mail): its own card, and nothing else.
    card_->addWidget(new AccountSenzaEmailCard(container_, onDone_, this));
    return;
  }
  if (linked) {
    card_->addWidget(label(s->t(QStringLiteral("settings.velmora_linked_title")), "velmora_titolo", this));
    card_->addWidget(label(s->t(QStringLiteral("settings.velmora_linked_hint")), "velmora_nota", this));
    card_->addWidget(
        label(api->email.value_or(QString()) + QStringLiteral("  ·  ") + api->studioId.value_or(QString()),
              QStringLiteral("velmora_collegato"), this));
  } else {
    card_->addWidget(label(s->t(QStringLiteral("settings.velmora_link_title")), "velmora_titolo", this));
    card_->addWidget(label(s->t(QStringLiteral("settings.velmora_link_hint")), "velmora_nota", this));
    auto field = [this](const QString& placeholder, const char* key, QString& value, bool hidden) {
      auto* edit = new QLineEdit(value, this);
      edit->setObjectName(QString::fromLatin1(key));
      edit->setPlaceholderText(placeholder);
      if (hidden) edit->setEchoMode(QLineEdit::Password);
      connect(edit, &QLineEdit::textChanged, this, [&value](const QString& text) { value = text; });
      card_->addWidget(edit);
    };
    field(QStringLiteral("Studio ID"), "velmora_studio", studio_, false);
    field(QStringLiteral("Email"), "velmora_email", email_, false);
    field(QStringLiteral("Password"), "velmora_password", password_, true);
    if (error_) {
      QLabel* error = label(*error_, QStringLiteral("velmora_errore"), this);
      error->setStyleSheet(QStringLiteral("color: #EF4444;"));
      card_->addWidget(error);
    }
    auto* login = new QPushButton(s->t(QStringLiteral("settings.velmora_login")), this);
    login->setObjectName(QStringLiteral("velmora_accedi"));
    login->setEnabled(!busy_);
    connect(login, &QPushButton::clicked, this, [this] { _submit(); });
    card_->addWidget(login);
    return;
  }
  auto* unlink = new QPushButton(s->t(QStringLiteral("settings.velmora_unlink")), this);
  unlink->setObjectName(QStringLiteral("velmora_scollega"));
  unlink->setEnabled(!busy_);
  connect(unlink, &QPushButton::clicked, this, [this] { _unlink(); });
  card_->addWidget(unlink);
}

// Through the sign-in controller, so the auth gate moves to the account's library and the
// confirmation check runs as for every other sign-in.
QCoro::Task<> VelmoraLinkScreen::_submit() {
  const orv::AliveToken alive = alive_.token();
  busy_ = true;
  error_.reset();
  build();
  const auto auth = container_.notifier(canvasAuthProvider);
  bool signedIn = false;
  std::optional<QString> failure;
  try {
    signedIn = co_await auth->accediAlloStudio(email_, password_, studio_);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!alive.isAlive()) co_return;
  if (failure) error_ = _friendlyError(*AppLocalizationsScope::of(this), *failure);
  busy_ = false;
  build();
  if (signedIn && onDone_) onDone_();
}

QCoro::Task<> VelmoraLinkScreen::_unlink() {
  const orv::AliveToken alive = alive_.token();
  busy_ = true;
  build();
  const auto auth = container_.notifier(canvasAuthProvider);
  try {
    co_await auth->logout();
  } catch (...) {
    // The sign-out ends signed out in every outcome; nothing to show here.
  }
  if (!alive.isAlive()) co_return;
  busy_ = false;
  build();
  if (onDone_) onDone_();
}

}  // namespace zr
