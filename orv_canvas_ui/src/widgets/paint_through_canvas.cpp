#include "orv_canvas_ui/src/widgets/paint_through_canvas.h"

#include <QImage>
#include <QPainter>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

void paintThroughCanvas(QWidget& widget, const std::function<void(Canvas&)>& paint) {
  const double dpr = widget.devicePixelRatioF();
  QImage frame((QSizeF(widget.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainterCanvas canvas(frame);
    canvas.scale(dpr, dpr);
    paint(canvas);
    canvas.flush();
  }
  frame.setDevicePixelRatio(dpr);
  QPainter(&widget).drawImage(QPointF(0, 0), frame);
}

}  // namespace orv::ui
