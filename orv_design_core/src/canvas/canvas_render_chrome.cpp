#include "orv_design_core/src/canvas/canvas_render_chrome.h"

#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/canvas/canvas_render_images.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione_disegno.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv {

namespace {

constexpr double kGridStep = 36;
constexpr double kMeshStep = 28;

struct LabelColours {
  quint32 text;
  quint32 fill;
  quint32 border;
};

LabelColours labelColours(bool light) {
  if (light) return {0xFF111827, 0xE6FFFFFF, 0xFF9CA3AF};
  return {0xFFE8EAED, 0xEE2A2A32, 0xFF6B7280};
}

CanvasPaint strokePaint(quint32 argb, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
  return CanvasPaint::stroke(argb, width, cap);
}

// A white disc with a ring of the same radius: the look of every handle.
void drawHandle(Canvas& canvas, QPointF centre, double radius, const CanvasPaint& ring) {
  canvas.drawCircle(centre, radius, CanvasPaint::fill(0xFFFFFFFF));
  canvas.drawCircle(centre, radius, ring);
}

TextParagraph labelText(const QString& text, double fontSize, quint32 colour) {
  TextStyle style;
  style.fontSize = fontSize;
  style.fontWeight = 600;
  style.lineHeight = 1.2;
  style.color = colour;
  return TextParagraph(text, style, TextAlign::left, std::nullopt);
}

// Cuts the segment from -> to into dashes of `on` every `period` units, alternating colour.
void dashesAlong(std::vector<MarqueeDash>& out, QPointF from, QPointF to, double on, double period) {
  const double length = QLineF(from, to).length();
  if (length < 0.5) return;
  const QPointF unit = (to - from) / length;
  bool dark = true;
  for (double t = 0; t < length; t += period) {
    out.push_back({from + unit * t, from + unit * std::min(t + on, length), dark});
    dark = !dark;
  }
}

}  // namespace

double CanvasRenderChrome::viewScale() const {
  const double s = painter_.inputs().symmetryViewScale;
  return s > 0 ? s : 1.0;
}

QRectF CanvasRenderChrome::window(QSizeF size) const {
  return painter_.inputs().finestraGpu.value_or(QRectF(QPointF(0, 0), size));
}

// --- The foreground pass ---

void CanvasRenderChrome::_paintForegroundChrome(Canvas& canvas, QSizeF size) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  if (in.paintOnlyLayerIndex) return;
  if (in.chromeOverlayOnly && in.metalOwnsDocument) _paintFuoriDallaGpu(canvas, size);
  if (in.activeStroke && in.activeStroke->isEraser) {
    CanvasRenderStrokes(painter_)._drawEraserCursor(canvas, *in.activeStroke);
  }
  if (in.quickShapePreview) _drawQuickShapePreview(canvas, *in.quickShapePreview);
  if (in.selectionContourPreview && in.selectionContourPreview->size() >= 2) {
    _drawContourPreview(canvas, *in.selectionContourPreview);
  }
  const CanvasRenderImages images(painter_);
  if (in.warpPreviewGriglia && in.warpPreviewImageId && images._findImage(*in.warpPreviewImageId)) {
    disegnaManiglieGriglia(canvas, *in.warpPreviewGriglia);
    if (in.cerchioModella)
      disegnaCerchioModella(canvas, in.cerchioModella->centro, in.cerchioModella->raggio);
  }
  if (!in.hideImageSelectionHandles && in.selectedImageId) {
    if (const ImageElementPtr image = images._findImage(*in.selectedImageId)) {
      _drawSelectionHandles(canvas, *image);
      if (!in.hideFixedCmLabel) _drawCmLabelForRect(canvas, image->rect(), image->size);
    }
  }
  if (in.selectedLayerBounds) {
    _drawLayerSelectionHandles(canvas, *in.selectedLayerBounds, in.meshDeformGrid, in.selectedLayerRotation);
    if (!in.hideFixedCmLabel)
      _drawCmLabelForRect(canvas, *in.selectedLayerBounds, in.selectedLayerBounds->size());
  }
  if (in.rotationHudLabel && in.rotationHudScenePoint) {
    _drawRotationHudPill(canvas, *in.rotationHudScenePoint, *in.rotationHudLabel);
  }
  if (in.selectionMarquee && in.selectionMarquee->width() > 1 && in.selectionMarquee->height() > 1) {
    _drawMarquee(canvas, *in.selectionMarquee);
  }
}

