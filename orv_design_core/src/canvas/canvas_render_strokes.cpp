#include "orv_design_core/src/canvas/canvas_render_strokes.h"

#include <QColor>
#include <QLineF>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"
#include "orv_design_core/src/canvas/geometry/disegna_misura.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/canvas/geometry/stamp_tint.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

double alphaOf(quint32 argb) {
  return double(argb >> 24) / 255.0;
}

// Blur sigmas go through caches keyed by a tenth of a unit; the key's own sigma is used
// so that a dot never depends on which sigma first filled the key.
double tenth(double sigma) {
  return std::round(sigma * 10.0) / 10.0;
}

// A pen's lone dot, laid as the pen lays its pieces.
void drawInkDot(Canvas& canvas, QPointF at, double radius, quint32 ink) {
  PenPiece dot;
  dot.from = dot.pull = dot.to = at;
  dot.width = 2 * radius;
  dot.alpha = alphaOf(ink);
  canvas.drawPenPieces({dot}, ink);
}

}  // namespace

bool restaDentroLaLinea(const DrawStroke& s) {
  return s.dentroLaLinea && !s.isEraser && !isSecchielloStroke(s) && !isSfuminoStroke(s);
}

CanvasPaint vectorPenPaint(quint32 argb, double width) {
  CanvasPaint paint = CanvasPaint::stroke(argb, width, Qt::RoundCap);
  paint.strokeJoin = Qt::RoundJoin;
  return paint;
}

double machineHaloSigma(double sigma) {
  return std::clamp(tenth(sigma), 0.3, 12.0);
}
double machineCoreSigma(double sigma) {
  return std::clamp(tenth(sigma), 0.1, 3.0);
}

QRectF machineDotInkBox(const MachineDot& d) {
  // The wide halo (9 r, blurred by 10) or the stretched core's soft rim (1.2 x 2 r,
  // blurred by up to 12), three sigmas out, and a pixel of antialiasing.
  const double r = std::isfinite(d.r) ? std::max(d.r, 0.0) : 0.0;
  const double reach = std::max(9.0 * r + 3 * machineHaloSigma(10.0), 2.4 * r + 36.0) + 2;
  return QRectF(d.position.x() - reach, d.position.y() - reach, 2 * reach, 2 * reach);
}

QRectF machineDotsInkBox(const std::vector<MachineDot>& dots) {
  QRectF box;
  for (const MachineDot& d : dots) box |= machineDotInkBox(d);
  return box;
}

bool outsideTheClip(const Canvas& canvas, const QRectF& local) {
  return !canvas.transform().mapRect(local).adjusted(-2, -2, 2, 2).intersects(canvas.deviceClipBounds());
}

bool CanvasRenderStrokes::drawWithStampBrush(Canvas& canvas, const DrawStroke& stroke, bool underPen) const {
  if (!stroke.brushId) return false;
  const QString context = painter_.inputs().rasterBakeUsesRealStamps ? QStringLiteral("raster_bake")
                                                                     : QStringLiteral("live_paint");
  const StampBrushPtr brush = isDiscreteNeedleTipBrushId(stroke.brushId)
                                  ? stampBrushForBake(stroke.brushId, context)
                                  : BrushRegistry::instance().byId(stroke.brushId);
  if (!brush || !brush->tipImage || brush->tipImage->isNull()) return false;
  CanvasRenderStamps(painter_)._drawStampStroke(
      canvas, stroke, *brush, underPen ? StampTapers::noneUnderThePen : StampTapers::alongTheStroke);
  return true;
}

double CanvasRenderStrokes::_softEraserSigma(double radius) {
  return std::clamp(tenth(0.35 * radius), 0.6, 40.0);
}

CanvasPaint CanvasRenderStrokes::_eraserPaint(const DrawStroke& stroke, CanvasPaintStyle style,
                                              double radius) {
  CanvasPaint paint;
  paint.style = style;
  paint.antiAlias = true;
  const double strength = eraserStrength(stroke);
  if (!stroke.softEraser && strength >= 0.999) {
    paint.blendMode = CanvasBlendMode::clear;
  } else {
    paint.blendMode = CanvasBlendMode::dstOut;
    paint.color = argbWithAlpha(0xFFFFFFFF, strength);
  }
  if (stroke.softEraser) paint.maskBlurSigma = _softEraserSigma(radius);
  return paint;
}

