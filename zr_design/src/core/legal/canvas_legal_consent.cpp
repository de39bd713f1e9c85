#include "zr_design/src/core/legal/canvas_legal_consent.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/legal/documento_legale.h"

namespace zr {

QString linkLegale(const QString& anchor, const QString& text, const QString& color) {
  return QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>").arg(anchor, color, text.toHtmlEscaped());
}

CanvasLegalConsent::CanvasLegalConsent(bool accepted, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), accepted_(accepted), onChanged_(std::move(onChanged)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  box_ = new QCheckBox(this);
  box_->setObjectName(QStringLiteral("legal-consent-checkbox"));
  box_->setChecked(accepted);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::RichText);
  text_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  const auto s = AppLocalizationsScope::of(parent);
  const QString link = orv::ui::OrvColors::orvTextPrimary(parent).name();
  text_->setText(
      s->t(QStringLiteral("iscrizione.consenso_prima")).toHtmlEscaped() +
      linkLegale(QStringLiteral("privacy"), s->t(QStringLiteral("iscrizione.legale_privacy")), link) +
      s->t(QStringLiteral("iscrizione.consenso_e")).toHtmlEscaped() +
      linkLegale(QStringLiteral("termini"), s->t(QStringLiteral("iscrizione.legale_termini")), link) +
      s->t(QStringLiteral("iscrizione.consenso_dopo")).toHtmlEscaped());
  row->addWidget(box_);
  row->addWidget(text_, 1);
  connect(box_, &QCheckBox::clicked, this, [this](bool checked) {
    box_->setChecked(accepted_);  // the owner decides through setAccepted
    if (onChanged_) onChanged_(checked);
  });
  connect(text_, &QLabel::linkActivated, this, [this](const QString& anchor) {
    apriDocumentoLegale(
        this, anchor == QLatin1String("privacy") ? DocumentoLegale::privacy : DocumentoLegale::termini);
  });
  text_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void CanvasLegalConsent::setAccepted(bool accepted) {
  accepted_ = accepted;
  box_->setChecked(accepted);
}

void CanvasLegalConsent::mouseReleaseEvent(QMouseEvent* event) {
  // A tap on the sentence outside its links toggles the consent.
  if (event->button() == Qt::LeftButton && onChanged_) onChanged_(!accepted_);
  QWidget::mouseReleaseEvent(event);
}

}  // namespace zr
