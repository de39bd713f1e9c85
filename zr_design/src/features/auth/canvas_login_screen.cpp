#include "zr_design/src/features/auth/canvas_login_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/logger.h"
#include "platform/src/deep_link_source.h"
#include "platform/src/json/json.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/auth/canvas_google_oauth_link_handler.h"
#include "zr_design/src/core/auth/iscrizione_email.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/accesso_modulo_email.h"
#include "zr_design/src/features/auth/accesso_prima_schermata.h"
#include "zr_design/src/features/auth/codice_conferma_dialog.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/src/features/auth/entra_con_apple.h"
#include "zr_design/src/features/auth/recupero_password_dialog.h"
#include "zr_design/src/features/auth/reimposta_password_dialog.h"
#include "zr_design/src/features/auth/reply_text.h"
#include "zr_design/src/features/impronta/account_ricordati_design.h"

namespace zr {

namespace {

constexpr int kMinPassword = 8;
const QString kNotVerified = QStringLiteral("email_not_verified");

// The first failing rule of the create form, as a string-table key.
std::optional<QString> primaRegolaMancata(const QString& name, const QString& email,
                                          const QString& password) {
  if (name.isEmpty()) return QStringLiteral("iscrizione.nome_manca");
  if (!emailPlausibile(email)) return QStringLiteral("iscrizione.email_non_valida");
  if (password.size() < kMinPassword) return QStringLiteral("iscrizione.password_corta");
  return std::nullopt;
}

}  // namespace

CanvasLoginScreen::CanvasLoginScreen(orv::ProviderContainer& container, std::function<void()> onDone,
                                     QWidget* parent)
    : QWidget(parent),
      container_(container),
      onDone_(std::move(onDone)),
      auth_(container.notifier(canvasAuthProvider)),
      shown_(auth_->state()) {
  setObjectName(QStringLiteral("canvas_login_screen"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, orv::ui::OrvColors::orvBackground(parent));
  setPalette(palette);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll_);
  centre_ = new QHBoxLayout(content);
  centre_->setContentsMargins(kSideMargin, 0, kSideMargin, kSideMargin);
  scroll_->setWidget(content);
  scroll_->viewport()->installEventFilter(this);
  page->addWidget(scroll_, 1);
  const auto s = AppLocalizationsScope::of(parent);
  QPushButton* senzaAccount = linkAccesso(s->t(QStringLiteral("iscrizione.senza_account")),
                                          QStringLiteral("accesso_senza_account"), false, this);
  connect(senzaAccount, &QPushButton::clicked, this, [this] {
    auth_->clearError();
    if (onDone_) onDone_();
  });
  page->addWidget(senzaAccount, 0, Qt::AlignHCenter);
  authWatch_ =
      container.watch(canvasAuthProvider, [this](const CanvasAuthState& next) { onAuthState(next); });
  buildView();
  // Returning Google links are listened for once the screen is up, until it goes.
  QTimer::singleShot(0, this, [this] {
    CanvasGoogleOAuthLinkHandler::instance().start(
        container_.read(orv::deepLinkSourceProvider),
        [this](const GoogleOAuthCallbackAccettato& accepted) { _handleNativeOAuthCallback(accepted); });
  });
}

CanvasLoginScreen::~CanvasLoginScreen() {
  alive_.kill();
  CanvasGoogleOAuthLinkHandler::instance().dispose();
}

QString CanvasLoginScreen::_localizeError(const S& s, const QString& code,
                                          const std::optional<QString>& ripiego) {
  static const std::vector<std::pair<QString, QString>> kTexts{
      {QStringLiteral("invalid_credentials"), QStringLiteral("auth.invalid_credentials")},
      {QStringLiteral("connection_error"), QStringLiteral("auth.connection_error")},
      {QStringLiteral("session_expired"), QStringLiteral("auth.session_expired")},
      {QStringLiteral("password_too_short"), QStringLiteral("iscrizione.password_corta")},
      {QStringLiteral("account_exists"), QStringLiteral("iscrizione.account_esiste")},
      {QStringLiteral("signup_then_login"), QStringLiteral("iscrizione.creato_ora_accedi")},
      {QStringLiteral("signup_failed"), QStringLiteral("iscrizione.non_creato")},
      {QStringLiteral("fields_required"), QStringLiteral("iscrizione.non_creato")},
      {QStringLiteral("too_many_attempts"), QStringLiteral("iscrizione.troppi_tentativi")},
  };
  for (const auto& [known, key] : kTexts) {
    if (code == known) return s.t(key);
  }
  return ripiego.value_or(s.auth(QStringLiteral("unknown_error")));
}

void CanvasLoginScreen::_apri(Vista vista) {
  auth_->clearError();
  _vista = vista;
  _formError.reset();
  buildView();
}

QCoro::Task<> CanvasLoginScreen::_handleLogin() {
  const QString email = _emailController->text().trimmed();
  const QString password = _passwordController->text();
  if (email.isEmpty() || password.isEmpty()) co_return;
  _formError.reset();
  rebuild();
  const auto auth = auth_;
  try {
    co_await auth->loginWithEmailPassword(email, password);
  } catch (...) {
    // The outcome reaches the screen through the sign-in state alone.
  }
}

QCoro::Task<> CanvasLoginScreen::_handleCrea() {
  const QString name = _nameController->text().trimmed();
  const QString email = _emailController->text().trimmed();
  const QString password = _passwordController->text();
  const std::optional<QString> failed = primaRegolaMancata(name, email, password);
  auth_->clearError();
  const auto s = AppLocalizationsScope::of(this);
  if (failed) {
    _formError = s->t(*failed);
    rebuild();
    co_return;
  }
  if (!_legalAccepted) co_return;
  _formError.reset();
  rebuild();
  const orv::AliveToken alive = alive_.token();
  const auto auth = auth_;
  EsitoIscrizione esito = EsitoIscrizione::fallita;
  try {
    esito = co_await auth->registerWithEmail(email, name, password);
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("sign-up failed"));
    co_return;
  }
  if (!alive.isAlive()) co_return;
  if (esito == EsitoIscrizione::entratoInQuelloCheCera) {
    orv::ui::mostraAvviso(this, s->t(QStringLiteral("iscrizione.gia_account_entrato")));
  } else if (esito == EsitoIscrizione::accountEsistente) {
    _vista = Vista::scelta;
    _passwordController->setText(QString());
    _formError = s->t(QStringLiteral("iscrizione.account_esiste"));
    buildView();
    auth_->clearError();
  }
}

