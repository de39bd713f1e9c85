#pragma once

// Finds the principal of the credential the back-end client holds through the identity
// route, and sorts every failure into one CanvasPrincipalFailure.

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/canvas_principal.h"
#include "orv_canvas_ui/src/storage/canvas_principal_failure.h"

namespace orv::ui {

class CanvasApi;

class CanvasPrincipalResolver {
 public:
  explicit CanvasPrincipalResolver(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}

  // Fails only with CanvasPrincipalException.
  QCoro::Task<CanvasPrincipal> resolve();

  // The classification of a failure of the identity request.
  static CanvasPrincipalException classify(std::exception_ptr failure);
  static CanvasPrincipalException _daStato(int status, const std::optional<QString>& errorText,
                                           const std::optional<QString>& detail);
  static CanvasPrincipalException _daTesto(const QString& text);
  static std::optional<CanvasPrincipalFailure> _daCodiceServer(const QString& text);

 private:
  std::shared_ptr<CanvasApi> api_;
};

}  // namespace orv::ui
