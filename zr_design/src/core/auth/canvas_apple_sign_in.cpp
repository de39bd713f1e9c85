#include "zr_design/src/core/auth/canvas_apple_sign_in.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/src/json/json.h"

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

}  // namespace zr
