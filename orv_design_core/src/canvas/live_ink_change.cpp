#include "orv_design_core/src/canvas/live_ink_change.h"

#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/canvas/canvas_render_needles.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"
#include "orv_design_core/src/canvas/geometry/rect_union.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

// Two pixels of filtering around whatever a piece draws.
constexpr double kFilterReach = 2;
// Beyond this many separate runs of changed pieces, one box holds them all.
constexpr std::size_t kMostChangedBoxes = 4;

// Counts the fields of an aggregate: the most initializers it takes, each of any type.
struct AnyField {
  template <typename T>
  operator T() const;  // NOLINT: stands for a value of every type
};
template <typename T, typename... Taken>
consteval std::size_t fieldCount() {
  if constexpr (requires { T{Taken{}..., AnyField{}}; }) {
    return fieldCount<T, Taken..., AnyField>();
  } else {
    return sizeof...(Taken);
  }
}

// What drawing the stroke reads besides its points, and what it does not read: between
// them every field of a stroke, so a field added to the stroke fails to build until it is
// placed in one of the two.
constexpr auto kDrawnFields = std::tuple{&DrawStroke::color,           &DrawStroke::width,
                                         &DrawStroke::isEraser,        &DrawStroke::softEraser,
                                         &DrawStroke::penSpeedOpacity, &DrawStroke::pressureWidth,
                                         &DrawStroke::brushId,         &DrawStroke::smoothness,
                                         &DrawStroke::widthScale,      &DrawStroke::opacityScale,
                                         &DrawStroke::wetMix,          &DrawStroke::seed,
                                         &DrawStroke::isMeasureQuote,  &DrawStroke::aghi,
                                         &DrawStroke::agoPx,           &DrawStroke::pelle,
                                         &DrawStroke::dentroLaLinea,   &DrawStroke::regolazioni,
                                         &DrawStroke::escapesSheet,    &DrawStroke::liftedBySelection};
// The points are compared on their own; a measurement's label, the live samples and the
// chosen zone do not change how the ink is drawn; identity is the stroke's, not its ink's.
constexpr auto kUndrawnFields = std::tuple{&DrawStroke::points, &DrawStroke::etichettaMisura,
                                           &DrawStroke::vivo, &DrawStroke::zona, &DrawStroke::identita};
static_assert(std::tuple_size_v<decltype(kDrawnFields)> + std::tuple_size_v<decltype(kUndrawnFields)> ==
                  fieldCount<DrawStroke>(),
              "a stroke's field is neither in kDrawnFields nor in kUndrawnFields");

bool drawnAlike(const DrawStroke& a, const DrawStroke& b) {
  return std::apply([&](auto... field) { return ((a.*field == b.*field) && ...); }, kDrawnFields);
}

// The boxes of runs of changed pieces: pieces next to each other share one box.
class ChangedRuns {
 public:
  void add(std::size_t piece, const QRectF& box) {
    if (box.isEmpty()) return;
    if (!boxes_.empty() && piece == last_ + 1) {
      boxes_.back() |= box;
    } else {
      boxes_.push_back(box);
    }
    last_ = piece;
  }
  std::vector<QRectF> boxes() const {
    if (boxes_.size() <= kMostChangedBoxes) return boxes_;
    QRectF all;
    for (const QRectF& box : boxes_) all |= box;
    return {all};
  }

 private:
  std::vector<QRectF> boxes_;
  std::size_t last_ = 0;
};

QRectF boxAround(QPointF centre, double reach) {
  return {centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach};
}

// The first point at which the two point lists part (the shorter one's size when one
// continues the other).
std::size_t firstPartingPoint(const DrawStroke& a, const DrawStroke& b) {
  const std::size_t shared = std::min(a.points.size(), b.points.size());
  std::size_t same = 0;
  while (same < shared && a.points[same] == b.points[same]) ++same;
  return same;
}

bool sameStampSite(const StampSite& a, const StampSite& b) {
  return a.position == b.position && a.direction == b.direction && a.pressure == b.pressure &&
         a.tilt == b.tilt && a.azimuth == b.azimuth && a.taper == b.taper;
}