// --- Grid and symmetry ---

void CanvasRenderChrome::_drawLightGrid(Canvas& canvas, QSizeF size) const {
  const bool light = painter_.inputs().isLightBackground;
  const CanvasPaint paint = strokePaint(light ? 0x26000000 : 0x14FFFFFF, light ? 0.4 : 0.35);
  for (double x = 0; x <= size.width(); x += kGridStep) canvas.drawLine({x, 0}, {x, size.height()}, paint);
  for (double y = 0; y <= size.height(); y += kGridStep) canvas.drawLine({0, y}, {size.width(), y}, paint);
}

void CanvasRenderChrome::_drawSymmetryGuides(Canvas& canvas, QSizeF size) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  CanvasPaint paint =
      strokePaint(argbWithAlpha(kChromeBlue, 0.55), 1.0 / std::max(in.symmetryViewScale, 0.05));
  paint.antiAlias = true;
  const QPointF centre = in.symmetryCenter.value_or(QPointF(size.width() / 2, size.height() / 2));
  const double a = in.symmetryAngle;
  const double reach = std::hypot(size.width(), size.height());
  auto axis = [&](double theta) {
    const QPointF d(std::cos(theta) * reach, std::sin(theta) * reach);
    canvas.drawLine(centre - d, centre + d, paint);
  };
  {
    CanvasAutoRestore restore(canvas);
    canvas.save();
    canvas.clipRect(QRectF(QPointF(0, 0), size));
    if (in.symmetryAxes < 2) {
      if (in.symmetryVertical) axis(a + std::numbers::pi / 2);
      if (in.symmetryHorizontal) axis(a);
    } else {
      for (int i = 0; i < in.symmetryAxes; ++i) axis(a + i * std::numbers::pi / in.symmetryAxes);
    }
  }
  if (in.symmetryEditMode) _drawSymmetryEditHandles(canvas, centre, a);
}

void CanvasRenderChrome::_drawSymmetryEditHandles(Canvas& canvas, QPointF centre, double angle) const {
  const double s = viewScale();
  const double radius = 84 / s;
  const QPointF handle = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
  const CanvasPaint dotted = strokePaint(kChromeBlue, 1.5 / s);
  disegnaAnelloTratteggiato(canvas, centre, radius, 36, 10, 5, dotted);
  canvas.drawCircle(centre, 10 / s, CanvasPaint::fill(kChromeBlue));
  drawHandle(canvas, handle, 9 / s, strokePaint(kChromeBlue, 2.5 / s));
}

void CanvasRenderChrome::_drawQuickShapePreview(Canvas& canvas, const QuickShapeGeometry& geometry) const {
  const std::vector<QPointF> points =
      painter_.inputs().quickShapePreviewPoints.value_or(ShapeRecognizer::sampleStrokePoints(geometry, 2.2));
  if (points.size() >= 2) {
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    if (geometry.closed) path.closeSubpath();
    CanvasPaint pen = strokePaint(argbWithAlpha(0xFF12121A, 0.85), geometry.strokeWidth, Qt::RoundCap);
    pen.strokeJoin = Qt::RoundJoin;
    canvas.drawPath(path, pen);
  }
  const double s = std::max(painter_.inputs().symmetryViewScale, 0.05);
  const CanvasPaint ring = strokePaint(kChromeBlue, 3 / s);
  for (QPointF p : geometry.controlPoints) drawHandle(canvas, p, 12 / s, ring);
}

// --- Handles and labels ---

