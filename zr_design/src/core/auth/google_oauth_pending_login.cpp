#include "zr_design/src/core/auth/google_oauth_pending_login.h"

#include <QRandomGenerator>
#include <QUrlQuery>
#include <stdexcept>

#include "platform/src/json/json.h"

namespace zr {
namespace {

QByteArray systemRandomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  return bytes;
}

QString trimmedText(const orv::Json& map, const char* key) {
  if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return {};
  return QString::fromStdString(map[key].get<std::string>()).trimmed();
}

}  // namespace

GoogleOAuthPendingLogin::GoogleOAuthPendingLogin(RandomBytes random, const orv::Clock* clock)
    : _random(random ? std::move(random) : RandomBytes(systemRandomBytes)), clock_(clock) {}

std::int64_t GoogleOAuthPendingLogin::now() const {
  static const orv::SystemClock system;
  return (clock_ ? *clock_ : static_cast<const orv::Clock&>(system)).nowMicros();
}

QString GoogleOAuthPendingLogin::avvia() {
  _nonce = QString::fromLatin1(_random(32).toHex());
  _state.reset();
  _avviatoAt = now();
  _consumato = false;
  ultimoScarto.reset();
  return *_nonce;
}

void GoogleOAuthPendingLogin::confermaAvvio(const QString& state) {
  if (!_nonce) throw std::logic_error("confermaAvvio() senza avvia(): nessun nonce da legare");
  _state = state.trimmed();
  _avviatoAt = now();
}

std::optional<GoogleOAuthCallbackAccettato> GoogleOAuthPendingLogin::accetta(const orv::Json& callback) {
  const QString code = trimmedText(callback, "code");
  const QString state = trimmedText(callback, "state");
  const char* reason = nullptr;
  if (!trimmedText(callback, "dash_token").isEmpty()) {
    reason = "oauth_callback_legacy_token";
  } else if (code.isEmpty()) {
    reason = "oauth_callback_missing_code";
  } else if (state.isEmpty()) {
    reason = "oauth_callback_missing_state";
  } else if (!_state || !_nonce) {
    reason = "oauth_callback_unsolicited";
  } else if (_consumato) {
    reason = "oauth_callback_already_consumed";
  } else if (!_avviatoAt || now() - *_avviatoAt > kWindowMicros) {
    reason = "oauth_callback_expired";
  } else if (state != *_state) {
    reason = "oauth_callback_state_mismatch";
  }
  if (reason) {
    ultimoScarto = QString::fromLatin1(reason);
    return std::nullopt;
  }
  _consumato = true;
  ultimoScarto.reset();
  return GoogleOAuthCallbackAccettato{code, *_nonce};
}

void GoogleOAuthPendingLogin::annulla() {
  _nonce.reset();
  _state.reset();
  _avviatoAt.reset();
  _consumato = false;
}

bool isCanvasGoogleOAuthCallbackUri(const QUrl& link) {
  return link.scheme() == QLatin1String("zrdesign") &&
         (link.host() == QLatin1String("oauth-callback") || link.path() == QLatin1String("/oauth-callback"));
}

std::optional<orv::Json> parseCanvasGoogleOAuthCallback(const QUrl& link) {
  if (!isCanvasGoogleOAuthCallbackUri(link)) return std::nullopt;
  const QUrlQuery query(link);
  auto value = [&](const char* key) {
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).trimmed();
  };
  if (!value("dash_token").isEmpty()) return std::nullopt;
  const QString code = value("code");
  const QString state = value("state");
  if (code.isEmpty() || state.isEmpty()) return std::nullopt;
  orv::Json parsed = orv::Json::object();
  parsed["code"] = code.toStdString();
  parsed["state"] = state.toStdString();
  return parsed;
}

}  // namespace zr
