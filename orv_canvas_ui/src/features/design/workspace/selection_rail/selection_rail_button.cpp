#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv::ui {
namespace {

constexpr QRgb kLitFill = 0xFF0A84FF;
constexpr QRgb kEnabledInk = 0xFF0D1117;
constexpr QRgb kDisabledInk = 0xFF5A6678;

}  // namespace

SelectionRailButton::SelectionRailButton(QString glyph, bool letter, QString label, Haptics& haptics,
                                         QWidget* parent)
    : QWidget(parent),
      glyph_(std::move(glyph)),
      letter_(letter),
      label_(std::move(label)),
      haptics_(haptics) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_TranslucentBackground);
}

void SelectionRailButton::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  update();
}

void SelectionRailButton::setLit(bool lit) {
  if (lit_ == lit) return;
  lit_ = lit;
  update();
}

void SelectionRailButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = lit_ ? QColor(Qt::white) : QColor::fromRgba(enabled() ? kEnabledInk : kDisabledInk);
  const QRectF circle((kWidth - 40) / 2.0, 8, 40, 40);
  if (lit_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kLitFill));
    painter.drawEllipse(circle);
  }
  QFont glyphFont = font();
  glyphFont.setPixelSize(letter_ ? 25 : 26);
  if (letter_) glyphFont.setWeight(QFont::ExtraBold);
  painter.setFont(glyphFont);
  painter.setPen(ink);
  painter.drawText(circle, Qt::AlignCenter, glyph_);
  QFont labelFont = font();
  labelFont.setPixelSize(10);
  labelFont.setWeight(QFont::Bold);
  painter.setFont(labelFont);
  painter.setPen(lit_ ? QColor::fromRgba(kLitFill) : ink);
  const QRectF labelBox(2, circle.bottom() + 4, kWidth - 4, kHeight - circle.bottom() - 4);
  painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, label_);
}

void SelectionRailButton::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton && enabled();
  event->accept();
}

void SelectionRailButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (!tap || !onTap_) return;
  haptics_.impact(HapticImpact::light);
  // The action may rebuild the rail and take this button with it.
  const auto onTap = onTap_;
  onTap();
}

}  // namespace orv::ui
