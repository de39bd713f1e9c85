#include "orv_design_core/src/surface/pen_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace orv {

namespace {

// The arithmetic is single precision throughout, as the engine's pen program computes it,
// so both lay the same bytes.
struct V {
  float x = 0, y = 0;
};
V operator+(V a, V b) {
  return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
  return {a.x - b.x, a.y - b.y};
}
V operator*(float s, V a) {
  return {s * a.x, s * a.y};
}
float dot(V a, V b) {
  return a.x * b.x + a.y * b.y;
}

// The point of the curve from a through b's pull to c nearest f: the nearest of nine points
// along it, then a few steps of Newton's method from there, each kept only when it comes
// nearer (a pull close to one end makes the curve's pace uneven).
V nearest(V f, V a, V b, V c) {
  const V e = a - 2.f * b + c;
  const V g = b - a;
  float t = 0;
  float best = dot(f - a, f - a);
  for (int i = 1; i <= 8; ++i) {
    const float s = float(i) / 8.f;
    const V q = a + 2.f * s * g + s * s * e;
    const float d = dot(f - q, f - q);
    if (d < best) {
      best = d;
      t = s;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const V q = a + 2.f * t * g + t * t * e;
    const V dq = 2.f * (g + t * e);
    const float den = dot(dq, dq) + 2.f * dot(q - f, e);
    if (den <= 1e-8f) break;
    const float u = std::clamp(t - dot(q - f, dq) / den, 0.f, 1.f);
    const V p = a + 2.f * u * g + u * u * e;
    const float d = dot(f - p, f - p);
    if (d >= best) break;
    best = d;
    t = u;
  }
  return a + 2.f * t * g + t * t * e;
}

// The nearest point of a straight piece, from a to c.
V nearestOnLine(V f, V a, V c) {
  const V ac = c - a;
  const float l2 = dot(ac, ac);
  if (!(l2 > 0)) return a;
  return a + std::clamp(dot(f - a, ac) / l2, 0.f, 1.f) * ac;
}

// The share of a pixel's square inside a disc of radius r (pixels) whose centre lies at -d
// from the pixel's centre: the square cut by the disc's edge taken as straight there.
float edgeShare(V d, float r) {
  const float l = std::sqrt(dot(d, d));
  const V n = l > 1e-6f ? V{std::fabs(d.x) / l, std::fabs(d.y) / l} : V{1, 0};
  const float w = std::max(n.x, n.y);
  const float h = std::min(n.x, n.y);
  const float x = r - l;
  const float lo = 0.5f * (w + h);
  const float mid = 0.5f * (w - h);
  if (x <= -lo) return 0;
  if (x >= lo) return 1;
  if (x < -mid) return (x + lo) * (x + lo) / (2.f * w * h);
  if (x > mid) return 1.f - (lo - x) * (lo - x) / (2.f * w * h);
  return (x + 0.5f * w) / w;
}

// A piece thinner than a pixel: anti-aliased over about one pixel around its core.
float thinShare(V d, float r) {
  const float q = std::sqrt(dot(d, d)) / std::max(r, 1e-4f);
  return std::clamp((1.f - q) * std::max(r, 0.5f) + 0.5f, 0.f, 1.f);
}

std::uint8_t inBytes(float v) {
  return std::uint8_t(std::clamp(int(v * 255.f + 0.5f), 0, 255));
}

V mapped(const QTransform& m, QPointF p) {
  const QPointF q = m.map(p);
  return {float(q.x()), float(q.y())};
}

double scaleOf(const QTransform& m) {
  return std::sqrt(std::fabs(m.determinant()));
}

// An eraser's edge: over a pixel, by the distance from the curve alone.
float distanceShare(V d, float r) {
  return std::clamp(r + 0.5f - std::sqrt(dot(d, d)), 0.f, 1.f);
}

// The part of the row of pixel centres at height y that lies within `reach` of the chord
// from a to c: the line meets the chord's round-ended band in one stretch, the hull of
// where it meets the two end discs and the straight band between them. Empty (lo > hi)
// where it misses.
struct Stretch {
  double lo, hi;
};
Stretch withinReachOfChord(double y, V a, V c, double reach) {
  Stretch out{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  if (!(reach > 0)) return out;
  const auto disc = [&](V centre) {
    const double dy = y - centre.y;
    if (std::fabs(dy) >= reach) return;
    const double half = std::sqrt(reach * reach - dy * dy);
    out.lo = std::min(out.lo, centre.x - half);
    out.hi = std::max(out.hi, centre.x + half);
  };
  disc(a);
  disc(c);
  const double ux = double(c.x) - a.x, uy = double(c.y) - a.y;
  const double length = std::sqrt(ux * ux + uy * uy);
  if (length > 0) {
    // Along the chord 0..length and across it -reach..reach, each linear in x on the row.
    const double dx = ux / length, dy = uy / length;
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    bool none = false;
    const auto between = [&](double slope, double at0, double from, double to) {
      // slope * x + at0 within [from, to].
      if (slope == 0) {
        none = none || at0 < from || at0 > to;
        return;
      }
      double x1 = (from - at0) / slope, x2 = (to - at0) / slope;
      if (x1 > x2) std::swap(x1, x2);
      lo = std::max(lo, x1);
      hi = std::min(hi, x2);
    };
    const double ry = y - a.y;
    between(dx, -a.x * dx + ry * dy, 0, length);
    between(-dy, a.x * dy + ry * dx, -reach, reach);
    if (!none && lo <= hi && std::isfinite(lo) && std::isfinite(hi)) {
      out.lo = std::min(out.lo, lo);
      out.hi = std::max(out.hi, hi);
    }
  }
  return out;
}

// The stretches of pixel centres are worked out in doubles and the pixels' own test in
// floats: pixels this near a stretch's end still take that test.
constexpr double kStretchMargin = 1.5;

// One stretch of each row of an area whose pixels are full already, as a piece of full
// strength leaves the pixels it covers whole (empty where first > last).
struct FullStretches {
  int top = 0;
  std::vector<std::pair<int, int>> rows;
  FullStretches() = default;
  explicit FullStretches(const QRect& area)
      : top(area.top()), rows(std::size_t(std::max(area.height(), 0)), {0, -1}) {}
  std::pair<int, int>& of(int y) { return rows[std::size_t(y - top)]; }
  // Keeps the stretch made full when it meets the one kept, else the longer of the two.
  void add(int y, int first, int last) {
    std::pair<int, int>& kept = of(y);
    if (kept.first > kept.second || first > kept.second + 1 || last < kept.first - 1) {
      if (kept.first > kept.second || last - first > kept.second - kept.first) kept = {first, last};
      return;
    }
    kept = {std::min(first, kept.first), std::max(last, kept.second)};
  }
};

// Calls `at` (pixel x, y, the piece's share there) for every pixel inside `area` the piece
// touches and `full` (pixel x, y) does not tell is full already, so that no share of a
// piece changes it; `radial` takes the edge by the distance alone. Each row visits only the
// stretch the piece can reach, and the pixels it covers whole take the piece's strength
// without measuring, none of them inside the stretch `known` holds full: the same shares as
// measuring every pixel of its box. `at` given a whole share must leave the pixel full.
template <typename Full, typename At>
void forEachPixelOf(const QRect& area, const PenPiece& piece, const QTransform& m, float scale, bool radial,
                    FullStretches& known, Full full, At at) {
  const V a = mapped(m, piece.from), b = mapped(m, piece.pull), c = mapped(m, piece.to);
  const bool straight = piece.straight();
  const float r = float(piece.width / 2) * scale;
  const float strength = float(piece.alpha);
  if (!(r > 0) || !(strength > 0) || !std::isfinite(r) || !std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y))
    return;
  const float reach = r + 1;
  // Clamped to the area before it becomes whole pixels, so no far-off piece overflows them.
  const auto within = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
  const QRect box(
      QPoint(within(std::floor(std::min({a.x, b.x, c.x}) - reach), area.left(), area.right() + 1),
             within(std::floor(std::min({a.y, b.y, c.y}) - reach), area.top(), area.bottom() + 1)),
      QPoint(within(std::ceil(std::max({a.x, b.x, c.x}) + reach), area.left() - 1, area.right()),
             within(std::ceil(std::max({a.y, b.y, c.y}) + reach), area.top() - 1, area.bottom())));
  // The curve lies within half its pull's distance from the chord's middle of the chord,
  // so the distance to the chord, cheap, tells the pixels the piece misses and those it
  // covers whole; only those between need the curve's nearest point.
  const float bend = 0.5f * std::sqrt(dot(b - 0.5f * (a + c), b - 0.5f * (a + c)));
  const float edge = radial ? 0.5f : 0.7072f;  // half a pixel (its diagonal): where the edge's share ends
  const float misses = r + edge + bend;
  const float covers = r - edge - bend - (straight ? 0.f : 0.02f);
  const auto measured = [&](int x, int y) {
    if (full(x, y)) return;
    const V f{float(x) + 0.5f, float(y) + 0.5f};
    const V toChord = f - nearestOnLine(f, a, c);
    const float chord = std::sqrt(dot(toChord, toChord));
    if (chord >= misses) return;
    float v = strength;
    if (chord > covers) {
      const V d = straight ? toChord : f - nearest(f, a, b, c);
      v *= radial ? distanceShare(d, r) : r >= 0.5f ? edgeShare(d, r) : thinShare(d, r);
      if (!(v > 0)) return;
    }
    at(x, y, v);
  };
  // Pixel x's centre is x + 0.5: the pixels whose centres lie in [lo, hi], widened.
  const auto firstPixel = [&](double lo) {
    return int(
        std::clamp(std::floor(lo - 0.5 - kStretchMargin), double(box.left()), double(box.right() + 1)));
  };
  const auto lastPixel = [&](double hi) {
    return int(std::clamp(std::ceil(hi - 0.5 + kStretchMargin), double(box.left() - 1), double(box.right())));
  };
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const double centre = y + 0.5;
    const Stretch touched = withinReachOfChord(centre, a, c, double(misses));
    if (!(touched.lo <= touched.hi)) continue;
    const int from = firstPixel(touched.lo), to = lastPixel(touched.hi);
    // Pixels this far inside the covered stretch are covered by the float test too.
    const Stretch inner = withinReachOfChord(centre, a, c, double(covers) - 2 * kStretchMargin);
    int innerFrom = to + 1, innerTo = to;
    if (inner.lo <= inner.hi) {
      innerFrom = std::max(from, int(std::ceil(inner.lo - 0.5)));
      innerTo = std::min(to, int(std::floor(inner.hi - 0.5)));
      if (innerFrom > innerTo) innerFrom = to + 1, innerTo = to;
    }
    for (int x = from; x < std::min(innerFrom, to + 1); ++x) measured(x, y);
    if (innerFrom <= innerTo) {
      const auto [fullFrom, fullTo] = known.of(y);
      const auto cover = [&](int first, int last) {
        for (int x = first; x <= last; ++x)
          if (!full(x, y)) at(x, y, strength);
      };
      if (fullFrom > fullTo) {
        cover(innerFrom, innerTo);
      } else {
        cover(innerFrom, std::min(innerTo, fullFrom - 1));
        cover(std::max(innerFrom, fullTo + 1), innerTo);
      }
      if (strength >= 1.f) known.add(y, innerFrom, innerTo);
    }
    for (int x = std::max(innerTo + 1, from); x <= to; ++x) measured(x, y);
  }
}

// One piece laid into the coverage of the target's pixels inside `area`.
void layPiece(std::vector<std::uint8_t>& coverage, int stride, const QRect& area, const PenPiece& piece,
              const QTransform& m, float scale, FullStretches& known) {
  const auto cell = [&](int x, int y) -> std::uint8_t& {
    return coverage[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
  };
  // Full coverage stays full, laid over or under.
  const auto full = [&](int x, int y) { return cell(x, y) == 255; };
  forEachPixelOf(area, piece, m, scale, false, known, full, [&](int x, int y, float v) {
    const float under = float(cell(x, y)) / 255.f;
    cell(x, y) = inBytes(piece.overPieces ? v + under * (1.f - v) : std::max(v, under));
  });
}

}  // namespace

bool PenPiece::straight() const {
  return pull == (from + to) / 2;
}

bool PenPiece::dot() const {
  return from == pull && pull == to;
}

bool keepsShapes(const QTransform& m) {
  if (m.type() > QTransform::TxRotate) return false;
  // The two columns as long as each other and at right angles.
  const double c1 = std::hypot(m.m11(), m.m12()), c2 = std::hypot(m.m21(), m.m22());
  return c1 > 0 && std::fabs(c1 - c2) <= 1e-9 * c1 &&
         std::fabs(m.m11() * m.m21() + m.m12() * m.m22()) <= 1e-9 * c1 * c2;
}

QRectF penPiecesBounds(const std::vector<PenPiece>& pieces, const QTransform& toTarget) {
  const double scale = scaleOf(toTarget);
  QRectF out;
  for (const PenPiece& p : pieces) {
    const double reach = p.width / 2 * scale + 1;
    const QPointF a = toTarget.map(p.from), b = toTarget.map(p.pull), c = toTarget.map(p.to);
    if (!std::isfinite(reach + a.x() + a.y() + b.x() + b.y() + c.x() + c.y())) continue;
    out |= QRectF(QPointF(std::min({a.x(), b.x(), c.x()}) - reach, std::min({a.y(), b.y(), c.y()}) - reach),
                  QPointF(std::max({a.x(), b.x(), c.x()}) + reach, std::max({a.y(), b.y(), c.y()}) + reach));
  }
  return out;
}

void layPenPieces(QImage& target, const QTransform& toTarget, const std::vector<PenPiece>& pieces,
                  std::uint32_t ink, const QRect& clip) {
  if (target.isNull() || pieces.empty()) return;
  const QRect limit = clip.isNull() ? target.rect() : clip.intersected(target.rect());
  const QRect area =
      penPiecesBounds(pieces, toTarget).intersected(QRectF(limit)).toAlignedRect().intersected(limit);
  if (area.isEmpty()) return;
  // The coverage of the pieces' rectangle only, its pixels addressed from the target's.
  const int stride = area.width();
  std::vector<std::uint8_t> coverage(std::size_t(area.width()) * std::size_t(area.height()), 0);
  const QTransform local = toTarget * QTransform::fromTranslate(-area.left(), -area.top());
  const QRect own(QPoint(0, 0), area.size());
  const float scale = float(scaleOf(toTarget));
  FullStretches known(own);
  for (const PenPiece& p : pieces) layPiece(coverage, stride, own, p, local, scale, known);
  const std::uint32_t r = (ink >> 16) & 0xff, g = (ink >> 8) & 0xff, b = ink & 0xff;
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(area.top() + y)) + area.left();
    const std::uint8_t* cov = coverage.data() + std::size_t(y) * std::size_t(stride);
    for (int x = 0; x < area.width(); ++x) {
      const std::uint32_t a = cov[x];
      if (!a) continue;
      const auto part = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
      const std::uint32_t under = row[x];
      const std::uint32_t keep = 255 - a;
      const auto over = [&](std::uint32_t ours, int shift) {
        return std::min<std::uint32_t>(255, ours + ((((under >> shift) & 0xff) * keep + 127) / 255)) << shift;
      };
      row[x] = over(a, 24) | over(part(r), 16) | over(part(g), 8) | over(part(b), 0);
    }
  }
}

