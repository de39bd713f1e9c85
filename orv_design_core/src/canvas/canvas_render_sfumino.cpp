#include "orv_design_core/src/canvas/canvas_render_sfumino.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/painter_rules/ricolora.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

namespace {

// A W × H image of what draw paints on a fresh canvas over it.
QImage immagineDa(int width, int height, const std::function<void(Canvas&)>& draw) {
  RecordingCanvas recorder(QRectF(0, 0, width, height));
  draw(recorder);
  return recorder.finishRecording().toImage(QSize(width, height));
}

std::pair<int, int> rangeClamped(const std::vector<DrawStrokePtr>& strokes, int start, int end) {
  const int n = static_cast<int>(strokes.size());
  const int a = std::clamp(start, 0, n);
  return {a, std::clamp(end, a, n)};
}

bool isRecolourBucket(const DrawStroke& stroke) {
  return isSecchielloStroke(stroke) && ricoloraDelSecchiello(stroke).has_value();
}

std::array<double, 4> rgbaOf(quint32 argb) {
  return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
          (argb >> 24) / 255.0};
}

// The off-screen image a run of strokes is drawn into: the sheet's box in device pixels,
// cut to the canvas's clip, and the map from canvas units to its pixels.
struct ImmagineDellaFila {
  double left = 0;
  double top = 0;
  int width = 0;
  int height = 0;
  QTransform local;
  double det = 0;
};

// None when the transform cannot be inverted, the box is empty or not finite, or a side
// exceeds `maxSide`.
std::optional<ImmagineDellaFila> immagineDellaFila(const QTransform& t, const QRectF& clip, QSizeF size,
                                                   int maxSide) {
  if (!t.isInvertible()) return std::nullopt;
  const double det = t.m11() * t.m22() - t.m12() * t.m21();
  if (!std::isfinite(det) || std::abs(det) < 0.000000001) return std::nullopt;
  const QRectF sheet(QPointF(0, 0), size);
  const QRectF device = t.map(QPolygonF(sheet)).boundingRect().intersected(clip);
  if (device.isEmpty() || !std::isfinite(device.left()) || !std::isfinite(device.top()) ||
      !std::isfinite(device.right()) || !std::isfinite(device.bottom())) {
    return std::nullopt;
  }
  ImmagineDellaFila box;
  box.left = std::floor(device.left());
  box.top = std::floor(device.top());
  const double w = std::ceil(device.right()) - box.left;
  const double h = std::ceil(device.bottom()) - box.top;
  if (!(w >= 1 && w <= maxSide && h >= 1 && h <= maxSide)) return std::nullopt;
  box.width = static_cast<int>(w);
  box.height = static_cast<int>(h);
  box.local = t * QTransform::fromTranslate(-box.left, -box.top);
  box.det = det;
  return box;
}

// `source` with one smudge stroke drawn over it by the program; none when it drew nothing.
std::optional<QImage> conLoSfumino(const QImage& source, const DrawStroke& stroke,
                                   const ImmagineDellaFila& box, const SfuminoPerIlPainter& programma) {
  std::vector<GpuPointerSample> campioni;
  campioni.reserve(stroke.points.size());
  for (size_t i = 0; i < stroke.points.size(); ++i) {
    const QPointF p = box.local.map(stroke.points[i].position());
    campioni.push_back(
        {p.x(), p.y(), pressioneSfuminoDalPunto(stroke.points[i].pressure()), 0, 0, i / 120.0});
  }
  // The stroke width in device pixels, never below half a pixel.
  const double raggio = std::max(stroke.width * stroke.widthScale * std::sqrt(std::abs(box.det)), 0.5);
  bool disegnato = false;
  QImage next = immagineDa(box.width, box.height, [&](Canvas& c) {
    c.drawImage(source, QPointF(0, 0), CanvasPaint());
    disegnato = programma.disegna(c, campioni, raggio, source);
  });
  if (!disegnato) return std::nullopt;
  return next;
}

}  // namespace

bool CanvasRenderSfumino::_strokeRangeInFila(const std::vector<DrawStrokePtr>& strokes, int start, int end) {
  const auto [a, b] = rangeClamped(strokes, start, end);
  return std::any_of(strokes.begin() + a, strokes.begin() + b, [](const DrawStrokePtr& s) {
    return s && (isSfuminoStroke(*s) || isRecolourBucket(*s));
  });
}

std::vector<DrawStrokePtr> CanvasRenderSfumino::_trattiInFila(const std::vector<DrawStrokePtr>& strokes,
                                                              int start, int end) {
  const auto [a, b] = rangeClamped(strokes, start, end);
  return {strokes.begin() + a, strokes.begin() + b};
}

bool CanvasRenderSfumino::_drawStrokesInFila(Canvas& canvas, const std::vector<DrawStrokePtr>& strokes,
                                             QSizeF size) const {
  const auto programma = sfuminoPerIlPainter();
  if (!programma && std::any_of(strokes.begin(), strokes.end(),
                                [](const DrawStrokePtr& s) { return s && isSfuminoStroke(*s); })) {
    return false;
  }
  const QTransform t = canvas.transform();
  const std::optional<ImmagineDellaFila> box =
      immagineDellaFila(t, canvas.deviceClipBounds(), size, kMaxSide);
  if (!box) return false;
  const int width = box->width;
  const int height = box->height;

  const CanvasRenderStrokes renderer(painter_);
  std::optional<QImage> accumulated;
  std::vector<const DrawStroke*> pending;

  // Lays the pending strokes into the image: bucket fills go under the paint already
  // there, as on the engine; the live bucket stroke is left to the live ink.
  const auto posa = [&] {
    if (pending.empty()) return;
    QImage next = immagineDa(width, height, [&](Canvas& c) {
      if (accumulated) c.drawImage(*accumulated, QPointF(0, 0), CanvasPaint());
      c.setTransform(box->local);
      for (const DrawStroke* s : pending) {
        if (isSecchielloStroke(*s)) {
          if (!painter_.isActiveStroke(*s)) renderer._drawSecchielloStroke(c, *s, CanvasBlendMode::dstOver);
        } else {
          renderer._drawStroke(c, *s);
        }
      }
    });
    accumulated = std::move(next);
    pending.clear();
  };

  for (const DrawStrokePtr& ptr : strokes) {
    if (!ptr) continue;
    const DrawStroke& stroke = *ptr;
    if (isSecchielloStroke(stroke)) {
      if (const auto ricolora = ricoloraDelSecchiello(stroke)) {
        posa();
        if (!accumulated || painter_.isActiveStroke(stroke)) continue;
        QPainterPath path = box->local.map(pathDelSecchiello(stroke));
        path.setFillRule(Qt::OddEvenFill);
        const QImage source = *accumulated;
        accumulated = immagineDa(width, height, [&](Canvas& c) {
          c.drawImage(source, QPointF(0, 0), CanvasPaint());
          ricoloraSuTela(c, source, path, *ricolora, rgbaOf(stroke.color));
        });
        continue;
      }
    }
    if (!isSfuminoStroke(stroke)) {
      pending.push_back(&stroke);
      continue;
    }
    posa();
    if (!accumulated || stroke.points.empty()) continue;
    if (std::optional<QImage> next = conLoSfumino(*accumulated, stroke, *box, *programma)) {
      accumulated = std::move(*next);
    }
  }
  posa();
  if (!accumulated) return true;

  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.concat(t.inverted());
  canvas.drawImage(*accumulated, QPointF(box->left, box->top), CanvasPaint());
  return true;
}

}  // namespace orv
