#pragma once

// The back end's claim routes: moving ("claiming") a device's cloud library into the
// signed-in principal, and asking into which principal a library was claimed. A library
// may be claimed more than once; the chain follows at most 8 hops, the local seals first.
// A principal named by the server is taken only when it is a valid principal of a known
// kind: it becomes a folder name.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CanvasApi;
struct CanvasApiRawResponse;

struct CanvasClaimSorgente {
  QString fromDeviceToken;
  Json corpo() const;
};

struct CanvasClaimEsito {
  QString principalFrom;
  QString principalTo;
  int progetti = 0;
  int rinomine = 0;
  int giri = 0;
  QString text() const;
  bool operator==(const CanvasClaimEsito&) const = default;
};

struct CanvasClaimRinomina {
  QString from;
  QString to;
  QString text() const;
};

struct CanvasClaimSondaEsito {
  QString subject;
  bool claimed = false;
  std::optional<QString> principal;
  std::optional<QString> state;
  QString text() const;
};

class CanvasClaimException : public std::runtime_error {
 public:
  CanvasClaimException(QString codice, int status, std::optional<int> retryAfterMs = std::nullopt,
                       std::optional<QString> claimedInto = std::nullopt,
                       std::optional<QString> dettaglio = std::nullopt);

  QString codice;
  int status;
  std::optional<int> retryAfterMs;
  std::optional<QString> claimedInto;
  std::optional<QString> dettaglio;

  bool riprovabile() const;
  bool chiedeVerificaEmail() const { return codice == QLatin1String("email_not_verified"); }
  QString text() const;
};

// The principal in the text when it is valid for one of the kinds, else none (logged).
std::optional<QString> principalValido(const QString& text, const char* field);

class CanvasClaimClient {
 public:
  explicit CanvasClaimClient(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}
  QCoro::Task<CanvasClaimEsito> avvia(CanvasClaimSorgente sorgente);
  static CanvasClaimException _erroreDa(const CanvasApiRawResponse& answer);
  static std::optional<QString> destinazioneDa(const Json& object);
  static QString _nomeDiRipiego(int status);

 private:
  std::shared_ptr<CanvasApi> api_;
};

class CanvasClaimSonda {
 public:
  explicit CanvasClaimSonda(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}
  QCoro::Task<CanvasClaimSondaEsito> di(QString principal, QString proofToken);
  QCoro::Task<CanvasClaimSondaEsito> io();

 private:
  std::shared_ptr<CanvasApi> api_;
};

class CanvasClaimCatena {
 public:
  CanvasClaimCatena() = delete;
  // One hop: the principal reached from this one, or none.
  using Passo = std::function<QCoro::Task<std::optional<QString>>(QString principal)>;
  // A proof token for a principal, or none.
  using GancioProva = std::function<QCoro::Task<std::optional<QString>>(QString principal)>;

  static QCoro::Task<QString> insegui(QString start, Passo step);
  static Passo inFila(std::vector<Passo> probes);
  static QCoro::Task<std::optional<QString>> sondaLocale(QString principal);
  static QCoro::Task<std::optional<QString>> sondaServer(std::shared_ptr<CanvasApi> api, GancioProva proof,
                                                         QString principal);
  // The local seal probe, then the server's with this client and proof hook.
  static Passo standard(std::shared_ptr<CanvasApi> api, GancioProva proof);
  static QString _nsDi(QString principal);
  static QString _principalDi(QString ns);
};

}  // namespace orv::ui