void CanvasRenderChrome::drawHandles(Canvas& canvas, const QRectF& rect, double rotation, double outlineWidth,
                                     bool meshGrid) const {
  const MisureManiglie m = misure();
  const CanvasPaint outline = strokePaint(kChromeBlue, outlineWidth);
  const CanvasPaint ring = strokePaint(kChromeBlue, 1.35);
  CanvasAutoRestore restore(canvas);
  if (rotation != 0) {
    const QPointF c = rect.center();
    canvas.save();
    canvas.translate(c.x(), c.y());
    canvas.rotate(rotation);
    canvas.translate(-c.x(), -c.y());
  }
  canvas.drawRect(rect, outline);
  for (QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
    drawHandle(canvas, corner, m.angolo(), ring);
  }
  const QPointF top((rect.left() + rect.right()) / 2, rect.top());
  const QPointF bottom(top.x(), rect.bottom());
  const QPointF left(rect.left(), (rect.top() + rect.bottom()) / 2);
  const QPointF right(rect.right(), left.y());
  for (QPointF mid : {top, bottom, left, right}) drawHandle(canvas, mid, m.linea(8), ring);
  const QPointF knob = top - QPointF(0, m.distanzaRuota());
  canvas.drawLine(top, knob, outline);
  drawHandle(canvas, knob, m.ruota(), ring);
  if (meshGrid) _drawLayerSelectionMeshGrid(canvas, rect);
}

void CanvasRenderChrome::_drawSelectionHandles(Canvas& canvas, const ImageElement& image) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  if (in.warpPreviewGriglia && in.warpPreviewImageId == image.id) return;
  drawHandles(canvas, image.rect(), image.rotation, in.selectionUniform ? 2.25 : 1.85, in.meshDeformGrid);
}

void CanvasRenderChrome::_drawLayerSelectionHandles(Canvas& canvas, const QRectF& bounds, bool meshGrid,
                                                    double rotation) const {
  drawHandles(canvas, bounds, rotation, 1.85, meshGrid);
}

void CanvasRenderChrome::_drawLayerSelectionMeshGrid(Canvas& canvas, const QRectF& rect) {
  const CanvasPaint paint = strokePaint(argbWithAlpha(0xFF7C5CFC, 0.35), 0.6);
  for (double x = rect.left(); x <= rect.right(); x += kMeshStep) {
    canvas.drawLine({x, rect.top()}, {x, rect.bottom()}, paint);
  }
  for (double y = rect.top(); y <= rect.bottom(); y += kMeshStep) {
    canvas.drawLine({rect.left(), y}, {rect.right(), y}, paint);
  }
}

QString CanvasRenderChrome::cmLabelText(QSizeF sceneSize, double pxPerCm) {
  return QStringLiteral("%1 × %2 cm")
      .arg(sceneSize.width() / pxPerCm, 0, 'f', 1)
      .arg(sceneSize.height() / pxPerCm, 0, 'f', 1);
}

void CanvasRenderChrome::drawLabelBox(Canvas& canvas, const QRectF& box, double radius, double border) const {
  const LabelColours colours = labelColours(painter_.inputs().isLightBackground);
  QPainterPath rounded;
  rounded.addRoundedRect(box, radius, radius);
  canvas.drawPath(rounded, CanvasPaint::fill(colours.fill));
  canvas.drawPath(rounded, strokePaint(colours.border, border));
}

void CanvasRenderChrome::_drawCmLabelForRect(Canvas& canvas, const QRectF& rect, QSizeF sceneSize) const {
  const double pxPerCm = painter_.pxPerCm();
  if (!(pxPerCm >= 0.000001)) return;
  const MisureManiglie m = misure();
  const TextParagraph text = labelText(cmLabelText(sceneSize, pxPerCm), m.linea(16),
                                       labelColours(painter_.inputs().isLightBackground).text);
  const QRectF box(rect.left(), rect.bottom() + m.linea(8) + m.linea(6), text.width() + m.linea(20),
                   text.height() + m.linea(12));
  drawLabelBox(canvas, box, m.linea(8), m.linea(1));
  text.paint(canvas, box.topLeft() + QPointF(m.linea(10), m.linea(6)));
}

