#include "orv_design_core/src/canvas/image_warp_quad.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/scatola_orientata.h"
#include "platform/src/number_text.h"

namespace orv {

namespace {

constexpr double kLatoUsabile = 4;
constexpr double kScartoRett = 0.5;

QString puntoTesto(const QPointF& p) {
  return QStringLiteral("(%1, %2)").arg(doubleText(p.x()), doubleText(p.y()));
}

}  // namespace

ImageWarpQuad ImageWarpQuad::fromRect(const QRectF& rect, double rotation) {
  const QPointF c = rect.center();
  return ImageWarpQuad(ruotaAttorno(rect.topLeft(), c, rotation), ruotaAttorno(rect.topRight(), c, rotation),
                       ruotaAttorno(rect.bottomRight(), c, rotation),
                       ruotaAttorno(rect.bottomLeft(), c, rotation));
}

QRectF ImageWarpQuad::bounds() const {
  return limitiDeiQuattroPunti(corners_);
}

bool ImageWarpQuad::isUsable() const {
  const QRectF b = bounds();
  return b.width() >= kLatoUsabile && b.height() >= kLatoUsabile;
}

ImageWarpQuad ImageWarpQuad::withCornerMoved(HandleType handle, QPointF point) const {
  ImageWarpQuad out = *this;
  switch (handle) {
    case HandleType::topLeft:
      out.corners_[0] = point;
      break;
    case HandleType::topRight:
      out.corners_[1] = point;
      break;
    case HandleType::bottomRight:
      out.corners_[2] = point;
      break;
    case HandleType::bottomLeft:
      out.corners_[3] = point;
      break;
    default:
      break;
  }
  return out;
}

bool ImageWarpQuad::matchesRect(const QRectF& rect) const {
  const std::array<QPointF, 4> attesi{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
  for (std::size_t i = 0; i < 4; ++i) {
    const QPointF d = corners_[i] - attesi[i];
    if (std::hypot(d.x(), d.y()) > kScartoRett) return false;
  }
  return true;
}

QString ImageWarpQuad::toString() const {
  return QStringLiteral("ImageWarpQuad(%1, %2, %3, %4)")
      .arg(puntoTesto(corners_[0]), puntoTesto(corners_[1]), puntoTesto(corners_[2]),
           puntoTesto(corners_[3]));
}

Json ImageWarpQuad::toJson() const {
  Json out = Json::array();
  for (const QPointF& p : corners_) {
    out.push_back(p.x());
    out.push_back(p.y());
  }
  return out;
}

bool operator==(const ImageWarpQuad& a, const ImageWarpQuad& b) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (!(a.corners_[i].x() == b.corners_[i].x() && a.corners_[i].y() == b.corners_[i].y())) return false;
  }
  return true;
}

}  // namespace orv
