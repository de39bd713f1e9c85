#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

const QColor kTesto(0x0D, 0x11, 0x17);

}  // namespace

ManichinoToolbarDivider::ManichinoToolbarDivider(QWidget* parent) : QWidget(parent) {
  setFixedSize(kManichinoToolbarButton, 1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ManichinoToolbarDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor line = kTesto;
  line.setAlphaF(0.12f);
  painter.setPen(QPen(line, 0.5));
  painter.drawLine(QPointF(6, 0.5), QPointF(width() - 6, 0.5));
}

ManichinoToolbarGrip::ManichinoToolbarGrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-toolbar-grip"));
  setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
}

void ManichinoToolbarGrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor ink = kTesto;
  ink.setAlphaF(0.45f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  // Two rows of three dots in the 18 px square 11 px from the top.
  const QRectF icon((width() - 18) / 2.0, 11, 18, 18);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col)
      painter.drawEllipse(QPointF(icon.left() + 3 + col * 6, icon.top() + 6 + row * 6), 1.5, 1.5);
  }
}

ManichinoToolbarFrame::ManichinoToolbarFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-toolbar-frame"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column_->setSizeConstraint(QLayout::SetFixedSize);
}

void ManichinoToolbarFrame::addEntry(QWidget* entry) {
  if (entries_ > 0) column_->addWidget(new ManichinoToolbarDivider(this));
  column_->addWidget(entry);
  ++entries_;
}

void ManichinoToolbarFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xF5));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