void CanvasRenderChrome::_drawRotationHudPill(Canvas& canvas, QPointF point, const QString& label) const {
  const TextParagraph text = labelText(label, 12, labelColours(painter_.inputs().isLightBackground).text);
  const double w = text.width() + 10, h = text.height() + 6;
  const QRectF box(point.x() - w / 2, point.y() - text.height() - 14, w, h);
  drawLabelBox(canvas, box, 4, 1.0);
  text.paint(canvas, box.topLeft() + QPointF(5, 3));
}

// --- Marquee and contour ---

std::vector<MarqueeDash> marqueeDashes(QPointF from, QPointF to) {
  std::vector<MarqueeDash> dashes;
  dashesAlong(dashes, from, to, 3.85, 7);
  return dashes;
}

void CanvasRenderChrome::_drawMarquee(Canvas& canvas, const QRectF& rect) {
  const CanvasPaint dark = strokePaint(0xFF2E2E3A, 1.4), light = strokePaint(0xFFBBBBCC, 1.4);
  const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
  for (int side = 0; side < 4; ++side) {
    for (const MarqueeDash& d : marqueeDashes(corners[side], corners[(side + 1) % 4])) {
      canvas.drawLine(d.from, d.to, d.dark ? dark : light);
    }
  }
}

std::vector<MarqueeDash> contourAnts(const std::vector<QPointF>& points, double offset) {
  constexpr double kDark = 7, kLight = 4, kPeriod = kDark + kLight;
  std::vector<MarqueeDash> ants;
  double phase = std::fmod(offset, kPeriod);
  if (phase < 0) phase += kPeriod;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const double length = QLineF(a, b).length();
    if (length < 0.5) continue;
    const QPointF unit = (b - a) / length;
    double t = 0;
    while (t < length) {
      const bool dark = phase < kDark;
      const double left = (dark ? kDark : kPeriod) - phase;
      const double step = std::min(left, length - t);
      ants.push_back({a + unit * t, a + unit * (t + step), dark});
      t += step;
      phase = std::fmod(phase + step, kPeriod);
    }
  }
  return ants;
}

void CanvasRenderChrome::_drawContourPreview(Canvas& canvas, const std::vector<QPointF>& contour) const {
  const bool closed = contour.size() >= 4 && contour.back() == contour.front();
  if (closed) {
    CanvasAutoRestore restore(canvas);
    canvas.saveLayer(std::nullopt, CanvasPaint{});
    canvas.drawColor(0x55000000);
    QPainterPath inside(contour.front());
    for (std::size_t i = 1; i < contour.size(); ++i) inside.lineTo(contour[i]);
    inside.closeSubpath();
    canvas.drawPath(inside, CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear));
  }
  const double width = closed ? 2.2 : 2.0;
  const CanvasPaint dark = strokePaint(0xFF3A3A4A, width, Qt::RoundCap);
  const CanvasPaint light = strokePaint(0xFFBBBBCC, width, Qt::RoundCap);
  const double offset = closed ? std::fmod(painter_.inputs().contourBlinkPhase * 22, 11) : 0;
  for (const MarqueeDash& d : contourAnts(contour, offset))
    canvas.drawLine(d.from, d.to, d.dark ? dark : light);
  canvas.drawCircle(contour.front(), 5, CanvasPaint::fill(0xFF3A3A4A));
  canvas.drawCircle(contour.front(), 5, strokePaint(argbWithAlpha(0xFFFFFFFF, 0.65), 1.5));
  if (contour.size() >= 3 && QLineF(contour.back(), contour.front()).length() < 28) {
    canvas.drawCircle(contour.front(), 9, CanvasPaint::fill(argbWithAlpha(kChromeBlue, 0.45)));
  }
}

}  // namespace orv