// How far from its site the ink of one stamp can reach: its largest side after pressure,
// size jitter and taper, turned any way, scattered, and for machine tips their bleed.
double stampReach(const StampBrush& brush, const StampSite& site, double size) {
  const double p = std::clamp(site.pressure, 0.0, 1.0);
  const double pressure = std::max(std::fabs(1 - brush.pressureToSize + brush.pressureToSize * p), 1.0);
  const double jitter = 1 + std::fabs(brush.sizeJitter);
  double d = pressure * size * jitter * (0.5 + 0.5 * std::fabs(site.taper));
  d = std::max({d, 0.45, 0.32 * size});
  const double scatter = std::fabs(brush.scatter * size) * std::numbers::sqrt2;
  double reach = d / 2 * std::numbers::sqrt2 + scatter;
  if (brush.id.startsWith(QLatin1String("machine."))) {
    // The bleed pass: off the stamp's centre by up to 0.44 of the size, 1.22 times the
    // side, blurred by a sigma of up to 8.
    reach = std::max(reach, 0.44 * std::fabs(size) + 1.22 * d / 2 * std::numbers::sqrt2 + scatter + 3 * 8.0);
  }
  return std::isfinite(reach) ? reach + kFilterReach : 0;
}

std::vector<QRectF> stampChange(const DrawStroke& now, const std::vector<StampSite>& a,
                                const std::vector<StampSite>& b, const StampBrush& brush) {
  // Each stamp takes as many random draws as every other one, so equal sites at the same
  // place in the two lists lay equal stamps.
  const double size = now.width * now.widthScale;
  ChangedRuns runs;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && sameStampSite(a[i], b[i])) continue;
    QRectF box;
    if (i < a.size()) box |= boxAround(a[i].position, stampReach(brush, a[i], size));
    if (i < b.size()) box |= boxAround(b[i].position, stampReach(brush, b[i], size));
    runs.add(i, box);
  }
  return runs.boxes();
}

// The box of the pieces of `path` from piece `from` on, piece i running from the path's
// point i to point i + 1 as one line or one cubic (its control points included), with
// `reach` around it; none without such pieces.
std::optional<QRectF> piecesBox(const QPainterPath& path, std::size_t from, double reach) {
  RectUnion box;
  std::size_t piece = 0;
  QPointF start;
  for (int e = 0; e < path.elementCount(); ++e) {
    const QPainterPath::Element element = path.elementAt(e);
    if (element.isMoveTo()) {
      start = element;
      continue;
    }
    const bool wanted = piece++ >= from;
    if (wanted) box.addSquare(start, reach);
    if (element.isCurveTo()) {
      if (wanted) box.addSquare(element, reach);
      for (int c = 1; c <= 2 && e + 1 < path.elementCount(); ++c) {
        ++e;
        if (wanted) box.addSquare(path.elementAt(e), reach);
      }
    } else if (wanted) {
      box.addSquare(element, reach);
    }
    start = path.elementAt(e);
  }
  return box.result();
}

// The pen's curve is one path at one width and alpha: a move that changes either changes
// all of it; else the pieces of the curve that the changed points shape (a piece reads
// the two points around it as well), with half the width around them.
std::optional<std::vector<QRectF>> penChange(const DrawStroke& before, const DrawStroke& now) {
  const auto liveAlpha = [](const DrawStroke& s) {
    const std::size_t n = s.points.size();
    double a = double(strokeInk(s) >> 24) / 255.0;
    if (s.penSpeedOpacity && n >= 2)
      a = speedOpacity(a, QLineF(s.points[n - 2].position(), s.points[n - 1].position()).length());
    return a;
  };
  const double smoothness = std::clamp(now.smoothness.valore(), 0.0, 1.0);
  const auto whole = [&](const DrawStroke& s) -> QRectF {
    if (s.points.empty()) return {};
    if (s.points.size() == 1) {
      return boxAround(s.points[0].position(), std::fabs(s.width * s.widthScale) * 0.8 + kFilterReach);
    }
    return piecesBox(smoothPath(s.points, smoothness), 0, vectorLiveStrokeWidth(s) / 2 + kFilterReach)
        .value_or(QRectF());
  };
  const std::size_t changed = firstPartingPoint(before, now);
  if (changed == before.points.size() && changed == now.points.size()) return std::vector<QRectF>{};
  if (before.points.size() < 2 || now.points.size() < 2 || liveAlpha(before) != liveAlpha(now) ||
      vectorLiveStrokeWidth(before) != vectorLiveStrokeWidth(now)) {
    std::vector<QRectF> boxes;
    for (const DrawStroke* s : {&before, &now})
      if (const QRectF box = whole(*s); !box.isEmpty()) boxes.push_back(box);
    return boxes;
  }
  // Pieces from two before the first changed point on; with two points the path is a line
  // and with three a curve, so a third point changes the first piece too.
  const std::size_t from = changed >= 2 ? changed - 2 : 0;
  const double reach = vectorLiveStrokeWidth(now) / 2 + kFilterReach;
  QRectF box;
  for (const DrawStroke* s : {&before, &now})
    box |= piecesBox(smoothPath(s->points, smoothness), from, reach).value_or(QRectF());
  return std::vector<QRectF>{box};
}

