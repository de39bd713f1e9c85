// What the CPU paints outside the GPU window while the engine owns the document: ink that
// escapes the sheet, strokes lifted into a selection, the escaped live stroke, the live
// eraser, layers moved live past the window, images astride its edge and, when the engine
// draws the texts and measure quotes, what of them lies past the window. For a passive sheet
// the window is the sheet and only what reaches past its edge is painted. Nothing is painted
// where the canvas is clipped inside the window, unless an image is left to the CPU.

#include <QPainterPath>
#include <algorithm>

#include "orv_design_core/src/canvas/canvas_render_chrome.h"
#include "orv_design_core/src/canvas/canvas_render_images.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/ancora_fuori.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"

namespace orv {

namespace {

bool inside(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

bool strokeLeaves(const DrawStroke& s, const QRectF& r) {
  return std::any_of(s.points.begin(), s.points.end(),
                     [&](const StrokePoint& p) { return !inside(r, p.position()); });
}

bool machineLeaves(const MachineStroke& m, const QRectF& r) {
  return std::any_of(m.dots.begin(), m.dots.end(),
                     [&](const MachineDot& d) { return !inside(r, d.position); });
}

QTransform poseMatrix(const std::array<double, 16>& m) {
  // Column-major 4 x 4 to the plane: x, y and the perspective row.
  return QTransform(m[0], m[1], m[3], m[4], m[5], m[7], m[12], m[13], m[15]);
}

bool anyImageLeftToTheCpu(const std::vector<DesignLayerPtr>& layers) {
  return std::any_of(layers.begin(), layers.end(), [](const DesignLayerPtr& layer) {
    return layer && layer->visible &&
           std::any_of(layer->images.begin(), layer->images.end(),
                       [](const ImageElementPtr& image) { return image && image->liveOnCpu; });
  });
}

// Once 60 % of an image is off the sheet it shows whole past the edge, and it keeps
// showing so until no more than 40 % is off.
bool updateMostlyOffSheet(ImageElement& image, QSizeF size) {
  const double share = quotaFuoriDalFoglio(image.rect(), QRectF(QPointF(0, 0), size));
  if (share >= 0.6) image.mostlyOffSheet = true;
  if (share <= 0.4) image.mostlyOffSheet = false;
  return image.mostlyOffSheet;
}

// Nothing drawn past `window` can show: the canvas is clipped inside it (a sheet that keeps
// its ink to itself, with the window on the sheet). Told only for a view neither turned nor
// slanted, where the window's device box is the window itself.
bool clipLiesInside(const Canvas& canvas, const QRectF& window) {
  if (canvas.transform().type() > QTransform::TxScale || canvas.isClipEmpty()) return false;
  const QRectF device = canvas.transform().mapRect(window).adjusted(-0.01, -0.01, 0.01, 0.01);
  return device.contains(canvas.deviceClipBounds());
}

}  // namespace

void CanvasRenderChrome::_soloFuoriDalFoglio(Canvas& canvas, QSizeF size,
                                             const std::function<void()>& draw) const {
  const QRectF w = window(size);
  CanvasAutoRestore restore(canvas);
  canvas.save();
  QPainterPath outside;
  outside.setFillRule(Qt::OddEvenFill);
  outside.addRect(w.adjusted(-100000, -100000, 100000, 100000));
  outside.addRect(w);
  canvas.clipPath(outside, true);
  DesignCanvasPainter::fuoriDallaGpu(draw);
}

bool CanvasRenderChrome::_aCavalloDellaFinestra(const ImageElement& image) const {
  const std::optional<QRectF>& finestra = painter_.inputs().finestraGpu;
  if (!finestra || image.offGpu || image.liveOnCpu) return false;
  const QRectF r = image.rect(), w = *finestra;
  const bool overlaps =
      !(r.right() <= w.left() || w.right() <= r.left() || r.bottom() <= w.top() || w.bottom() <= r.top());
  if (!overlaps) return false;
  const QRectF grown = w.adjusted(-0.5, -0.5, 0.5, 0.5);
  return !(inside(grown, r.topLeft()) && inside(grown, r.bottomRight()));
}

std::optional<QTransform> CanvasRenderChrome::_posaCheEsce(const QRectF& wideWindow) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  if (in.soloFuoriDalFoglio || !in.posaDalVivo || !in.posaDalVivoDa) return std::nullopt;
  const QTransform pose = poseMatrix(*in.posaDalVivo);
  const QRectF moved = pose.mapRect(*in.posaDalVivoDa);
  if (!inside(wideWindow, moved.topLeft()) || !inside(wideWindow, moved.bottomRight())) return pose;
  return std::nullopt;
}

void CanvasRenderChrome::_immagineSpostataDalVivo(Canvas& canvas, QSizeF size, const ImageElement& image,
                                                  ImageBlendMode layerBlend, double layerOpacity) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  const CanvasRenderImages images(painter_);
  if (CanvasRenderImages::_fuoriDalFoglio(image, size)) {
    images._drawImage(canvas, image, layerOpacity, layerBlend);
    return;
  }
  if (!in.finestraGpu && in.clipImagesToSheet) return;
  CanvasAutoRestore restore(canvas);
  canvas.save();
  if (in.clipImagesToSheet) canvas.clipRect(QRectF(QPointF(0, 0), size));
  _soloFuoriDalFoglio(canvas, size, [&] { images._drawImage(canvas, image, layerOpacity, layerBlend); });
}

