#include "orv_canvas_ui/src/features/design/workspace/unified_componi_side_panel.h"

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

QString testoErroreCompose(const std::optional<QString>& kind, const std::optional<QString>& errore) {
  const auto strings = S::current();
  if (kind == QStringLiteral("input")) return strings->t(QStringLiteral("design.componi_err_input"));
  if (kind == QStringLiteral("provider")) return strings->t(QStringLiteral("design.componi_err_provider"));
  if (kind == QStringLiteral("internal")) return strings->t(QStringLiteral("design.componi_err_internal"));
  return strings->t(QStringLiteral("design.componi_err_generic"),
                    {{QStringLiteral("code"), errore && !errore->isEmpty() ? *errore : QStringLiteral("—")}});
}

}  // namespace orv::ui
