#include "orv_canvas_ui/src/features/design/workspace/craft_a4_frame_guide.h"

#include <QPainter>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

QColor atAlpha(QColor c, double alpha) {
  c.setAlphaF(float(alpha));
  return c;
}

}  // namespace

CraftA4FrameGuide::CraftA4FrameGuide(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
}

A4DashFramePainter CraftA4FrameGuide::framePainter() const {
  return {.dashColor = atAlpha(inputs_.colour, 0.55).rgba(),
          .bandColor = atAlpha(inputs_.colour, 0.2).rgba(),
          .widthMm = inputs_.widthMm.value_or(210),
          .heightMm = inputs_.heightMm.value_or(297)};
}

QString CraftA4FrameGuide::label() const {
  return S::current()->t(inputs_.labelKey.value_or(QStringLiteral("workspace.craft_a4_label")));
}

void CraftA4FrameGuide::paintEvent(QPaintEvent*) {
  const double dpr = devicePixelRatioF();
  QImage frame((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainterCanvas canvas(frame);
    canvas.scale(dpr, dpr);
    framePainter().paint(canvas, QSizeF(size()));
    canvas.flush();
  }
  frame.setDevicePixelRatio(dpr);
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), frame);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPointSizeF(11);
  font.setWeight(QFont::Bold);
  painter.setFont(font);
  const QString text = label();
  const QSizeF textSize = painter.fontMetrics().size(Qt::TextSingleLine, text);
  const QRectF pill(QPointF((width() - textSize.width()) / 2 - 8, 8), textSize + QSizeF(16, 6));
  painter.setPen(Qt::NoPen);
  painter.setBrush(atAlpha(inputs_.colour, 0.12));
  painter.drawRoundedRect(pill, 4, 4);
  painter.setPen(atAlpha(inputs_.colour, 0.95));
  painter.drawText(pill, Qt::AlignCenter, text);
}

}  // namespace orv::ui