QCoro::Task<> CanvasLoginScreen::_chiediCodice() {
  if (_codeDialogOpen || !alive_.isAlive()) co_return;
  _codeDialogOpen = true;
  const QString email =
      auth_->sessioneInAttesa ? auth_->sessioneInAttesa->email : _emailController->text().trimmed();
  const orv::AliveToken alive = alive_.token();
  const auto auth = auth_;
  const bool confirmed = co_await mostraCodiceConferma(this, auth, email, true);
  if (!alive.isAlive()) co_return;
  _codeDialogOpen = false;
  if (!confirmed) auth->annullaConfermaEmail();
}

QCoro::Task<bool> CanvasLoginScreen::_entraConImpronta(orv::Json reply) {
  const QString token = replyTextOf(reply, "token");
  const QString studioId = replyTextOf(reply, "studio_id");
  if (token.isEmpty() || studioId.isEmpty()) co_return false;
  const auto name = reply.find("studio_name");
  auth_->studioName = name != reply.end() && name->is_string()
                          ? std::optional<QString>(QString::fromStdString(name->get<std::string>()))
                          : std::nullopt;
  const QString email = replyTextOf(reply, "email");
  const auto auth = auth_;
  // Named, not made inside the co_await expression.
  const std::optional<QString> knownEmail = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
  auto signIn = auth->loginWithOAuthToken(knownEmail, studioId, token);
  co_return co_await std::move(signIn);
}

QCoro::Task<> CanvasLoginScreen::_launchAppleSignIn() {
  const orv::AliveToken alive = alive_.token();
  const std::optional<QString> error = co_await entraConApple(this, container_);
  if (error && alive.isAlive()) _showError(*error);
}

void CanvasLoginScreen::_showError(const QString& message) {
  if (alive_.isAlive()) orv::ui::mostraAvviso(this, message, orv::ui::AvvisoOpzioni::diErrore());
}

