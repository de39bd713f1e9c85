#include "zr_design/src/core/legal/riga_legale_accesso.h"

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/legal/canvas_legal_consent.h"
#include "zr_design/src/core/legal/documento_legale.h"

namespace zr {

RigaLegaleAccesso::RigaLegaleAccesso(QWidget* parent) : QLabel(parent) {
  const auto s = AppLocalizationsScope::of(parent);
  const QString link = orv::ui::OrvColors::orvTextSecondary(parent).name();
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  setText(s->t(QStringLiteral("iscrizione.legale_prima")).toHtmlEscaped() +
          linkLegale(QStringLiteral("termini"), s->t(QStringLiteral("iscrizione.legale_termini")), link) +
          s->t(QStringLiteral("iscrizione.legale_e")).toHtmlEscaped() +
          linkLegale(QStringLiteral("privacy"), s->t(QStringLiteral("iscrizione.legale_privacy")), link) +
          s->t(QStringLiteral("iscrizione.legale_dopo")).toHtmlEscaped());
  connect(this, &QLabel::linkActivated, this, [this](const QString& anchor) {
    apriDocumentoLegale(
        this, anchor == QLatin1String("privacy") ? DocumentoLegale::privacy : DocumentoLegale::termini);
  });
}

}  // namespace zr
