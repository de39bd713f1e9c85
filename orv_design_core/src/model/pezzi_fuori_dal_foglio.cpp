#include "orv_design_core/src/model/pezzi_fuori_dal_foglio.h"

#include <algorithm>
#include <array>

namespace orv {
namespace {

// Left and top edges belong to the sheet, right and bottom edges do not.
bool sheetHolds(const QRectF& sheet, QPointF p) {
  return p.x() >= sheet.left() && p.x() < sheet.right() && p.y() >= sheet.top() && p.y() < sheet.bottom();
}

}  // namespace

std::optional<std::pair<double, double>> _dentroDelFoglio(QPointF a, QPointF b, const QRectF& sheet) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const std::array<double, 4> p = {-dx, dx, -dy, dy};
  const std::array<double, 4> q = {a.x() - sheet.left(), sheet.right() - a.x(), a.y() - sheet.top(),
                                   sheet.bottom() - a.y()};
  double t0 = 0.0;
  double t1 = 1.0;
  for (size_t k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return std::nullopt;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0.0) {
      if (r > t1) return std::nullopt;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return std::nullopt;
      if (r < t1) t1 = r;
    }
  }
  return std::make_pair(t0, t1);
}

std::vector<std::vector<StrokePoint>> pezziFuoriDalFoglio(const std::vector<StrokePoint>& samples,
                                                          const QRectF& sheet) {
  std::vector<std::vector<StrokePoint>> pieces;
  if (samples.empty()) return pieces;
  if (samples.size() == 1) {
    if (!sheetHolds(sheet, samples.front().position())) pieces.push_back(samples);
    return pieces;
  }
  std::vector<StrokePoint> piece;
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const StrokePoint& s0 = samples[i];
    const StrokePoint& s1 = samples[i + 1];
    const QPointF a = s0.position();
    const QPointF d = s1.position() - a;
    const auto inside = _dentroDelFoglio(a, s1.position(), sheet);
    if (!inside) {
      if (piece.empty()) piece.push_back(s0);
      piece.push_back(s1);
      continue;
    }
    const auto [t0, t1] = *inside;
    if (t0 > 0.0) {
      if (piece.empty()) piece.push_back(s0);
      piece.push_back(s0.spostato(a + d * t0));
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    piece = {};
    if (t1 < 1.0) {
      piece.push_back(s1.spostato(a + d * t1));
      piece.push_back(s1);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

QRectF limitiDeiPunti(const std::vector<StrokePoint>& samples) {
  if (samples.empty()) return QRectF();
  double minX = samples.front().position().x(), maxX = minX;
  double minY = samples.front().position().y(), maxY = minY;
  for (const StrokePoint& s : samples) {
    minX = std::min(minX, s.position().x());
    maxX = std::max(maxX, s.position().x());
    minY = std::min(minY, s.position().y());
    maxY = std::max(maxY, s.position().y());
  }
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

}  // namespace orv