// The eraser's stamps or path: a piece reads the points around it as the pen's does, and
// reaches its radius (at full pressure), turned, and its soft edge's blur.
std::optional<std::vector<QRectF>> eraserChange(const DrawStroke& before, const DrawStroke& now) {
  const std::size_t changed = firstPartingPoint(before, now);
  if (changed == before.points.size() && changed == now.points.size()) return std::vector<QRectF>{};
  const double r = eraserRadius(now);
  const double blur = now.softEraser ? 3 * CanvasRenderStrokes::_softEraserSigma(r) : 0;
  const double reach = std::fabs(r) * std::numbers::sqrt2 + blur + kFilterReach;
  if (!std::isfinite(reach)) return std::nullopt;
  const std::size_t from = changed >= 3 ? changed - 3 : 0;
  const double smoothness = std::clamp(now.smoothness.valore(), 0.0, 1.0);
  QRectF box;
  for (const DrawStroke* s : {&before, &now}) {
    const std::vector<StrokePoint>& pts = s->points;
    for (std::size_t i = from; i < pts.size(); ++i) box |= boxAround(pts[i].position(), reach);
    box |= piecesBox(smoothPath(pts, smoothness), from, reach).value_or(QRectF());
  }
  return std::vector<QRectF>{box};
}

}  // namespace

struct LiveInkSites::Laid {
  // Built in place: a stroke moved counts as changed.
  Laid(const DrawStroke& s, StampBrushPtr b)
      : stroke(s), brush(std::move(b)), sites(stampSites(stroke, *brush, StampTapers::noneUnderThePen)) {}
  bool layFor(const DrawStroke& s, const StampBrushPtr& b) const {
    return brush == b && drawnAlike(stroke, s) && stroke.points.vec() == s.points.vec();
  }

  const DrawStroke stroke;
  const StampBrushPtr brush;
  const std::vector<StampSite> sites;
};

LiveInkSites::Both LiveInkSites::of(const DrawStroke& before, const DrawStroke& now,
                                    const StampBrushPtr& brush) {
  const auto find = [&](const DrawStroke& s, const std::shared_ptr<const Laid>& also) {
    for (const std::shared_ptr<const Laid>& laid : {also, before_, now_})
      if (laid && laid->layFor(s, brush)) return laid;
    return std::make_shared<const Laid>(s, brush);
  };
  std::shared_ptr<const Laid> a = find(before, nullptr);
  std::shared_ptr<const Laid> b = find(now, a);
  before_ = std::move(a);
  now_ = std::move(b);
  return {before_->sites, now_->sites};
}

std::optional<std::vector<QRectF>> liveInkChange(const DrawStroke& before, const DrawStroke& now, double anni,
                                                 LiveInkSites* sites, WetPickUp wet) {
  if (!drawnAlike(before, now)) return std::nullopt;
  // A smudge drags the paint under it only once it lies among its layer's strokes: under
  // the pen it draws nothing at all.
  if (isSfuminoStroke(now)) return std::vector<QRectF>{};
  // Bucket strokes act on the paint under them and a measurement draws its label along
  // all of it.
  if (isSecchielloStroke(now) || now.isMeasureQuote) return std::nullopt;
  if (now.isEraser) return eraserChange(before, now);
  if (usaAgoComeGpu(now.brushId)) {
    const std::optional<QRectF> box = needleInkChange(before, now, anni);
    if (!box) return std::nullopt;
    return box->isEmpty() ? std::vector<QRectF>{} : std::vector<QRectF>{*box};
  }
  if (now.brushId) {
    const StampBrushPtr brush = BrushRegistry::instance().byId(now.brushId);
    if (brush && brush->tipImage && !brush->tipImage->isNull()) {
      // Only stamps take the wet paint up (needles and the pen's curve lay their ink as it is).
      if (now.wetMix > 0.000001 && wet != WetPickUp::fromAFixedPicture) return std::nullopt;
      if (sites) {
        const LiveInkSites::Both laid = sites->of(before, now, brush);
        return stampChange(now, laid.before, laid.now, *brush);
      }
      return stampChange(now, stampSites(before, *brush, StampTapers::noneUnderThePen),
                         stampSites(now, *brush, StampTapers::noneUnderThePen), *brush);
    }
  }
  return penChange(before, now);
}

}  // namespace orv
