#include "orv_canvas_ui/src/features/design/widgets/colour_cards/codice_colore_campo.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include "orv_design_core/src/colore/tavolozze.h"

namespace orv::ui {

CodiceColoreCampo::CodiceColoreCampo(quint32 value, std::function<void(quint32)> onChanged, QWidget* parent)
    : QLineEdit(parent), value_(value), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("tavolozza_codice"));
  setFixedHeight(34);
  QFont font = this->font();
  font.setPixelSize(13);
  setFont(font);
  setText(codiceColore(value_));
  swatch_ = addAction(QIcon(), QLineEdit::LeadingPosition);
  paintSwatch();
  connect(this, &QLineEdit::returnPressed, this, &CodiceColoreCampo::submit);
}

void CodiceColoreCampo::setValue(quint32 value) {
  if (value == value_) return;
  value_ = value;
  const QString code = codiceColore(value_);
  if (text().toUpper() != code) setText(code);
  paintSwatch();
}

void CodiceColoreCampo::submit() {
  const std::optional<quint32> colour = coloreDaCodice(text());
  if (colour && onChanged_) onChanged_(*colour);
}

void CodiceColoreCampo::paintSwatch() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 0, 0, 60));
  p.setBrush(QColor::fromRgba(value_ | 0xFF000000u));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.end();
  swatch_->setIcon(QIcon(pixmap));
}

}  // namespace orv::ui
