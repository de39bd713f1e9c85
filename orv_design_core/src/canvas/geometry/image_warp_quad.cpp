#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/cottura_mesh.h"
#include "orv_design_core/src/surface/scatola_orientata.h"
#include "platform/src/base/number_text.h"
#include "platform/src/json/json.h"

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

CanvasVertices buildImageWarpVertices(const ImageWarpQuad& quad, QSizeF pixelSize) {
  CanvasVertices mesh;
  mesh.positions.reserve(81);
  mesh.texCoords.reserve(81);
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      const double u = j / 8.0, v = i / 8.0;
      const QPointF top = quad.topLeft() + (quad.topRight() - quad.topLeft()) * u;
      const QPointF bottom = quad.bottomLeft() + (quad.bottomRight() - quad.bottomLeft()) * u;
      const QPointF p = top + (bottom - top) * v;
      // Positions are kept at float precision, as the engine's vertex buffers hold them.
      mesh.positions.emplace_back(float(p.x()), float(p.y()));
      mesh.texCoords.emplace_back(u * pixelSize.width(), v * pixelSize.height());
    }
  }
  mesh.indices.reserve(384);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const int a = row * 9 + col;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 9, a + 1, a + 10, a + 9});
    }
  }
  return mesh;
}

QCoro::Task<std::optional<ImageWarpCotto>> bakeImageWarpQuad(ImageWarpQuad quad, QImage image) {
  if (!quad.isUsable() || image.isNull()) co_return std::nullopt;
  const QRectF b = quad.bounds();
  const auto misura = misuraCottura(b);
  if (!misura) co_return std::nullopt;
  const auto inUscita = [&](QPointF p) { return (p - b.topLeft()) * misura->scala; };
  const ImageWarpQuad spostato(inUscita(quad.topLeft()), inUscita(quad.topRight()),
                               inUscita(quad.bottomRight()), inUscita(quad.bottomLeft()));
  const CanvasVertices mesh = buildImageWarpVertices(spostato, QSizeF(image.size()));
  co_return ImageWarpCotto{b, cuociMesh(mesh, image, misura->size)};
}

}  // namespace orv
