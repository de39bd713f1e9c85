#pragma once

// The desktop half of the Google Drive sign-in: an HTTP server on 127.0.0.1 that the
// browser comes back to (the wait ends only at a return carrying the sign-in's own state;
// several connections are read at once, each within a short time of its own), the system browser opened on
// the authorisation page, and the refresh token kept in the secure key store. The editor reaches it through
// one hook (`gancio`) with a request and gets an answer back; it never sees the browser, the server or the
// store.

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/secure_store.h"

namespace orv::ui {

class CanvasDriveAuthorizer : public std::enable_shared_from_this<CanvasDriveAuthorizer> {
 public:
  static constexpr std::chrono::seconds attesaRitorno{120};
  // How long one connection to the loopback may take to send its request.
  static constexpr std::chrono::seconds attesaConnessione{10};

  explicit CanvasDriveAuthorizer(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

  // "zr_cloud_refresh_" + "drive".
  static QString refreshKey();
  // Never fails: a store that cannot write is logged.
  static QCoro::Task<> dimenticaTutto(SecureStore& store);
  // "http://127.0.0.1:<port>/".
  static QString driveRedirectLoopback(int port);

  // One step asked by the editor (a CanvasOAuthRichiesta as JSON), answered as a
  // CanvasOAuthEsito; a failure inside answers "errore_host".
  QCoro::Task<std::optional<Json>> gancio(Json request);
  // The hook over a shared authoriser, as the host configuration carries it.
  std::function<QCoro::Task<std::optional<Json>>(Json)> comeGancio();

  // A shorter wait for the browser (tests).
  void setAttesaPerTest(std::chrono::milliseconds wait) { attesa_ = wait; }
  void setAttesaConnessionePerTest(std::chrono::milliseconds wait) { limiteConnessione_ = wait; }

 private:
  QCoro::Task<CanvasOAuthEsito> _loopback(CanvasOAuthRichiesta request);
  QCoro::Task<void> _scriviSegreto(std::optional<QString> secret);
  QCoro::Task<std::optional<QString>> _leggiSegreto();

  std::shared_ptr<SecureStore> store_;
  std::chrono::milliseconds attesa_ = attesaRitorno;
  std::chrono::milliseconds limiteConnessione_ = attesaConnessione;
};

}  // namespace orv::ui
