#pragma once

// The one Google sign-in attempt in progress: its random app nonce and the state the
// account service bound to it. A returning link is accepted once, within 300 s of the
// binding, and only with the bound state; a refused link leaves the attempt as it was.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/src/base/timer_service.h"
#include "platform/src/json/json_fwd.h"

namespace zr {

struct GoogleOAuthCallbackAccettato {
  QString code;
  QString nonce;
};

class GoogleOAuthPendingLogin {
 public:
  static constexpr std::int64_t kWindowMicros = 300'000'000;
  // Bytes from a cryptographically secure source.
  using RandomBytes = std::function<QByteArray(int count)>;

  // The system's secure source and clock when none are given.
  explicit GoogleOAuthPendingLogin(RandomBytes random = {}, const orv::Clock* clock = nullptr);

  // A new attempt: 32 random bytes as 64 lowercase hex digits. Forgets any earlier one.
  QString avvia();
  // Throws std::logic_error without an attempt.
  void confermaAvvio(const QString& state);
  // The map holds "code", "state" and maybe "dash_token", as the link parser gives them.
  std::optional<GoogleOAuthCallbackAccettato> accetta(const orv::Json& callback);
  void annulla();

  std::optional<QString> ultimoScarto;

 private:
  std::int64_t now() const;

  RandomBytes _random;
  const orv::Clock* clock_;
  std::optional<QString> _nonce;
  std::optional<QString> _state;
  std::optional<std::int64_t> _avviatoAt;
  bool _consumato = false;
};

// Scheme "zrdesign" and host "oauth-callback", or any host and the path "/oauth-callback".
bool isCanvasGoogleOAuthCallbackUri(const QUrl& link);
// {"code", "state"} trimmed, both non-empty, from a callback link without a "dash_token".
std::optional<orv::Json> parseCanvasGoogleOAuthCallback(const QUrl& link);

}  // namespace zr
