#pragma once

// Finds the principal of the credential the back-end client holds: from a one-entry cache
// keyed by the credential's fingerprint, else through the identity route, sorting every
// failure into one CanvasPrincipalFailure. Offline, the cached principal of the same
// credential still answers; a rejected credential clears its own entry.

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/canvas_principal.h"
#include "orv_canvas_ui/src/storage/canvas_principal_failure.h"
#include "platform/src/base/status.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CanvasApi;

class CanvasPrincipalResolver {
 public:
  // The plain preference holding {"fp", "principal"} of the last credential resolved.
  static constexpr const char* kCacheKey = "orv_canvas_principal_v1";

  // Without `cache` every run asks the back end; without `api` there is no credential.
  explicit CanvasPrincipalResolver(std::shared_ptr<CanvasApi> api,
                                   std::shared_ptr<Preferences> cache = nullptr)
      : api_(std::move(api)), cache_(std::move(cache)) {}

  // Fails only with CanvasPrincipalException.
  QCoro::Task<CanvasPrincipal> resolve();

  // The classification of a failure of the identity request.
  static CanvasPrincipalException classify(std::exception_ptr failure);
  static CanvasPrincipalException _daStato(int status, const std::optional<QString>& errorText,
                                           const std::optional<QString>& detail);
  static CanvasPrincipalException _daTesto(const QString& text);
  static std::optional<CanvasPrincipalFailure> _daCodiceServer(const QString& text);

  // The first 16 lower-case hexadecimal digits of the SHA-256 of the credential's UTF-8.
  static QString impronta(const QString& credential);
  // The cached principal when the entry is this fingerprint's and still validates.
  static std::optional<CanvasPrincipal> leggiCache(const Preferences& store, const QString& fp);
  static Status scriviCache(Preferences& store, const QString& fp, const CanvasPrincipal& principal);
  // Removes the entry when it is this fingerprint's or unreadable; another one stays.
  static void dimenticaCache(Preferences& store, const QString& fp);

 private:
  std::optional<CanvasPrincipal> cached(const QString& fp) const;

  std::shared_ptr<CanvasApi> api_;
  std::shared_ptr<Preferences> cache_;
};

}  // namespace orv::ui
