#pragma once

// The Google Drive sign-in of an installed application, editor side: the authorisation
// request (PKCE S256, a random state, no client secret), the check of what the browser
// brought back, the token replies, and the one access token held in memory and renewed
// from the stored refresh token, one renewal shared by every caller. Google's hosts come
// from the host configuration, so runs and tests can point them at local fakes.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/storage/drive_hosts.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

enum class CanvasOAuthPasso { autorizzazione, letturaSegreto, conservazioneSegreto };
QString canvasOAuthPassoName(CanvasOAuthPasso passo);

// What the editor asks of the host's authoriser hook.
struct CanvasOAuthRichiesta {
  CanvasOAuthPasso passo = CanvasOAuthPasso::autorizzazione;
  QString provider = QStringLiteral("drive");
  std::optional<QUrl> url{};
  std::optional<QString> segreto{};

  Json toJson() const;
  static std::optional<CanvasOAuthRichiesta> fromJson(const Json& map);
  // The url with "redirect_uri" set (after the other parameters, or in place of one);
  // throws std::logic_error without a url.
  QUrl urlCon(const QString& redirect) const;
};

// What the host answers.
struct CanvasOAuthEsito {
  std::optional<QString> ritorno{};
  std::optional<QString> segreto{};
  QString redirect{};
  std::optional<QString> errore{};

  Json toJson() const;
  static CanvasOAuthEsito fromJson(const Json& map);
};

struct DrivePkce {
  QString verificatore;
  QString codiceSfida;

  // 32 secure random bytes, base64url without padding (43 characters), and its challenge.
  static DrivePkce genera();
  // base64url(SHA-256(verifier)) without padding.
  static QString sfida(const QString& verificatore);
  static QString senzaPadding(QString text);
};

struct DriveRitorno {
  std::optional<QString> code{};
  std::optional<QString> error{};
  bool accettato() const { return code && !code->isEmpty(); }
};

struct DriveToken {
  QString accesso{};
  std::int64_t scade = 0;  // microseconds, UTC
  std::optional<QString> rinnovo{};

  // "expires_in" as a number or its text; below 1 (or unreadable) counts as 3600 s.
  static DriveToken daJson(const Json& map, std::int64_t nowMicros);
  // Renewed once now + 120 s is not before the expiry.
  bool scadutoA(std::int64_t nowMicros) const;
  // Never shows a token.
  QString text() const;
};

enum class DriveEsitoRinnovo { rinnovata, transitorio, riautorizzare };

struct DriveRinnovo {
  DriveEsitoRinnovo esito = DriveEsitoRinnovo::transitorio;
  std::optional<DriveToken> token{};
};

using DriveForm = std::vector<std::pair<QString, QString>>;

class DriveOAuth {
 public:
  DriveOAuth() = delete;

  static QUrl urlAutorizzazione(const DriveHosts& hosts, const QString& clientId, const QString& challenge,
                                const QString& state);
  static QString statoNuovo();
  static DriveForm corpoScambio(const QString& clientId, const QString& verifier, const QString& code,
                                const QString& redirect);
  static DriveForm corpoRinnovo(const QString& clientId, const QString& refreshToken);
  // First match: "no_return", "redirect_mismatch", "parametri_doppi", "state_mismatch",
  // the returned error, "no_code", else the code.
  static DriveRitorno leggiRitorno(const std::optional<QString>& returned, const QString& redirect,
                                   const QString& expectedState);
};

// The access token of one Drive provider: in memory only, renewed by one shared renewal.
// Resetting bumps the generation, so a renewal or sign-in started before cannot install.
class DriveCredenziale : public std::enable_shared_from_this<DriveCredenziale> {
 public:
  using Rinnova = std::function<QCoro::Task<std::optional<DriveToken>>()>;
  using Orologio = std::function<std::int64_t()>;

  DriveCredenziale(Rinnova rinnova, Orologio orologio)
      : rinnova_(std::move(rinnova)), orologio_(std::move(orologio)) {}

  QCoro::Task<std::optional<QString>> tokenValido();
  bool installaSe(int generation, DriveToken token);
  void azzera();

  int epoca() const { return epoca_; }
  const std::optional<DriveToken>& token() const { return token_; }
  std::int64_t adesso() const { return orologio_(); }

 private:
  QCoro::Task<std::optional<QString>> _rinnova(int generation);

  Rinnova rinnova_;
  Orologio orologio_;
  std::optional<DriveToken> token_;
  std::optional<QFuture<std::optional<QString>>> inCorso_;
  std::uint64_t serieInCorso_ = 0;
  std::uint64_t serie_ = 0;
  int epoca_ = 0;
};

}  // namespace orv::ui