void CanvasLoginScreen::_showForgotPasswordFlow() {
  auto* dialog = new RecuperoPasswordDialog(
      _emailController->text().trimmed(), [this](QString email) { inviaRecupero(std::move(email)); }, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

QCoro::Task<> CanvasLoginScreen::inviaRecupero(QString email) {
  const orv::AliveToken alive = alive_.token();
  const auto auth = auth_;
  bool sent = false;
  try {
    sent = co_await auth->requestPasswordReset(email);
  } catch (...) {
    sent = false;  // the error box tells the failure
  }
  if (!alive.isAlive() || !sent) co_return;
  _emailController->setText(email);
  orv::ui::mostraAvviso(this, AppLocalizationsScope::of(this)->auth(QStringLiteral("forgot_password_sent")));
  auto reset = _showResetPasswordDialog(email);
  co_await std::move(reset);
}

QCoro::Task<> CanvasLoginScreen::_showResetPasswordDialog(QString email) {
  auto* dialog = new ReimpostaPasswordDialog(
      auth_, email,
      [this](QString password) {
        // The dialog is the screen's child: while it answers, the screen is there.
        _passwordController->setText(password);
        orv::ui::mostraAvviso(
            this, AppLocalizationsScope::of(this)->auth(QStringLiteral("reset_password_success")));
      },
      this);
  co_await attendiDialogo(dialog);
}

void CanvasLoginScreen::onAuthState(const CanvasAuthState& next) {
  const CanvasAuthState previous = std::exchange(shown_, next);
  rebuild();
  if (next.error == kNotVerified && previous.error != kNotVerified) _chiediCodice();
  if (next.isLoggedIn && !previous.isLoggedIn && onDone_) onDone_();
}

std::optional<QString> CanvasLoginScreen::errorText() const {
  if (_formError) return _formError;
  if (!shown_.error || *shown_.error == kNotVerified) return std::nullopt;
  return _localizeError(*AppLocalizationsScope::of(this), *shown_.error);
}

void CanvasLoginScreen::buildView() {
  if (view_) {
    centre_->removeWidget(view_);
    delete view_;
  }
  prima_ = nullptr;
  modulo_ = nullptr;
  QWidget* host = scroll_->widget();
  const auto flip = [this] {
    _obscurePassword = !_obscurePassword;
    rebuild();
  };
  if (_vista == Vista::crea) {
    modulo_ = new AccessoModuloEmail(_nameController, _emailController, _passwordController,
                                     {.onToggleObscure = flip,
                                      .onLegalChanged =
                                          [this](bool accepted) {
                                            _legalAccepted = accepted;
                                            rebuild();
                                          },
                                      .onBack = [this] { _apri(Vista::scelta); },
                                      .onCreate = [this] { _handleCrea(); },
                                      .onHaveAccount = [this] { _apri(Vista::scelta); }},
                                     host);
    view_ = modulo_;
  } else {
    prima_ = new AccessoPrimaSchermata(
        _emailController, _passwordController,
        {.onToggleObscure = flip,
         .onLogin = [this] { _handleLogin(); },
         .onForgotPassword = [this] { _showForgotPasswordFlow(); },
         .onApple = [this] { _launchAppleSignIn(); },
         .onGoogle = [this] { _launchGoogleSignIn(); },
         .onCreateAccount = [this] { _apri(Vista::crea); }},
        new AccountRicordatiDesign(
            container_, [this](orv::Json reply) { return _entraConImpronta(reply); },
            [this](const QString& message) { _showError(message); }),
        host);
    view_ = prima_;
  }
  centre_->addWidget(view_, 0, Qt::AlignHCenter | Qt::AlignTop);
  view_->show();  // the layout would only show it on the next turn of the event loop
  fitColumn();
  rebuild();
}

void CanvasLoginScreen::rebuild() {
  if (prima_) {
    prima_->aggiorna({.showApple = false,
                      .loading = shown_.isLoading,
                      .obscurePassword = _obscurePassword,
                      .error = errorText()});
  }
  if (modulo_) {
    modulo_->aggiorna({.loading = shown_.isLoading,
                       .obscurePassword = _obscurePassword,
                       .legalAccepted = _legalAccepted,
                       .error = errorText()});
  }
}

void CanvasLoginScreen::fitColumn() {
  if (!view_) return;
  const int available = std::max(0, scroll_->viewport()->width() - 2 * kSideMargin);
  view_->setFixedWidth(width() >= kWideFrom ? std::min(kWideColumn, available) : available);
  view_->setMinimumHeight(std::max(0, scroll_->viewport()->height() - kSideMargin));
}

bool CanvasLoginScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitColumn();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zr
