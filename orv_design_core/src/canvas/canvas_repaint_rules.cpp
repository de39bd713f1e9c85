// DesignCanvasPainter.shouldRepaint: shared, chrome and document rules. They compare
// counts, scalars and last samples, never whole point lists, and compare images, maps,
// sets and notifiers by identity, so they stay far cheaper than a paint.

#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv {

namespace {

// Whether two reals differ by more than the tolerance.
bool differBy(double a, double b, double t) {
  return std::fabs(a - b) > t;
}

template <typename T>
long sizeOrMinusOne(const std::shared_ptr<T>& p) {
  return p ? static_cast<long>(p->size()) : -1;
}

bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || a->cacheKey() == b->cacheKey();
}

bool imagesDiffer(const ImageElement& a, const ImageElement& b) {
  return a.id != b.id || a.position != b.position || a.size != b.size || a.rotation != b.rotation ||
         differBy(a.opacity, b.opacity, 0.000001) || a.blendMode != b.blendMode || a.flipX != b.flipX ||
         a.flipY != b.flipY || a.locked != b.locked || !sameImage(a.image, b.image);
}

bool imageListsDiffer(const DesignLayer& a, const DesignLayer& b) {
  for (size_t k = 0; k < a.images.size() && k < b.images.size(); ++k) {
    if (a.images[k] && b.images[k] && imagesDiffer(*a.images[k], *b.images[k])) return true;
    if (!a.images[k] != !b.images[k]) return true;
  }
  return false;
}

bool stessaLineaDelTesto(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x() != b[i].x() || a[i].y() != b[i].y()) return false;
  }
  return true;
}

bool strokesDiffer(const DrawStroke& a, const DrawStroke& b) {
  if (a.points.size() != b.points.size() || a.color != b.color || differBy(a.width, b.width, 0.000001) ||
      differBy(a.smoothness, b.smoothness, 0.000001) || differBy(a.widthScale, b.widthScale, 0.000001) ||
      differBy(a.opacityScale, b.opacityScale, 0.000001) || a.brushId != b.brushId ||
      differBy(a.wetMix, b.wetMix, 0.000001)) {
    return true;
  }
  return !a.points.empty() && !b.points.empty() && a.points.back().position() != b.points.back().position();
}

bool machinesDiffer(const MachineStroke& a, const MachineStroke& b) {
  if (a.dots.size() != b.dots.size() || a.ink != b.ink) return true;
  return !a.dots.empty() && a.dots.back().position != b.dots.back().position;
}

bool textsDiffer(const TextElement& a, const TextElement& b) {
  return a.id != b.id || a.text != b.text || a.position != b.position || a.fontSize != b.fontSize ||
         a.color != b.color || a.fontFamily != b.fontFamily ||
         differBy(a.letterSpacing, b.letterSpacing, 0.000001) || a.mode != b.mode ||
         differBy(a.circularRadius, b.circularRadius, 0.000001) || a.textAlign != b.textAlign ||
         a.lineHeight != b.lineHeight || a.outlineWidth != b.outlineWidth ||
         a.outlineColor != b.outlineColor || !stessaLineaDelTesto(a.linePoints, b.linePoints);
}

template <typename T, typename F>
bool listsDiffer(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b,
                 F differ) {
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (!a[k] != !b[k]) return true;
    if (a[k] && differ(*a[k], *b[k])) return true;
  }
  return false;
}

bool layerBasicsDiffer(const DesignLayer& a, const DesignLayer& b) {
  return a.id != b.id || a.visible != b.visible || differBy(a.opacity, b.opacity, 0.000001);
}

bool chromeLayersDiffer(const std::vector<DesignLayerPtr>& n, const std::vector<DesignLayerPtr>& o) {
  if (n.size() != o.size()) return true;
  for (size_t i = 0; i < n.size(); ++i) {
    if (!n[i] != !o[i]) return true;
    if (!n[i]) continue;
    const DesignLayer &a = *n[i], &b = *o[i];
    if (layerBasicsDiffer(a, b) || a.images.size() != b.images.size() || imageListsDiffer(a, b)) return true;
  }
  return false;
}