void CanvasRenderChrome::drawImagesOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer,
                                           const std::optional<QTransform>& pose) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  const CanvasRenderImages images(painter_);
  auto whole = [&](const ImageElement& image) {
    images._drawImage(canvas, image, layer.opacity, layer.blendMode);
  };
  auto outsideOnly = [&](const ImageElement& image, bool senzaTaglio) {
    _soloFuoriDalFoglio(
        canvas, size, [&] { images._drawImage(canvas, image, layer.opacity, layer.blendMode, senzaTaglio); });
  };
  for (const ImageElementPtr& ptr : layer.images) {
    if (!ptr) continue;
    ImageElement& image = *ptr;
    const bool offSheet = CanvasRenderImages::_fuoriDalFoglio(image, size);
    if (in.soloFuoriDalFoglio) {
      if (offSheet) {
        whole(image);
      } else if (updateMostlyOffSheet(image, size)) {
        outsideOnly(image, true);
      }
      continue;
    }
    if (image.liveOnCpu || (image.offGpu && offSheet)) {
      whole(image);
      continue;
    }
    if (!image.offGpu && !in.finestraGpu && !offSheet && updateMostlyOffSheet(image, size)) {
      outsideOnly(image, true);
      continue;
    }
    if (!pose || image.offGpu) {
      if (!_aCavalloDellaFinestra(image)) continue;
      CanvasAutoRestore restore(canvas);
      canvas.save();
      if (in.clipImagesToSheet) canvas.clipRect(QRectF(QPointF(0, 0), size));
      outsideOnly(image, false);
    } else {
      _immagineSpostataDalVivo(canvas, size, image, layer.blendMode, layer.opacity);
    }
  }
}

void CanvasRenderChrome::drawScritteOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  CanvasAutoRestore restore(canvas);
  canvas.save();
  if (in.clipImagesToSheet) canvas.clipRect(QRectF(QPointF(0, 0), size));
  _soloFuoriDalFoglio(canvas, size, [&] {
    for (const TextElementPtr& text : layer.texts) {
      if (text && !(in.testiInModifica && in.testiInModifica->count(text->id)))
        text->paintOnCanvas(canvas, size);
    }
    const CanvasRenderStrokes renderer(painter_);
    for (const DrawStrokePtr& s : layer.strokes) {
      if (s && s->isMeasureQuote) renderer._drawStroke(canvas, *s);
    }
  });
}

