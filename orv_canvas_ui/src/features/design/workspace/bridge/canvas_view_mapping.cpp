#include "orv_canvas_ui/src/features/design/workspace/bridge/canvas_view_mapping.h"

#include <QTransform>
#include <QWidget>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

QWidget* shownBox(const DesignScreenBridge& bridge) {
  QWidget* box = bridge.canvasKey ? bridge.canvasKey->widget() : nullptr;
  return box && bridge.viewportController && box->isVisible() ? box : nullptr;
}

QTransform matrixOf(const DesignScreenBridge& bridge) {
  const ViewMatrix& m = bridge.viewportController->value();
  return QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
}

}  // namespace

std::optional<QRectF> canvasViewBoxOf(const DesignScreenBridge& bridge) {
  QWidget* box = shownBox(bridge);
  if (!box) return std::nullopt;
  return bridge.canvasViewBox ? bridge.canvasViewBox() : QRectF(box->rect());
}

std::optional<QPointF> canvasSceneToGlobal(const DesignScreenBridge& bridge, QPointF scenePoint) {
  const std::optional<QRectF> viewBox = canvasViewBoxOf(bridge);
  if (!viewBox) return std::nullopt;
  return shownBox(bridge)->mapToGlobal(viewBox->topLeft() + matrixOf(bridge).map(scenePoint));
}

std::optional<QPointF> canvasGlobalToScene(const DesignScreenBridge& bridge, QPointF globalPoint) {
  const std::optional<QRectF> viewBox = canvasViewBoxOf(bridge);
  if (!viewBox) return std::nullopt;
  bool invertible = false;
  const QTransform back = matrixOf(bridge).inverted(&invertible);
  if (!invertible) return std::nullopt;
  return back.map(shownBox(bridge)->mapFromGlobal(globalPoint) - viewBox->topLeft());
}

std::optional<QPointF> canvasViewGlobalOrigin(const DesignScreenBridge& bridge) {
  const std::optional<QRectF> viewBox = canvasViewBoxOf(bridge);
  if (!viewBox) return std::nullopt;
  return shownBox(bridge)->mapToGlobal(viewBox->topLeft());
}

std::optional<QPointF> canvasViewGlobalCentre(const DesignScreenBridge& bridge) {
  const std::optional<QRectF> box = canvasViewBoxOf(bridge);
  const std::optional<QPointF> origin = canvasViewGlobalOrigin(bridge);
  if (!box || !origin) return std::nullopt;
  return *origin + QPointF(box->width() / 2, box->height() / 2);
}

double canvasZoom(const DesignScreenBridge& bridge) {
  if (!bridge.viewportController) return 1;
  const ViewMatrix& m = bridge.viewportController->value();
  return std::max(std::hypot(m[0], m[1]), std::hypot(m[4], m[5]));
}

}  // namespace orv::ui