bool documentLayersDiffer(const std::vector<DesignLayerPtr>& n, const std::vector<DesignLayerPtr>& o) {
  if (n.size() != o.size()) return true;
  for (size_t i = 0; i < n.size(); ++i) {
    if (!n[i] != !o[i]) return true;
    if (!n[i]) continue;
    const DesignLayer &a = *n[i], &b = *o[i];
    if (layerBasicsDiffer(a, b) || a.blendMode != b.blendMode || a.alphaLock != b.alphaLock ||
        a.clippingMask != b.clippingMask || a.groupId != b.groupId || a.opacitaGruppo != b.opacitaGruppo ||
        a.fusioneGruppo != b.fusioneGruppo) {
      return true;
    }
    if (a.strokes.size() != b.strokes.size() || a.machineStrokes.size() != b.machineStrokes.size() ||
        a.texts.size() != b.texts.size() || a.images.size() != b.images.size()) {
      return true;
    }
    if (imageListsDiffer(a, b) || listsDiffer(a.strokes, b.strokes, strokesDiffer) ||
        listsDiffer(a.machineStrokes, b.machineStrokes, machinesDiffer) ||
        listsDiffer(a.texts, b.texts, textsDiffer)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool DesignCanvasPainter::_ridipingiComune(const DesignCanvasPainter& old) const {
  const DesignCanvasPainterInputs &n = inputs_, &o = old.inputs_;
  if (n.metalOwnsInkDisplay != o.metalOwnsInkDisplay || n.metalOwnsDocument != o.metalOwnsDocument ||
      n.scritteSulMotore != o.scritteSulMotore)
    return true;
  if (n.finestraGpu != o.finestraGpu || n.finestraGpuEpoca != o.finestraGpuEpoca) return true;
  if (n.selezioneSullaGpu != o.selezioneSullaGpu || n.soloFuoriDalFoglio != o.soloFuoriDalFoglio) return true;
  if (n.posaDalVivo != o.posaDalVivo || n.posaDalVivoDa != o.posaDalVivoDa) return true;
  if (n.chromeOverlayOnly != o.chromeOverlayOnly || n.pixelPreview != o.pixelPreview ||
      n.chromeSplit != o.chromeSplit || n.paintOnlyLayerIndex != o.paintOnlyLayerIndex ||
      n.layersFrom != o.layersFrom || n.layersTo != o.layersTo) {
    return true;
  }
  if (pxPerCm_ != old.pxPerCm_ || n.isLightBackground != o.isLightBackground) return true;
  if (n.selectedImageId != o.selectedImageId || n.warpPreviewQuad != o.warpPreviewQuad ||
      n.warpPreviewImageId != o.warpPreviewImageId || n.warpPreviewGriglia != o.warpPreviewGriglia ||
      n.cerchioModella != o.cerchioModella) {
    return true;
  }
  if (!n.repaint && n.selectionTransformEpoch != o.selectionTransformEpoch) return true;
  return n.activeStroke || o.activeStroke;
}

bool DesignCanvasPainter::_ridipingiChrome(const DesignCanvasPainter& old) const {
  const DesignCanvasPainterInputs &n = inputs_, &o = old.inputs_;
  if (n.trattoVivoFuori != o.trattoVivoFuori || (n.trattoVivoFuori && n.trattoVivoFuori->value()))
    return true;
  const long contour = n.selectionContourPreview ? static_cast<long>(n.selectionContourPreview->size()) : -1;
  const long oldContour =
      o.selectionContourPreview ? static_cast<long>(o.selectionContourPreview->size()) : -1;
  if (contour != oldContour) return true;
  if (contour > 0 && oldContour > 0 &&
      n.selectionContourPreview->back() != o.selectionContourPreview->back()) {
    return true;
  }
  if (n.selectionUniform != o.selectionUniform || n.meshDeformGrid != o.meshDeformGrid ||
      n.hideFixedCmLabel != o.hideFixedCmLabel) {
    return true;
  }
  if (n.rotationHudLabel != o.rotationHudLabel || n.rotationHudScenePoint != o.rotationHudScenePoint)
    return true;
  if (n.selectionMarquee != o.selectionMarquee) return true;
  if (n.selectedLayerBounds != o.selectedLayerBounds) return true;
  if (differBy(n.selectedLayerRotation, o.selectedLayerRotation, 0.005) ||
      n.hideImageSelectionHandles != o.hideImageSelectionHandles) {
    return true;
  }
  // A quick-shape preview is held by value: a painter with one always repaints.
  if (n.quickShapePreview || o.quickShapePreview) return true;
  if (differBy(n.contourBlinkPhase, o.contourBlinkPhase, 0.01)) return true;
  return chromeLayersDiffer(layers_, old.layers_);
}

bool DesignCanvasPainter::_ridipingiDocumento(const DesignCanvasPainter& old) const {
  const DesignCanvasPainterInputs &n = inputs_, &o = old.inputs_;
  if (sizeOrMinusOne(n.testiInModifica) != sizeOrMinusOne(o.testiInModifica)) return true;
  if (n.testiInModifica && o.testiInModifica && *n.testiInModifica != *o.testiInModifica) return true;
  if (!sameImage(n.activeLayerRasterPreviewOverride, o.activeLayerRasterPreviewOverride) ||
      n.layerCacheVersion != o.layerCacheVersion || n.layerRasterViewScale != o.layerRasterViewScale ||
      n.liveTransformLayerIds != o.liveTransformLayerIds) {
    return true;
  }
  if (sizeOrMinusOne(n.layerRasterPendingIds) != sizeOrMinusOne(o.layerRasterPendingIds)) return true;
  if (n.layerRasterPendingIds && o.layerRasterPendingIds &&
      n.layerRasterPendingIds != o.layerRasterPendingIds) {
    return true;
  }
  if (n.layerRasterFirstBakeIds != o.layerRasterFirstBakeIds) return true;
  if (sizeOrMinusOne(n.freshMachineStrokes) != sizeOrMinusOne(o.freshMachineStrokes) ||
      activeLayerIndex_ != old.activeLayerIndex_) {
    return true;
  }
  if (backgroundColor_ != old.backgroundColor_ || n.skipBackgroundFill != o.skipBackgroundFill ||
      n.flatStampLayerPaint != o.flatStampLayerPaint ||
      n.rasterBakeUsesRealStamps != o.rasterBakeUsesRealStamps ||
      n.stampInkFlatCompositing != o.stampInkFlatCompositing) {
    return true;
  }
  if (n.canvasPaperGrain != o.canvasPaperGrain || n.showGrid != o.showGrid ||
      n.symmetryVertical != o.symmetryVertical || n.symmetryHorizontal != o.symmetryHorizontal ||
      n.symmetryAxes != o.symmetryAxes || n.symmetryEditMode != o.symmetryEditMode) {
    return true;
  }
  if (differBy(n.symmetryAngle, o.symmetryAngle, 0.001) || n.symmetryCenter != o.symmetryCenter) return true;
  if (n.liveInkSymmetry.has_value() != o.liveInkSymmetry.has_value()) return true;
  if ((n.symmetryEditMode || n.selectedImageId || n.selectedLayerBounds) &&
      differBy(n.symmetryViewScale, o.symmetryViewScale, 0.001)) {
    return true;
  }
  if (n.wetMixSampler != o.wetMixSampler || n.wetStrokeFlow != o.wetStrokeFlow ||
      n.wetMixFallbackColor != o.wetMixFallbackColor ||
      n.excludeReferenceContent != o.excludeReferenceContent ||
      n.excludeMeasureContent != o.excludeMeasureContent) {
    return true;
  }
  if (n.activeMachineStroke || o.activeMachineStroke) return true;
  return documentLayersDiffer(layers_, old.layers_);
}

bool DesignCanvasPainter::shouldRepaint(const DesignCanvasPainter& old) const {
  if (this == &old) return false;
  if (inputs_.chromeSplit) {
    if (_ridipingiComune(old)) return true;
    return inputs_.chromeOverlayOnly ? _ridipingiChrome(old) : _ridipingiDocumento(old);
  }
  return _ridipingiComune(old) || _ridipingiChrome(old) || _ridipingiDocumento(old);
}

}  // namespace orv