namespace {

// An eraser stroke's path as pen pieces at the eraser's width.
std::vector<PenPiece> eraserPieces(const DrawStroke& stroke) {
  const auto& pts = stroke.points;
  std::vector<PenPiece> pieces;
  if (pts.empty()) return pieces;
  const double r = eraserRadius(stroke);
  const auto dot = [&](QPointF at, double width) {
    PenPiece p;
    p.from = p.pull = p.to = at;
    p.width = width;
    return p;
  };
  if (pts.size() == 1) {
    pieces.push_back(dot(pts[0].position(), 2 * r * eraserPressureScale(stroke, pts[0].pressure())));
    return pieces;
  }
  const double s = std::clamp(stroke.smoothness.valore(), 0.0, 1.0);
  if (stroke.pressureWidth) {
    // Segment by segment, each as wide as its two points' mean pressure makes it.
    for (size_t i = 1; i < pts.size(); ++i) {
      PenPiece p = segmentPiece(pts, i, s > 0.001);
      const double mean = std::clamp((pts[i - 1].pressure() + pts[i].pressure()) / 2, 0.0, 1.0);
      p.width = (0.55 + 0.45 * mean) * 2 * r;
      pieces.push_back(p);
    }
    return pieces;
  }
  // The smoothed path's cubic pieces, each as the two quadratic pieces that follow its two
  // halves.
  const QPainterPath path = smoothPath(pts, s);
  QPointF at = path.elementAt(0);
  for (int i = 1; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    PenPiece p;
    p.width = 2 * r;
    if (e.isCurveTo() && i + 2 < path.elementCount()) {
      const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      const QPointF m01 = (at + c1) / 2, m12 = (c1 + c2) / 2, m23 = (c2 + end) / 2;
      const QPointF l = (m01 + m12) / 2, rr = (m12 + m23) / 2, middle = (l + rr) / 2;
      // A half's quadratic pull: (3 (c1 + c2) - p0 - p3) / 4 of that half.
      p.from = at;
      p.pull = (3.0 * (m01 + l) - at - middle) / 4.0;
      p.to = middle;
      pieces.push_back(p);
      p.from = middle;
      p.pull = (3.0 * (rr + m23) - middle - end) / 4.0;
      p.to = end;
      pieces.push_back(p);
      at = end;
      i += 2;
      continue;
    }
    p.from = at;
    p.to = e;
    p.pull = (p.from + p.to) / 2;
    pieces.push_back(p);
    at = e;
  }
  return pieces;
}

}  // namespace

void CanvasRenderStrokes::_drawEraserStroke(Canvas& canvas, const DrawStroke& stroke,
                                            KeptEraserShares* kept) const {
  if (_drawEraserStampStroke(canvas, stroke)) return;
  const auto& pts = stroke.points;
  if (pts.empty()) return;
  const double r = eraserRadius(stroke);
  // A hard eraser is laid as the engine's stamps lay it, each pixel on its edge taking its
  // share by the distance from the path, where the canvas can.
  if (!stroke.softEraser && canvas.erasePenPieces(eraserPieces(stroke), eraserStrength(stroke), kept)) return;
  // A soft one likewise, its shares blurred; a tap keeps its blurred disc.
  if (stroke.softEraser && pts.size() > 1 &&
      canvas.erasePenPiecesSoftly(eraserPieces(stroke), eraserStrength(stroke), _softEraserSigma(r), kept))
    return;
  if (pts.size() == 1) {
    canvas.drawCircle(pts[0].position(), r * eraserPressureScale(stroke, pts[0].pressure()),
                      _eraserPaint(stroke, CanvasPaintStyle::fill, r));
    return;
  }
  CanvasPaint paint = _eraserPaint(stroke, CanvasPaintStyle::stroke, r);
  paint.strokeCap = Qt::RoundCap;
  paint.strokeJoin = Qt::RoundJoin;
  const double s = std::clamp(stroke.smoothness.valore(), 0.0, 1.0);
  if (!stroke.pressureWidth) {
    paint.strokeWidth = 2 * r;
    canvas.drawPath(smoothPath(pts, s), paint);
    return;
  }
  const auto segment = [&](size_t i) {
    if (s > 0.001) return smoothedSegment(pts, i);
    QPainterPath line(pts[i - 1].position());
    line.lineTo(pts[i].position());
    return line;
  };
  const auto width = [&](size_t i) {
    const double mean = std::clamp((pts[i - 1].pressure() + pts[i].pressure()) / 2, 0.0, 1.0);
    return (0.55 + 0.45 * mean) * 2 * r;
  };
  if (paint.blendMode == CanvasBlendMode::clear) {
    for (size_t i = 1; i < pts.size(); ++i) {
      paint.strokeWidth = width(i);
      canvas.drawPath(segment(i), paint);
    }
    return;
  }
  // An eraser that takes a part of the ink (or blurs its edge) takes it once where its
  // segments' round ends lie over each other: the segments are one shape, taken away in
  // one pass, as the path without pressure size is.
  QPainterPath shape;
  shape.setFillRule(Qt::WindingFill);
  QPainterPathStroker stroker;
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  for (size_t i = 1; i < pts.size(); ++i) {
    stroker.setWidth(width(i));
    shape.addPath(stroker.createStroke(segment(i)));
  }
  canvas.drawPath(shape, _eraserPaint(stroke, CanvasPaintStyle::fill, r));
}

