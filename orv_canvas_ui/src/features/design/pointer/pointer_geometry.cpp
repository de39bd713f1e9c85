#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSnapCatch = 0.06981317007977318;

ViewMatrix rotationZ(double a) {
  ViewMatrix r = identityViewMatrix();
  r[0] = std::cos(a);
  r[1] = std::sin(a);
  r[4] = -r[1];
  r[5] = r[0];
  return r;
}

}  // namespace

double wrapToPi(double a) {
  if (!std::isfinite(a)) return a;
  return std::remainder(a, 2.0 * kPi);
}

double snapRotationRadians(double angle) {
  if (!std::isfinite(angle)) return angle;
  double m = std::fmod(angle, 2.0 * kPi);
  if (m < 0.0) m += 2.0 * kPi;
  for (double target : {0.0, kPi / 2.0, kPi, 3.0 * kPi / 2.0}) {
    if (std::abs(m - target) <= kSnapCatch) return target > kPi ? target - 2.0 * kPi : target;
  }
  if (std::abs(m - 2.0 * kPi) <= kSnapCatch) return 0.0;
  return wrapToPi(angle);
}

double matrixRotationZ(const ViewMatrix& m) {
  return std::atan2(m[1], m[0]);
}

void applyRotationSnapCorrection(ViewMatrix& m, QPointF focal) {
  const double a = matrixRotationZ(m);
  const double c = wrapToPi(snapRotationRadians(a) - a);
  if (std::abs(c) >= 1e-6) {
    m = multiplyViewMatrix(
        m, multiplyViewMatrix(viewTranslation(focal.x(), focal.y()),
                              multiplyViewMatrix(rotationZ(c), viewTranslation(-focal.x(), -focal.y()))));
  }
  togliRestiDiRotazione(m);
}

void togliRestiDiRotazione(ViewMatrix& m) {
  const double sx = std::hypot(m[0], m[1]);
  const double sy = std::hypot(m[4], m[5]);
  if (!(sx > 0.0) || !(sy > 0.0)) return;
  if (std::abs(m[4] / sy + m[1] / sx) > 1e-6 || std::abs(m[5] / sy - m[0] / sx) > 1e-6) return;
  const double theta = std::atan2(m[1], m[0]);
  const double k = std::round(theta / (kPi / 2.0));
  if (std::abs(theta - k * kPi / 2.0) > 1e-6) return;
  const int quarter = ((static_cast<int>(k) % 4) + 4) % 4;
  switch (quarter) {
    case 0:
      m[0] = sx, m[1] = 0, m[4] = 0, m[5] = sy;
      break;
    case 1:
      m[0] = 0, m[1] = sx, m[4] = -sy, m[5] = 0;
      break;
    case 2:
      m[0] = -sx, m[1] = 0, m[4] = 0, m[5] = -sy;
      break;
    default:
      m[0] = 0, m[1] = -sx, m[4] = sy, m[5] = 0;
      break;
  }
}

QString formatRotationDegrees(double angle) {
  double d = std::fmod(angle * 180.0 / kPi, 360.0);
  if (d < 0.0) d += 360.0;
  const double whole = std::isfinite(d) ? std::round(d) : 0.0;
  return QString::number(static_cast<long long>(whole)) + QChar(0x00B0);
}

double layerPinchSide(double startSide, double scale) {
  return std::clamp(startSide * scale, 20.0, std::max(4096.0, startSide));
}

QPointF imagePinchCenterAroundFingers(QPointF midpoint, QPointF startMidpoint, QPointF startCenter,
                                      double rotation, double scale) {
  const QPointF v = startCenter - startMidpoint;
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  return midpoint + QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c) * scale;
}

std::optional<double> designTwoFingerAngle(const std::set<int>& ids,
                                           const std::map<int, QPointF>& positions) {
  if (ids.size() < 2) return std::nullopt;
  auto it = ids.begin();
  const auto first = positions.find(*it++);
  const auto second = positions.find(*it);
  if (first == positions.end() || second == positions.end()) return std::nullopt;
  return std::atan2(second->second.y() - first->second.y(), second->second.x() - first->second.x());
}

QPointF designPointerCentroid(const std::set<int>& ids, const std::map<int, QPointF>& positions) {
  QPointF sum;
  int count = 0;
  for (int id : ids) {
    const auto found = positions.find(id);
    if (found == positions.end()) continue;
    sum += found->second;
    ++count;
  }
  return count == 0 ? QPointF() : sum / count;
}

double clampViewScaleRatio(double viewScale, double ratio) {
  if (!std::isfinite(ratio) || ratio <= 0.0) return 1.0;
  if (!std::isfinite(viewScale) || viewScale <= 0.0) return ratio;
  return std::clamp(viewScale * ratio, 0.05, 12.0) / viewScale;
}

double wheelZoomRatio(double angleDelta) {
  if (!std::isfinite(angleDelta)) return 1.0;
  // Four notches double the zoom.
  return std::exp2(std::clamp(angleDelta, -2400.0, 2400.0) / (120.0 * 4.0));
}

bool inchiostroNitidoServe(bool busy, bool gpuInkOverlayShowing, bool imageWithoutPixels, int strokeCount,
                           double devicePixelRatio, double renderScale, double viewScale) {
  if (!gpuInkOverlayShowing || busy || imageWithoutPixels || strokeCount > 5000) return false;
  if (!(renderScale > 0.0)) return false;
  return viewScale * devicePixelRatio > 1.2 * renderScale;
}

}  // namespace orv::ui
