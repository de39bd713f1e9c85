#pragma once

// Geometric rules around strokes and gestures: right-angle rotation snapping, the
// rotation read-out, two-finger geometry, the pinch centre, the zoom clamp and the test
// for the sharp-ink overlay.

#include <QPointF>
#include <QString>
#include <map>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv::ui {

// Into -π..π by whole turns.
double wrapToPi(double a);
double snapRotationRadians(double angle);
double matrixRotationZ(const ViewMatrix& m);
// Turns the scene about the focal point (scene coordinates) onto the nearest right angle
// when within 4 degrees of it, then removes float remainders.
void applyRotationSnapCorrection(ViewMatrix& m, QPointF focal);
void togliRestiDiRotazione(ViewMatrix& m);
QString formatRotationDegrees(double angle);
// One side of a pinched layer frame: the start side times the pinch scale, at least 20 and
// at most 4096, or the start side when that was already longer, so a large frame is never
// squeezed before the fingers move.
double layerPinchSide(double startSide, double scale);
QPointF imagePinchCenterAroundFingers(QPointF midpoint, QPointF startMidpoint, QPointF startCenter,
                                      double rotation, double scale);

std::optional<double> designTwoFingerAngle(const std::set<int>& ids, const std::map<int, QPointF>& positions);
QPointF designPointerCentroid(const std::set<int>& ids, const std::map<int, QPointF>& positions);

double clampViewScaleRatio(double viewScale, double ratio);
// The zoom of a mouse wheel's turn (eighths of a degree, as Qt reports it; one notch is
// 120): about 1.19 a notch, in for a turn away from the user, out for one towards.
double wheelZoomRatio(double angleDelta);

bool inchiostroNitidoServe(bool busy, bool gpuInkOverlayShowing, bool imageWithoutPixels, int strokeCount,
                           double devicePixelRatio, double renderScale, double viewScale);

}  // namespace orv::ui