bool CanvasRenderStrokes::_drawEraserStampStroke(Canvas& canvas, const DrawStroke& stroke) const {
  if (!stroke.isEraser || stroke.points.empty() || !stroke.brushId || stroke.brushId->isEmpty() ||
      *stroke.brushId == QLatin1String("vector.classic")) {
    return false;
  }
  const StampBrushPtr brush = BrushRegistry::instance().byId(stroke.brushId);
  if (!brush || !brush->tipImage || brush->tipImage->isNull()) return false;
  const QImage& tip = *brush->tipImage;
  const double r = eraserRadius(stroke);
  CanvasPaint paint = _eraserPaint(stroke, CanvasPaintStyle::fill, r);
  paint.filterQuality = CanvasFilterQuality::low;
  const double d = 2 * r;
  auto stampAt = [&](QPointF centre, double pressure) {
    const double side = d * eraserPressureScale(stroke, pressure);
    canvas.drawImageRect(tip, QRectF(tip.rect()),
                         QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), paint);
  };
  const auto& pts = stroke.points;
  if (pts.size() == 1) {
    stampAt(pts[0].position(), pts[0].pressure());
    return true;
  }
  const double spacing = brush->spacing > 0 ? brush->spacing : 0.12;
  const double step = std::max(d * std::clamp(spacing, 0.05, 1.0), 0.75);
  for (size_t i = 1; i < pts.size(); ++i) {
    const QPointF a = pts[i - 1].position(), b = pts[i].position();
    const int k = std::max(static_cast<int>(std::ceil(QLineF(a, b).length() / step)), 1);
    for (int j = i == 1 ? 0 : 1; j <= k; ++j) {
      const double t = double(j) / k;
      stampAt(a + (b - a) * t, pts[i - 1].pressure() + (pts[i].pressure() - pts[i - 1].pressure()) * t);
    }
  }
  return true;
}

std::vector<QPointF> measureQuotePolyline(const DrawStroke& stroke) {
  const auto& pts = stroke.points;
  if (pts.size() == 2) return {pts.front().position(), pts.back().position()};
  std::vector<QPointF> line;
  if (pts.empty()) return line;
  const QPainterPath path = smoothPath(pts, 0.55);
  // Each contour of the path is sampled on its own.
  QPainterPath contour;
  auto sample = [&](const QPainterPath& c) {
    const double length = c.length();
    for (double at = 0; at <= length; at += 2) line.push_back(c.pointAtPercent(c.percentAtLength(at)));
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      if (!contour.isEmpty()) sample(contour);
      contour = QPainterPath(QPointF(e.x, e.y));
    } else if (e.isLineTo()) {
      contour.lineTo(e.x, e.y);
    } else if (e.isCurveTo()) {
      const auto c1 = path.elementAt(i + 1), c2 = path.elementAt(i + 2);
      contour.cubicTo(QPointF(e.x, e.y), QPointF(c1.x, c1.y), QPointF(c2.x, c2.y));
      i += 2;
    }
  }
  if (!contour.isEmpty() || contour.elementCount() > 0) sample(contour);
  line.push_back(pts.back().position());
  return line;
}

void CanvasRenderStrokes::_drawMeasureQuoteStroke(Canvas& canvas, const DrawStroke& stroke,
                                                  quint32 colour) const {
  disegnaMisura(canvas, measureQuotePolyline(stroke), colour, stroke.etichettaMisura,
                stroke.width * stroke.widthScale);
}