namespace {

// Each pixel of `area` loses `strength` times its share (`share`, a row of the area after
// another) of itself.
void takeShares(QImage& target, const QRect& area, const std::vector<float>& share, float strength) {
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(area.top() + y)) + area.left();
    const float* cov = share.data() + std::size_t(y) * std::size_t(area.width());
    for (int x = 0; x < area.width(); ++x) {
      if (!(cov[x] > 0)) continue;
      const float keep = 1.f - strength * cov[x];
      // Taken whole: every channel rounds to nothing.
      if (!(keep > 0)) {
        row[x] = 0;
        continue;
      }
      const std::uint32_t px = row[x];
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8)
        out |= std::uint32_t(std::clamp(int(float((px >> shift) & 0xff) * keep + 0.5f), 0, 255)) << shift;
      row[x] = out;
    }
  }
}

// The newest pieces of a growing eraser still change with its next points.
constexpr std::size_t kPiecesStillChanging = 6;

}  // namespace

struct KeptEraserShares::Kept {
  QTransform toDevice;
  QRect frame;
  // The pieces whose shares are kept, and all the pieces of the last pass.
  std::vector<PenPiece> pieces;
  std::vector<PenPiece> last;
  std::vector<float> share;
  FullStretches full;
};

void erasePenPieces(QImage& target, const QTransform& toTarget, const std::vector<PenPiece>& pieces,
                    double strength, const QRect& clip) {
  const float s = std::isfinite(strength) ? float(std::clamp(strength, 0.0, 1.0)) : 0.f;
  if (target.isNull() || pieces.empty() || !(s > 0)) return;
  const QRect limit = clip.isNull() ? target.rect() : clip.intersected(target.rect());
  const QRect area =
      penPiecesBounds(pieces, toTarget).intersected(QRectF(limit)).toAlignedRect().intersected(limit);
  if (area.isEmpty()) return;
  const int stride = area.width();
  std::vector<float> share(std::size_t(area.width()) * std::size_t(area.height()), 0.f);
  const QTransform local = toTarget * QTransform::fromTranslate(-area.left(), -area.top());
  const QRect own(QPoint(0, 0), area.size());
  const float scale = float(scaleOf(toTarget));
  const auto cell = [&](int x, int y) -> float& {
    return share[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
  };
  // No share exceeds a whole one.
  const auto full = [&](int x, int y) { return cell(x, y) >= 1.f; };
  FullStretches known(own);
  for (PenPiece p : pieces) {
    p.alpha = 1;
    forEachPixelOf(own, p, local, scale, true, known, full,
                   [&](int x, int y, float v) { cell(x, y) = std::max(cell(x, y), v); });
  }
  takeShares(target, area, share, s);
}

std::vector<float> eraserShares(const QRect& area, const QTransform& toDevice, const QRect& frame,
                                const std::vector<PenPiece>& pieces, KeptEraserShares* kept) {
  const int stride = area.width();
  std::vector<float> share(std::size_t(std::max(area.width(), 0)) * std::size_t(std::max(area.height(), 0)),
                           0.f);
  if (area.isEmpty()) return share;
  const float scale = float(scaleOf(toDevice));
  const auto cell = [&](int x, int y) -> float& {
    return share[std::size_t(y - area.top()) * std::size_t(stride) + std::size_t(x - area.left())];
  };
  FullStretches known(area);
  std::size_t measuredFrom = 0;
  if (kept && frame.contains(area)) {
    KeptEraserShares::Kept& k = *kept->kept_;
    const auto samePiece = [](const PenPiece& a, const PenPiece& b) {
      return a.from == b.from && a.pull == b.pull && a.to == b.to && a.width == b.width;
    };
    if (k.toDevice != toDevice || k.frame != frame || k.pieces.size() > pieces.size() ||
        !std::equal(k.pieces.begin(), k.pieces.end(), pieces.begin(), samePiece)) {
      k.toDevice = toDevice;
      k.frame = frame;
      k.pieces.clear();
      k.share.assign(std::size_t(frame.width()) * std::size_t(frame.height()), 0.f);
      k.full = FullStretches(frame);
    }
    const auto keptCell = [&](int x, int y) -> float& {
      return k
          .share[std::size_t(y - frame.top()) * std::size_t(frame.width()) + std::size_t(x - frame.left())];
    };
    // The pieces seen alike in the last pass too, but for the newest few, are kept.
    std::size_t alike = 0;
    while (alike < k.last.size() && alike < pieces.size() && samePiece(k.last[alike], pieces[alike])) ++alike;
    for (std::size_t i = k.pieces.size(); i + kPiecesStillChanging < alike; ++i) {
      PenPiece p = pieces[i];
      p.alpha = 1;
      forEachPixelOf(
          frame, p, toDevice, scale, true, k.full, [&](int x, int y) { return keptCell(x, y) >= 1.f; },
          [&](int x, int y, float v) { keptCell(x, y) = std::max(keptCell(x, y), v); });
      k.pieces.push_back(pieces[i]);
    }
    k.last = pieces;
    // The kept shares, and the newer pieces' over them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      std::memcpy(&cell(area.left(), y), &keptCell(area.left(), y), std::size_t(stride) * sizeof(float));
      const auto [first, last] = k.full.of(y);
      if (std::max(first, area.left()) <= std::min(last, area.right()))
        known.of(y) = {std::max(first, area.left()), std::min(last, area.right())};
    }
    measuredFrom = k.pieces.size();
  }
  for (std::size_t i = measuredFrom; i < pieces.size(); ++i) {
    PenPiece p = pieces[i];
    p.alpha = 1;
    forEachPixelOf(
        area, p, toDevice, scale, true, known, [&](int x, int y) { return cell(x, y) >= 1.f; },
        [&](int x, int y, float v) { cell(x, y) = std::max(cell(x, y), v); });
  }
  return share;
}

void erasePenPieces(QImage& target, QPoint origin, const QTransform& toDevice, const QRect& frame,
                    const std::vector<PenPiece>& pieces, double strength, const QRect& clip,
                    KeptEraserShares& kept) {
  const float s = std::isfinite(strength) ? float(std::clamp(strength, 0.0, 1.0)) : 0.f;
  if (target.isNull() || pieces.empty() || !(s > 0)) return;
  const QTransform toTarget = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y());
  const QRect limit = clip.isNull() ? target.rect() : clip.intersected(target.rect());
  const QRect area =
      penPiecesBounds(pieces, toTarget).intersected(QRectF(limit)).toAlignedRect().intersected(limit);
  if (area.isEmpty()) return;
  takeShares(target, area, eraserShares(area.translated(origin), toDevice, frame, pieces, &kept), s);
}

KeptEraserShares::KeptEraserShares() : kept_(std::make_unique<Kept>()) {}
KeptEraserShares::~KeptEraserShares() = default;

std::size_t KeptEraserShares::piecesKept() const {
  return kept_->pieces.size();
}

}  // namespace orv
