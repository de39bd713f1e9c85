#include "zr_design/src/core/auth/canvas_apple_sign_in.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

#include "platform/src/json.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"

namespace zr {
namespace {

const QString kNonceAlphabet =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
constexpr int kNonceLength = 48;

std::optional<QString> nonBlank(const std::optional<QString>& text) {
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  return text->trimmed();
}

// "full_name" with the names that are there, or none without any.
std::optional<orv::Json> _buildFullName(const std::optional<QString>& givenName,
                                        const std::optional<QString>& familyName) {
  const std::optional<QString> given = nonBlank(givenName);
  const std::optional<QString> family = nonBlank(familyName);
  if (!given && !family) return std::nullopt;
  orv::Json name = orv::Json::object();
  if (given) name["givenName"] = *given;
  if (family) name["familyName"] = *family;
  return name;
}

// The answer for the last outcome: none where the sign-in state tells the result itself.
std::optional<QString> testoDellEsito(CanvasAppleLoginOutcome outcome, const S& s) {
  switch (outcome) {
    case CanvasAppleLoginOutcome::success:
    case CanvasAppleLoginOutcome::failed:
      return std::nullopt;
    case CanvasAppleLoginOutcome::signupRequired:
      return s.t(QStringLiteral("iscrizione.non_creato"));
    case CanvasAppleLoginOutcome::createRequired:
      return s.auth(QStringLiteral("apple_sign_in_create_required"));
    case CanvasAppleLoginOutcome::conflict:
      return s.auth(QStringLiteral("apple_sign_in_conflict"));
  }
  return std::nullopt;
}

}  // namespace

QString generateAppleNonce() {
  QString nonce;
  nonce.reserve(kNonceLength);
  for (int i = 0; i < kNonceLength; ++i)
    nonce.append(kNonceAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kNonceAlphabet.size())))));
  return nonce;
}

QByteArray appleNonceSha256Bytes(const QString& text) {
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

QString appleNonceSha256Hex(const QString& text) {
  return QString::fromLatin1(appleNonceSha256Bytes(text).toHex());
}

orv::Json buildAppleAuthPayload(const QString& identityToken, const QString& rawNonce,
                                const std::optional<QString>& givenName,
                                const std::optional<QString>& familyName, bool privacyAccepted,
                                bool termsAccepted) {
  orv::Json payload = orv::Json::object();
  payload["identity_token"] = identityToken;
  payload["nonce"] = rawNonce;
  payload["app"] = "zrdesign";
  payload["privacy_accepted"] = privacyAccepted;
  payload["terms_accepted"] = termsAccepted;
  if (std::optional<orv::Json> name = _buildFullName(givenName, familyName)) payload["full_name"] = *name;
  return payload;
}

orv::Json CanvasAppleSignInResult::toPayload(bool privacyAccepted, bool termsAccepted) const {
  return buildAppleAuthPayload(identityToken, rawNonce, givenName, familyName, privacyAccepted,
                               termsAccepted);
}

QCoro::Task<CanvasAppleSignInResult> CanvasAppleSignIn::authenticate() const {
  // The nonce is made as the flow wants even though no service takes it here.
  (void)appleNonceSha256Hex(generateAppleNonce());
  throw std::runtime_error("apple_sign_in_not_supported");
  co_return CanvasAppleSignInResult{};
}

const orv::Provider<AppleAccesso> appleAccessoProvider([](orv::ProviderRef&) -> AppleAccesso {
  return [] {
    static const CanvasAppleSignIn signIn;
    return signIn.authenticate();
  };
});

QCoro::Task<std::optional<QString>> entraConApple(QWidget* context, orv::ProviderContainer& container) {
  const QPointer<QWidget> mounted = context;
  const std::shared_ptr<const S> s = AppLocalizationsScope::of(context);
  const std::shared_ptr<CanvasAuthNotifier> auth = container.notifier(canvasAuthProvider);
  const AppleAccesso accesso = container.read(appleAccessoProvider);
  try {
    const CanvasAppleSignInResult result = co_await accesso();
    if (!mounted) co_return std::nullopt;
    CanvasAppleLoginOutcome outcome = co_await auth->loginWithApple(result.toPayload(false, false));
    if (!mounted) co_return std::nullopt;
    if (outcome == CanvasAppleLoginOutcome::signupRequired) {
      const std::optional<bool> consent =
          co_await mostraUltimoPasso(mounted, result.email.value_or(QString()));
      if (consent != true || !mounted) co_return std::nullopt;
      outcome = co_await auth->loginWithApple(result.toPayload(true, true));
      if (!mounted) co_return std::nullopt;
    }
    co_return testoDellEsito(outcome, *s);
  } catch (const CanvasAppleSignInCancelled&) {
    // The artist closed the sign-in: there is nothing to tell.
    co_return std::nullopt;
  } catch (const std::exception&) {
    if (!mounted) co_return std::nullopt;
    co_return s->auth(QStringLiteral("apple_sign_in_error"));
  }
}

}  // namespace zr