void CanvasRenderStrokes::_drawStroke(Canvas& canvas, const DrawStroke& stroke, bool live) const {
  if (stroke.points.empty()) return;
  const bool underPen = live || painter_.isActiveStroke(stroke);
  if (stroke.isEraser) {
    if (!underPen) _drawEraserStroke(canvas, stroke);
    return;
  }
  if (isSecchielloStroke(stroke)) {
    if (!underPen) _drawSecchielloStroke(canvas, stroke);
    return;
  }
  if (isSfuminoStroke(stroke)) return;
  const quint32 ink = strokeInk(stroke);
  if (stroke.isMeasureQuote) {
    if (painter_.inputs().excludeMeasureContent) return;
    if (stroke.points.size() >= 2) {
      _drawMeasureQuoteStroke(canvas, stroke, ink);
      return;
    }
  }
  if (drawWithStampBrush(canvas, stroke, underPen)) return;
  if (stroke.points.size() == 1) {
    drawDot(canvas, stroke, ink);
    return;
  }
  _drawVectorStroke(canvas, stroke, live, std::clamp(stroke.smoothness.valore(), 0.0, 1.0));
}

void CanvasRenderStrokes::drawDot(Canvas& canvas, const DrawStroke& stroke, quint32 ink) const {
  const double f =
      stroke.pressureWidth ? 0.28 + 0.52 * StudioPressureCurve::apply(stroke.points[0].pressure()) : 0.5;
  drawInkDot(canvas, stroke.points[0].position(), stroke.width * stroke.widthScale * f, ink);
}

void CanvasRenderStrokes::_drawVectorStroke(Canvas& canvas, const DrawStroke& stroke, bool live,
                                            double smoothness) const {
  const quint32 ink = strokeInk(stroke);
  if (live || painter_.isActiveStroke(stroke)) {
    _drawActiveVectorStrokeLivePath(canvas, stroke, ink, smoothness);
    return;
  }
  const auto& pts = stroke.points;
  std::vector<double> lengths(pts.size(), 0.0);
  double total = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    total += lengths[i] = QLineF(pts[i - 1].position(), pts[i].position()).length();
  if (total < 0.000001) {
    const double d = stroke.pressureWidth
                         ? stroke.width * (0.32 + 0.68 * StudioPressureCurve::apply(pts[0].pressure()))
                         : stroke.width.valore();
    drawInkDot(canvas, pts[0].position(), d * stroke.widthScale / 2, ink);
    return;
  }
  const VectorTapers tapers = vectorTapers(stroke.pressureWidth);
  // Each segment is a piece at its width and grained alpha: a straight one from point to
  // point, or, smoothed, a curve from the middle of the segment before (the first point for
  // the first segment) through the segment's first point to its own middle. An opaque pen's
  // pieces lay the ink they would alone; a translucent one (or one a fast hand lightened) is
  // one coverage at the alpha of its densest piece, so the joints do not darken.
  std::vector<PenPiece> pieces;
  pieces.reserve(pts.size() - 1);
  double run = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const double t = (run + lengths[i] / 2) / total;
    run += lengths[i];
    const double taper = taperFactor(t, tapers.in, tapers.out);
    PenPiece piece = segmentPiece(pts, i, smoothness > 0.001);
    piece.width = vectorSegmentStrokeWidth(stroke.pressureWidth, stroke.width,
                                           (pts[i - 1].pressure() + pts[i].pressure()) / 2, taper,
                                           (pts[i - 1].tilt() + pts[i].tilt()) / 2, stroke.widthScale);
    double a = alphaOf(ink);
    if (stroke.penSpeedOpacity) a = speedOpacity(a, lengths[i]);
    piece.overPieces = a >= kPenOpaqueEnough;
    piece.alpha = penGrain(a, pts[i - 1].position());
    pieces.push_back(piece);
  }
  canvas.drawPenPieces(pieces, ink);
}

void CanvasRenderStrokes::_drawActiveVectorStrokeLivePath(Canvas& canvas, const DrawStroke& stroke,
                                                          quint32 ink, double smoothness) const {
  const auto& pts = stroke.points;
  if (pts.size() < 2) return;
  double a = alphaOf(ink);
  if (stroke.penSpeedOpacity) {
    a = speedOpacity(a, QLineF(pts[pts.size() - 2].position(), pts.back().position()).length());
  }
  canvas.drawPath(smoothPath(pts, smoothness),
                  vectorPenPaint(argbWithAlpha(ink, a), vectorLiveStrokeWidth(stroke)));
}

