#include "orv_design_core/src/brushes/needle_prints.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// The linear part of a print's square on the target: its unit square's axes in pixels.
QTransform squareToTarget(const NeedlePrint& p, const QTransform& toTarget) {
  QTransform square;
  square.rotateRadians(p.angle);
  square.scale(p.radius, p.radius);
  const QTransform m = square * toTarget;
  return QTransform(m.m11(), m.m12(), m.m21(), m.m22(), 0, 0);
}

// The pixel rectangle of a print's square on the target.
QRect squareBox(const NeedlePrint& p, const QTransform& toTarget) {
  const QPointF c = toTarget.map(p.at);
  const QRectF corners = squareToTarget(p, toTarget).mapRect(QRectF(-1, -1, 2, 2)).translated(c);
  return QRect(QPoint(int(std::floor(corners.left())), int(std::floor(corners.top()))),
               QPoint(int(std::ceil(corners.right())), int(std::ceil(corners.bottom()))));
}

bool usable(const NeedlePrint& p, const QTransform& toTarget) {
  const QPointF c = toTarget.map(p.at);
  return std::isfinite(c.x()) && std::isfinite(c.y()) && std::isfinite(p.radius) && p.radius > 0 &&
         std::isfinite(p.angle) && p.alpha > 0 && p.radius * std::hypot(toTarget.m11(), toTarget.m12()) < 1e5;
}

// Lays one colour at alpha a over a premultiplied pixel as a framebuffer of bytes takes a
// blend: the colour and its alpha each rounded to a byte, the pixel kept by what the byte
// alpha leaves, rounded.
void over(std::uint32_t& pixel, const float rgb[3], float a) {
  // Halves away from zero, the values being at least 0.
  const auto inByte = [](float v) { return std::uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const std::uint32_t alpha = inByte(a);
  const std::uint32_t keep = 255 - alpha;
  const auto channel = [&](int shift, float ours) {
    return std::min<std::uint32_t>(255, inByte(ours * a) + (((pixel >> shift) & 0xff) * keep + 127) / 255)
           << shift;
  };
  pixel = channel(24, 1.f) | channel(16, rgb[0]) | channel(8, rgb[1]) | channel(0, rgb[2]);
}

}  // namespace

QRectF needlePrintsBounds(const std::vector<NeedlePrint>& prints, const QTransform& toTarget) {
  QRectF out;
  for (const NeedlePrint& p : prints)
    if (usable(p, toTarget)) out |= QRectF(squareBox(p, toTarget));
  return out;
}

void layNeedlePrints(QImage& target, const QTransform& toTarget, const ImprontaAgo& footprint,
                     const std::vector<NeedlePrint>& prints, std::uint32_t ink, double inkFactor,
                     const QRect& clip) {
  if (target.isNull() || prints.empty()) return;
  const QRect limit = clip.isNull() ? target.rect() : clip.intersected(target.rect());
  const float rgb[3] = {float((ink >> 16) & 0xff) / 255.f, float((ink >> 8) & 0xff) / 255.f,
                        float(ink & 0xff) / 255.f};
  const double factor = std::isfinite(inkFactor) ? std::clamp(inkFactor, 0.0, 1.0) : 1.0;
  const double scale = std::hypot(toTarget.m11(), toTarget.m12());
  const bool trueSize = footprint.footprint >= kFootprintTrueSize;
  const bool liner =
      !trueSize && (footprint.footprint == kFootprintRoundLiner || footprint.clusterSpread < 0.001);
  std::vector<double> cover;
  for (const NeedlePrint& p : prints) {
    if (!usable(p, toTarget)) continue;
    const QRect box = squareBox(p, toTarget).intersected(limit);
    if (box.isEmpty()) continue;
    const double h = p.radius * scale;
    const double aa = aaGpu(h);
    const QPointF c = toTarget.map(p.at);
    const QTransform toUnit = squareToTarget(p, toTarget).inverted();
    const double u11 = toUnit.m11(), u12 = toUnit.m12(), u21 = toUnit.m21(), u22 = toUnit.m22();
    // The pixel's centre in the print's unit square, or nothing outside the square.
    const auto unit = [&](int x, int y, double& ux, double& uy) {
      const double dx = x + 0.5 - c.x(), dy = y + 0.5 - c.y();
      ux = u11 * dx + u21 * dy;
      uy = u12 * dx + u22 * dy;
      return std::max(std::abs(ux), std::abs(uy)) <= 1;
    };
    if (liner) {
      // The liner's needles lie within 0.54 of the centre, its smoothed rim 0.31 past them:
      // only the pixels within 0.85 of the centre take ink, each laid as it is found.
      const double reach = 0.85 * h + 1;
      const QRect disc = QRect(QPoint(int(std::floor(c.x() - reach)), int(std::floor(c.y() - reach))),
                               QPoint(int(std::ceil(c.x() + reach)), int(std::ceil(c.y() + reach))))
                             .intersected(box);
      for (int y = disc.top(); y <= disc.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        for (int x = disc.left(); x <= disc.right(); ++x) {
          double ux, uy;
          if (!unit(x, y, ux, uy) || ux * ux + uy * uy > 0.85 * 0.85) continue;
          const double a = alphaRoundLiner7(ux, uy, aa);
          if (a > 0) over(row[x], rgb, float(std::clamp(a * factor, 0.0, 1.0) * p.alpha));
        }
      }
      continue;
    }
    const int w = box.width();
    cover.assign(std::size_t(w) * std::size_t(box.height()), trueSize ? 1.0 : 0.0);
    const auto at = [&](int x, int y) -> double& {
      return cover[std::size_t(y - box.top()) * std::size_t(w) + std::size_t(x - box.left())];
    };
    const QTransform toPixels = squareToTarget(p, toTarget);
    for (const AgoNelQuadrato& ago : aghiNelQuadrato(footprint, aa)) {
      const QPointF centre = toPixels.map(QPointF(ago.cx, ago.cy)) + c;
      const double reach = ago.portata * h + 1;
      const QRect near =
          QRect(QPoint(int(std::floor(centre.x() - reach)), int(std::floor(centre.y() - reach))),
                QPoint(int(std::ceil(centre.x() + reach)), int(std::ceil(centre.y() + reach))))
              .intersected(box);
      for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
          double ux, uy;
          if (!unit(x, y, ux, uy)) continue;
          double& v = at(x, y);
          v = trueSize ? v * (1 - ago.copre(ux, uy)) : std::max(v, ago.copre(ux, uy));
        }
    }
    if (trueSize)
      for (double& v : cover) v = (1 - v) * 0.825;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
      for (int x = box.left(); x <= box.right(); ++x) {
        const double a = at(x, y);
        if (!(a > 0)) continue;
        over(row[x], rgb, float(std::clamp(a * factor, 0.0, 1.0) * p.alpha));
      }
    }
  }
}

}  // namespace orv