void CanvasRenderChrome::drawLayerOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer, int index,
                                          const std::vector<DrawStrokePtr>& live,
                                          const std::optional<QTransform>& pose) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  const bool passive = in.soloFuoriDalFoglio;
  const QRectF wide = window(size).adjusted(-2, -2, 2, 2);
  const bool moving = pose && in.liveTransformLayerIds && in.liveTransformLayerIds->count(layer.id);
  const std::optional<QTransform> q = moving ? pose : std::nullopt;

  std::vector<DrawStrokePtr> strokes;
  for (const DrawStrokePtr& s : layer.strokes) {
    if (!s) continue;
    if (passive ? strokeLeaves(*s, wide) : (s->escapesSheet || s->liftedBySelection || q))
      strokes.push_back(s);
  }
  std::vector<MachineStrokePtr> machines;
  for (const MachineStrokePtr& m : layer.machineStrokes) {
    if (!m) continue;
    if (passive ? machineLeaves(*m, wide) : (m->escapesSheet || m->liftedBySelection || q))
      machines.push_back(m);
  }
  const std::vector<DrawStrokePtr> none;
  const std::vector<DrawStrokePtr>& liveHere = index == painter_.activeLayerIndex() ? live : none;

  drawImagesOutside(canvas, size, layer, q);
  if (in.scritteSulMotore && in.finestraGpu && !passive) drawScritteOutside(canvas, size, layer);

  auto isEraser = [](const DrawStrokePtr& s) { return s && s->isEraser; };
  const bool anyInk = !strokes.empty() || !machines.empty() || !liveHere.empty();
  const bool eraser = std::any_of(strokes.begin(), strokes.end(), isEraser) ||
                      std::any_of(liveHere.begin(), liveHere.end(), isEraser);
  CanvasAutoRestore restore(canvas);
  if ((layer.opacity < 1 && anyInk) || eraser) {
    canvas.saveLayer(std::nullopt,
                     CanvasPaint::fill(argbWithAlpha(0xFF000000, std::clamp(layer.opacity, 0.0, 1.0))));
  }
  const CanvasRenderStrokes renderer(painter_);
  // Moved by the pose, drawn where it lies outside the window, or (lifted while the
  // selection is not on the GPU) drawn whole.
  auto place = [&](bool lifted, bool escapes, const std::function<void()>& draw) {
    if (q && !lifted && !escapes) {
      _soloFuoriDalFoglio(canvas, size, [&] {
        canvas.concat(*q);
        draw();
      });
    } else if (!lifted || in.selezioneSullaGpu || passive) {
      _soloFuoriDalFoglio(canvas, size, draw);
    } else {
      draw();
    }
  };
  for (const DrawStrokePtr& s : ordineDelMotore(strokes)) {
    place(s->liftedBySelection, s->escapesSheet, [&] { renderer._drawStroke(canvas, *s); });
  }
  for (const MachineStrokePtr& m : machines) {
    place(m->liftedBySelection, m->escapesSheet, [&] { renderer._drawMachineStroke(canvas, *m); });
  }
  for (const DrawStrokePtr& s : liveHere) {
    _soloFuoriDalFoglio(canvas, size, [&] {
      if (s->isEraser) {
        renderer._drawEraserStroke(canvas, *s);
      } else {
        renderer._drawStroke(canvas, *s);
      }
    });
  }
}

void CanvasRenderChrome::_paintFuoriDallaGpu(Canvas& canvas, QSizeF size) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  // An image left to the CPU (a photo panel's preview) shows inside the window too.
  if (!in.soloFuoriDalFoglio && clipLiesInside(canvas, window(size)) &&
      !anyImageLeftToTheCpu(painter_.layers()))
    return;
  const QRectF wide = window(size).adjusted(-2, -2, 2, 2);
  std::vector<DrawStrokePtr> live;
  if (!in.soloFuoriDalFoglio) {
    if (in.trattoVivoFuori) {
      if (DrawStrokePtr escaped = in.trattoVivoFuori->value()) live.push_back(std::move(escaped));
    }
    if (in.activeStroke && in.activeStroke->isEraser && strokeLeaves(*in.activeStroke, wide)) {
      live.push_back(in.activeStroke);
    }
  }
  const std::optional<QTransform> pose = _posaCheEsce(wide);
  const std::vector<DesignLayerPtr>& layers = painter_.layers();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    if (layers[i] && layers[i]->visible) drawLayerOutside(canvas, size, *layers[i], i, live, pose);
  }
}

}  // namespace orv
