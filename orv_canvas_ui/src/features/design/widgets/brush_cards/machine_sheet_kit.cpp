#include "orv_canvas_ui/src/features/design/widgets/brush_cards/machine_sheet_kit.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orv::ui::machine_sheet {

QLabel* label(const QString& text, double size, QFont::Weight weight, const QColor& colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont font = l->font();
  font.setPixelSize(std::max(1, int(std::round(size))));
  font.setWeight(weight);
  l->setFont(font);
  QPalette palette = l->palette();
  palette.setColor(QPalette::WindowText, colour);
  l->setPalette(palette);
  return l;
}

ScoreBar::ScoreBar(double fraction, QColor track, QColor fill, QWidget* parent)
    : QWidget(parent),
      fraction_(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0)),
      track_(std::move(track)),
      fill_(std::move(fill)) {
  setObjectName(QStringLiteral("machine-score-bar"));
  setFixedHeight(8);
  setMinimumWidth(40);
}

void ScoreBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(track_);
  p.drawRoundedRect(QRectF(rect()), 4, 4);
  if (fraction_ <= 0) return;
  p.setBrush(fill_);
  p.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), 4, 4);
}

GradeBox::GradeBox(const QString& grade, QColor colour, int side, double letterSize, QWidget* parent)
    : QWidget(parent), colour_(std::move(colour)) {
  setObjectName(QStringLiteral("machine-grade"));
  setFixedSize(side, side);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  QLabel* letter = label(grade, letterSize, QFont::Black, colour_, this);
  letter->setObjectName(QStringLiteral("machine-grade-letter"));
  letter->setAlignment(Qt::AlignCenter);
  column->addWidget(letter);
}

void GradeBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour_, 2.5));
  QColor tint = colour_;
  tint.setAlphaF(0.12);
  p.setBrush(tint);
  p.drawRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 12, 12);
}

TintedBox::TintedBox(QColor fill, QWidget* parent, QColor border)
    : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)) {}

void TintedBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
  p.setBrush(fill_);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui::machine_sheet