void CanvasRenderStrokes::_drawSecchielloStroke(Canvas& canvas, const DrawStroke& stroke,
                                                CanvasBlendMode blend) const {
  const QPainterPath path = pathDelSecchiello(stroke);
  const QRectF bounds = path.boundingRect();
  if (!(bounds.left() < bounds.right()) || !(bounds.top() < bounds.bottom())) return;
  const double alpha = alphaOf(stroke.color) * stroke.opacityScale;
  canvas.drawPath(path, CanvasPaint::fill(argbWithAlpha(stroke.color, alpha), blend));
}

void CanvasRenderStrokes::_drawMachineStroke(Canvas& canvas, const MachineStroke& stroke) const {
  if (stroke.dots.empty()) return;
  // A repaint of a box draws only the hits whose ink reaches it.
  std::vector<MachineDot> near;
  for (const MachineDot& d : stroke.dots)
    if (!outsideTheClip(canvas, machineDotInkBox(d))) near.push_back(d);
  const quint32 ink = stroke.ink;
  CanvasPaint halo = CanvasPaint::fill(ink);
  for (const MachineDot& d : near) {
    if (!d.b) continue;
    halo.color = argbWithAlpha(lerpArgb(ink, 0xFF7A8BAD, 0.55), std::clamp(0.24 * d.o, 0.0, 0.55));
    halo.maskBlurSigma = machineHaloSigma(5.5);
    canvas.drawCircle(d.position, 5.5 * d.r, halo);
  }
  for (const MachineDot& d : near) {
    if (!d.b) continue;
    halo.color = argbWithAlpha(lerpArgb(ink, 0xFF9095B8, 0.7), std::clamp(0.1 * d.o, 0.0, 0.35));
    halo.maskBlurSigma = machineHaloSigma(10.0);
    canvas.drawCircle(d.position, 9.0 * d.r, halo);
  }
  CanvasPaint shape = CanvasPaint::fill(ink);
  CanvasPaint rim = CanvasPaint::stroke(ink, 0.6, Qt::FlatCap);
  for (const MachineDot& d : near) {
    const double s = std::clamp(d.ts, 0.5, 2.0);
    const double ax = d.r * s, ay = d.r / s, g = std::max(ax, ay);
    const double l = (d.sp > 0 && d.sp < 140) ? 1.22 : d.sp >= 380 ? 0.82 : 1.0;
    const double oh = std::clamp(0.3 * d.o * l, 0.0, 0.55);
    const double m = std::clamp(d.o * l, 0.0, 1.0);
    QColor w = QColor::fromRgba(ink);
    const double satScale = 1 - 0.48 * std::clamp(d.sp / 640.0, 0.0, 1.0);
    w.setHslF(w.hslHueF(), std::clamp(w.hslSaturationF() * satScale, 0.0, 1.0), w.lightnessF(), w.alphaF());
    const quint32 colour = w.rgba();
    const bool rotated = d.da != 0 && std::fabs(s - 1) > 0.04;
    CanvasAutoRestore restore(canvas);
    QPointF centre = d.position;
    if (rotated) {
      canvas.save();
      canvas.translate(d.position.x(), d.position.y());
      canvas.rotate(d.da);
      centre = QPointF(0, 0);
    }
    shape.color = argbWithAlpha(colour, oh);
    shape.maskBlurSigma = machineHaloSigma(0.55 * g);
    canvas.drawOval(QRectF(centre.x() - 1.2 * ax, centre.y() - 1.2 * ay, 2.4 * ax, 2.4 * ay), shape);
    shape.color = argbWithAlpha(colour, m);
    shape.maskBlurSigma = machineCoreSigma(0.12 * g);
    const QRectF core(centre.x() - ax, centre.y() - ay, 2 * ax, 2 * ay);
    canvas.drawOval(core, shape);
    if (g > 1.2) {
      rim.color = argbWithAlpha(colour, std::clamp(0.55 * m, 0.0, 0.7));
      canvas.drawOval(core, rim);
    }
  }
}

void CanvasRenderStrokes::_drawEraserCursor(Canvas& canvas, const DrawStroke& stroke) const {
  if (stroke.points.empty()) return;
  const QPointF at = stroke.points.back().position();
  const double r = eraserRadius(stroke);
  canvas.drawCircle(at, r, CanvasPaint::stroke(argbWithAlpha(0xFF0A84FF, 0.9), 1.4, Qt::FlatCap));
  canvas.drawCircle(at, r, CanvasPaint::stroke(argbWithAlpha(0xFFFFFFFF, 0.82), 0.9, Qt::FlatCap));
}

}  // namespace orv
