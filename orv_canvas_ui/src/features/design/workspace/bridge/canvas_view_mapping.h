#pragma once

// Where a scene point of the editor's canvas stands on the screen, and back, through the
// view matrix the editor published on the bridge; none while the canvas view is not shown.

#include <QPointF>
#include <QRectF>
#include <optional>

namespace orv::ui {

struct DesignScreenBridge;

// The canvas view box in global coordinates' frame: the keyed widget's box.
std::optional<QRectF> canvasViewBoxOf(const DesignScreenBridge& bridge);
std::optional<QPointF> canvasSceneToGlobal(const DesignScreenBridge& bridge, QPointF scenePoint);
std::optional<QPointF> canvasGlobalToScene(const DesignScreenBridge& bridge, QPointF globalPoint);
// The global top-left of the canvas view box.
std::optional<QPointF> canvasViewGlobalOrigin(const DesignScreenBridge& bridge);
// The global middle of the canvas view box, where a tapped result is placed.
std::optional<QPointF> canvasViewGlobalCentre(const DesignScreenBridge& bridge);
// The largest axis scale of the published view; 1 without one.
double canvasZoom(const DesignScreenBridge& bridge);

}  // namespace orv::ui
