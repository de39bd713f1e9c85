#pragma once

// Sign in with Apple: the platform's Apple authorisation bound to the hash of a fresh
// nonce, then the account service with the nonce itself, and a second request with the
// consent flags once the user accepted the final step. No platform of this studio offers
// the Apple service, so the default authorisation refuses as not supported.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace zr {

struct CanvasAppleSignInResult {
  QString identityToken;
  QString rawNonce;
  std::optional<QString> givenName, familyName, email;

  orv::Json toPayload(bool privacyAccepted, bool termsAccepted) const;
};

// The user cancelled the Apple dialog.
struct CanvasAppleSignInCancelled : std::runtime_error {
  CanvasAppleSignInCancelled() : std::runtime_error("apple_sign_in_cancelled") {}
};
// The Apple service answered without an identity token.
struct CanvasAppleSignInMissingToken : std::runtime_error {
  CanvasAppleSignInMissingToken() : std::runtime_error("apple_sign_in_missing_token") {}
};

// 48 characters drawn uniformly from the 66 unreserved characters of RFC 3986.
QString generateAppleNonce();
QByteArray appleNonceSha256Bytes(const QString& text);
QString appleNonceSha256Hex(const QString& text);
orv::Json buildAppleAuthPayload(const QString& identityToken, const QString& rawNonce,
                                const std::optional<QString>& givenName,
                                const std::optional<QString>& familyName, bool privacyAccepted,
                                bool termsAccepted);

class CanvasAppleSignIn {
 public:
  // Fails with "not supported" here: the platform has no Apple service.
  QCoro::Task<CanvasAppleSignInResult> authenticate() const;
};

using AppleAccesso = std::function<QCoro::Task<CanvasAppleSignInResult>()>;
// The one place the Apple authorisation can be replaced (tests).
extern const orv::Provider<AppleAccesso> appleAccessoProvider;

}  // namespace zr
