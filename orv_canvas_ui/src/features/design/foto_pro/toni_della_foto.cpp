#include "orv_canvas_ui/src/features/design/foto_pro/toni_della_foto.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// Straight lines between the knots sorted by input; flat beyond the first and last.
double onCurve(ToneKnots knots, double x) {
  if (knots.empty()) return x;
  std::sort(knots.begin(), knots.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
  if (x <= knots.front().x()) return knots.front().y();
  for (std::size_t i = 1; i < knots.size(); ++i) {
    const QPointF a = knots[i - 1];
    const QPointF b = knots[i];
    if (x <= b.x()) return b.x() > a.x() ? a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()) : b.y();
  }
  return knots.back().y();
}

double onLevels(const ToneLevels& l, double v) {
  const double span = l.inputWhite - l.inputBlack;
  double t = span > 0 ? std::clamp((v - l.inputBlack) / span, 0.0, 1.0) : (v >= l.inputWhite ? 1.0 : 0.0);
  if (l.gamma > 0 && std::isfinite(l.gamma)) t = std::pow(t, 1.0 / l.gamma);
  return l.outputBlack + t * (l.outputWhite - l.outputBlack);
}

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::isfinite(v) ? std::round(v) : 0.0, 0.0, 255.0));
}

}  // namespace

std::array<TabellaToni, 3> tabelleDeiToni(const PhotoAdjustments& a) {
  const ToneKnots* channels[] = {&a.red, &a.green, &a.blue};
  std::array<TabellaToni, 3> out{};
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      const double master = onCurve(a.master, onLevels(a.levels, v));
      out[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
          toByte(onCurve(*channels[c], std::clamp(master, 0.0, 255.0)));
    }
  }
  return out;
}

bool toniARiposo(const PhotoAdjustments& a) {
  const PhotoAdjustments& rest = PhotoAdjustments::identity();
  return a.levels == rest.levels && a.master == rest.master && a.red == rest.red && a.green == rest.green &&
         a.blue == rest.blue;
}

QImage applicaToniDellaFoto(const QImage& image, const PhotoAdjustments& adjustments) {
  if (toniARiposo(adjustments) || image.isNull()) return image;
  const std::array<TabellaToni, 3> tables = tabelleDeiToni(adjustments);
  // Straight colour, so the tables see the colour itself and never push it above alpha.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qRgba(tables[0][qRed(p)], tables[1][qGreen(p)], tables[2][qBlue(p)], qAlpha(p));
    }
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace orv::ui
