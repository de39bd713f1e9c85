#pragma once

// Where the storage start-up stands: to resolve, in progress, ready with the library's
// owner, or failed with the reason the gates turn into a message, a retry or a sign-in.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/storage/canvas_principal_failure.h"
#include "orv_canvas_ui/src/storage/canvas_tenancy.h"

namespace orv::ui {

enum class CanvasStorageStage { daRisolvere, inCorso, pronto, errore };

struct CanvasStorageState {
  CanvasStorageStage stage = CanvasStorageStage::daRisolvere;
  std::optional<CanvasTenancy> tenancy;           // only when pronto
  std::optional<CanvasPrincipalFailure> failure;  // only when errore
  std::optional<QString> detail;                  // only when errore

  static CanvasStorageState ready(CanvasTenancy tenancy);
  static CanvasStorageState failed(const CanvasPrincipalException& error);

  // "tenancy.offline", "tenancy.session_expired", "tenancy.moved", "tenancy.unresolved" or
  // "tenancy.unknown".
  QString chiaveMessaggio() const;
  bool riprovabile() const;
  bool richiedeLogin() const;

  bool operator==(const CanvasStorageState&) const = default;
};

}  // namespace orv::ui
