#include "orv_canvas_ui/src/features/design/workspace/toolbar/side_color_button.h"

#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_faces.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"

namespace orv::ui {
namespace {

constexpr double kFace = 22;
// The dragged face is 36 px: its centre is where the puck goes.
constexpr int kDraggedFace = 36;
constexpr QPointF kDraggedFaceCentre(kDraggedFace / 2, kDraggedFace / 2);

}  // namespace

_SideColorButton::_SideColorButton(TimerService& timers, QString tooltip, QWidget* parent)
    : ToolbarButton(QString(), std::move(tooltip), parent), timers_(timers) {
  setFacePainter([this](QPainter& painter, const QRectF& box) {
    paintColorPuckFace(painter, box, kFace, QColor::fromRgba(in_.color), in_.hasPucks, 0);
  });
  setOnTap([this] { tapped(); });
  setDrag(&timers_, [this](QPoint faceTopLeft, double) {
    if (in_.onDrop) in_.onDrop(QPointF(faceTopLeft) + kDraggedFaceCentre, in_.color);
  });
  // The dragged face is always drawn raised.
  setDragFace(kDraggedFace, [this](QPainter& painter, const QRectF& box) {
    paintColorPuckFace(painter, box, kDraggedFace, QColor::fromRgba(in_.color), true, 0);
  });
}

void _SideColorButton::setInputs(Inputs inputs) {
  in_ = std::move(inputs);
  update();
}

void _SideColorButton::tapped() {
  if (!in_.hasPucks || !in_.onDoubleTap) {
    secondTap_.cancel();
    if (in_.onTap) in_.onTap();
    return;
  }
  if (secondTap_.isActive()) {
    secondTap_.cancel();
    in_.onDoubleTap();
    return;
  }
  secondTap_ = timers_.oneShot(kDoppioToccoMicros, [this] {
    if (in_.onTap) in_.onTap();
  });
}

}  // namespace orv::ui
