#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_tip_calibration_overlay.h"

#include <QPainter>

namespace orv::ui {
namespace {

constexpr double kTargetRadius = 18;
constexpr double kArm = 28;
constexpr quint32 kTargetInk = 0xFF56C8E8u;

}  // namespace

DesignTipCalibrationOverlay::DesignTipCalibrationOverlay(bool enabled, QWidget* parent)
    : QWidget(parent), enabled_(enabled) {
  setObjectName(kObjectName);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void DesignTipCalibrationOverlay::paintEvent(QPaintEvent*) {
  if (!enabled_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(kTargetInk), 1.5));
  p.setBrush(Qt::NoBrush);
  const QPointF c = QRectF(rect()).center();
  p.drawEllipse(c, kTargetRadius, kTargetRadius);
  p.drawLine(c - QPointF(kArm, 0), c + QPointF(kArm, 0));
  p.drawLine(c - QPointF(0, kArm), c + QPointF(0, kArm));
}

}  // namespace orv::ui
