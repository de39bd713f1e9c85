#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPolygonF>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/selezione_sulla_gpu_record.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_testi.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

QRectF squareAround(QPointF c, double half) {
  return {c.x() - half, c.y() - half, half * 2, half * 2};
}

// Without a rectangle selection the whole layer moves; with one, only its members.
class Presi {
 public:
  explicit Presi(const SelezioneRettangolo* sel) {
    if (!sel) return;
    tratti_.emplace(sel->tratti);
    macchina_.emplace(sel->trattiMacchina);
  }
  bool tiene(const DrawStrokePtr& stroke) const { return !tratti_ || tratti_->tiene(stroke); }
  bool tiene(const MachineStrokePtr& stroke) const { return !macchina_ || macchina_->tiene(stroke); }

 private:
  std::optional<Membri<DrawStrokePtr>> tratti_;
  std::optional<Membri<MachineStrokePtr>> macchina_;
};

bool holdsId(const std::vector<QString>* ids, const QString& id) {
  return !ids || std::find(ids->begin(), ids->end(), id) != ids->end();
}

QPointF turned(QPointF p, QPointF c, double cs, double sn) {
  const QPointF d = p - c;
  return {c.x() + d.x() * cs - d.y() * sn, c.y() + d.x() * sn + d.y() * cs};
}

}  // namespace

bool DesignScreenObjectSelect::_isObjectSelectWorkflow() const {
  const CanvasStateAccessors a(s_);
  return a._tool() == DrawTool::select && a._selectionWorkflow() == SelectionWorkflowMode::objectSelect;
}

std::vector<DesignLayerPtr> DesignScreenObjectSelect::_transformTargetLayers() const {
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  std::vector<DesignLayerPtr> out;
  if (s_._selectedLayerIds.size() < 2) {
    if (const DesignLayerPtr active = a._activeLayer()) out.push_back(active);
    return out;
  }
  for (const DesignLayerPtr& layer : *layers) {
    if (s_._selectedLayerIds.contains(layer->id)) out.push_back(layer);
  }
  return out;
}

std::optional<QRectF> DesignScreenObjectSelect::_computeBoundsForLayer(const DesignLayer& layer,
                                                                       std::optional<QSizeF> canvasSize) {
  QRectF united;
  bool any = false;
  const auto add = [&](const QRectF& r) {
    united = any ? united.united(r) : r;
    any = true;
  };
  for (const ImageElementPtr& image : layer.images) add(image->rect());
  for (const DrawStrokePtr& stroke : layer.strokes) {
    const double half = stroke->width * stroke->widthScale + 8;
    for (const StrokePoint& p : stroke->points) add(squareAround(p.position(), half));
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    for (const MachineDot& dot : stroke->dots) add(squareAround(dot.position, dot.r + 4));
  }
  // A text's box depends on the canvas size, so texts count only once it is known.
  if (canvasSize) {
    for (const TextElementPtr& text : layer.texts) {
      const std::vector<QPointF> corners = angoliTesto(*text, *canvasSize);
      add(QPolygonF(QList<QPointF>(corners.begin(), corners.end())).boundingRect());
    }
  }
  if (!any) return std::nullopt;
  return united.adjusted(-2, -2, 2, 2);
}

std::optional<QRectF> DesignScreenObjectSelect::clippedToCanvas(const std::optional<QRectF>& bounds) const {
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (!bounds || (sheet && sheet->sceneOrigin) || !s_._activeCanvasSize) return bounds;
  const QRectF clipped = bounds->intersected(QRectF(QPointF(), *s_._activeCanvasSize));
  if (clipped.width() > 1 && clipped.height() > 1) return clipped;
  return bounds;
}

std::optional<QRectF> DesignScreenObjectSelect::_computeMultiLayerBounds() const {
  std::optional<QRectF> out;
  for (const DesignLayerPtr& layer : _transformTargetLayers()) {
    if (const std::optional<QRectF> r = _computeBoundsForLayer(*layer, s_._activeCanvasSize))
      out = out ? out->united(*r) : *r;
  }
  return clippedToCanvas(out);
}

std::optional<QRectF> DesignScreenObjectSelect::_computeSelectionBounds() const {
  if (s_._selectedLayerIds.size() > 1) return _computeMultiLayerBounds();
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr active = a._activeLayer();
  if (active && s_._selezioneRett && s_._selezioneRett->layerId == active->id)
    return limitiSelezione(*s_._selezioneRett, *active, s_._activeCanvasSize);
  return _computeActiveLayerBounds();
}

std::optional<QRectF> DesignScreenObjectSelect::_computeActiveLayerBounds() const {
  const CanvasStateAccessors a(s_);
  const DesignCanvasSheetPtr sheet = a._activeCanvasSheet();
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer || (sheet && sheet->freeCanvas)) return std::nullopt;
  return clippedToCanvas(_computeBoundsForLayer(*layer, s_._activeCanvasSize));
}

std::optional<QRectF> DesignScreenObjectSelect::_boundsFromContourPoints() const {
  const std::vector<QPointF>& points = s_._contourPoints;
  if (points.size() < 3) return std::nullopt;
  const QRectF box = QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
  if (!std::isfinite(box.left())) return std::nullopt;
  return box.adjusted(-8, -8, 8, 8);
}

MisureManiglie DesignScreenObjectSelect::_misureManiglie() const {
  const double scale = s_._viewport().scale();
  return MisureManiglie(std::isfinite(scale) && scale > 0 ? scale : 1.0);
}

bool DesignScreenObjectSelect::_scenePointInsideLayerBounds(QPointF p, const QRectF& rect, double angle) {
  constexpr double kSlop = 10;
  if (!(std::abs(angle) >= 0.001)) {
    const QRectF grown = rect.adjusted(-kSlop, -kSlop, kSlop, kSlop);
    return p.x() >= grown.left() && p.x() < grown.right() && p.y() >= grown.top() && p.y() < grown.bottom();
  }
  const QPointF c = rect.center();
  const QPointF local = turned(p, c, std::cos(-angle), std::sin(-angle)) - c;
  return std::abs(local.x()) <= rect.width() / 2 + kSlop && std::abs(local.y()) <= rect.height() / 2 + kSlop;
}

std::optional<HandleType> DesignScreenObjectSelect::_hitTestLayerBoundsHandle(const QRectF& rect, QPointF p,
                                                                              const MisureManiglie& metrics,
                                                                              double angle) {
  const QPointF c = rect.center();
  const QPointF q = std::abs(angle) > 0.001 ? turned(p, c, std::cos(-angle), std::sin(-angle)) : p;
  const bool inside = rect.contains(q);
  const double s = metrics.scale();
  const double corner = inside ? 11.0 / s : std::max(11.0 / s, 22.0 / s);
  const double edge = inside ? 8.0 / s : std::max(8.0 / s, 22.0 / s);
  const double knob = inside ? 13.0 / s : std::max(13.0 / s, metrics.presa());
  struct Grip {
    HandleType type;
    QPointF at;
    double radius;
  };
  const Grip grips[] = {
      {HandleType::topLeft, rect.topLeft(), corner},
      {HandleType::topRight, rect.topRight(), corner},
      {HandleType::bottomLeft, rect.bottomLeft(), corner},
      {HandleType::bottomRight, rect.bottomRight(), corner},
      {HandleType::topCenter, {c.x(), rect.top()}, edge},
      {HandleType::bottomCenter, {c.x(), rect.bottom()}, edge},
      {HandleType::middleLeft, {rect.left(), c.y()}, edge},
      {HandleType::middleRight, {rect.right(), c.y()}, edge},
      {HandleType::rotate, {c.x(), rect.top() - 40.0 / s}, knob},
  };
  for (const Grip& grip : grips) {
    if (std::hypot(q.x() - grip.at.x(), q.y() - grip.at.y()) <= grip.radius) return grip.type;
  }
  if (inside) return HandleType::body;
  return std::nullopt;
}

bool DesignScreenObjectSelect::_layerHasGpuOverlay() const {
  for (const DesignLayerPtr& layer : _transformTargetLayers()) {
    if (!layer->images.empty()) return true;
  }
  return false;
}

bool DesignScreenObjectSelect::_gestoOggettoSuGpu() const {
  // The engine moves whole layers: a selection of part of one moves on its own layer.
  if (!CanvasStateAccessors(s_)._metalCanvasOverlayVisible()) return false;
  return !s_._selezioneRett || s_._livelloInteroSuGpu;
}

bool DesignScreenObjectSelect::strokePasses(bool escapes, const ObjectMoveFlags& flags) const {
  if (flags.overlayOnly) return escapes && DesignScreenMetalDocSync(s_)._metalDocumentMode();
  if (flags.soloGpu) return !escapes;
  return true;
}

void DesignScreenObjectSelect::_applyLayerBoundsTransform(const QRectF& from, const QRectF& to,
                                                          ObjectMoveFlags flags) {
  if (from.width() < 1 || from.height() < 1) return;
  DesignScreenSelezioneRettangolo selection(s_);
  selection._sollevaSelezioneSeServe();
  const double sx = to.width() / from.width();
  const double sy = to.height() / from.height();
  const auto map = [&](const QPointF& p) {
    return QPointF(p.x() * sx + to.left() - from.left() * sx, p.y() * sy + to.top() - from.top() * sy);
  };
  const double k = std::sqrt(sx * sy);
  for (const DesignLayerPtr& layer : _transformTargetLayers()) {
    const SelezioneRettangolo* sel = selection._selezioneRettPer(*layer);
    const Presi presi(sel);
    if (flags.soloTratti && !sel) continue;
    if (!flags.senzaTratti) {
      for (const DrawStrokePtr& stroke : layer->strokes) {
        if (!strokePasses(stroke->escapesSheet, flags) || !presi.tiene(stroke)) continue;
        for (StrokePoint& p : stroke->points.modifica()) p = p.spostato(map(p.position()));
        stroke->widthScale = std::clamp(stroke->widthScale * k, 0.1, 20.0);
        if (stroke->zona) stroke->zona = stroke->zona->mappata(map, k, true);
      }
      for (const MachineStrokePtr& stroke : layer->machineStrokes) {
        if (!strokePasses(stroke->escapesSheet, flags) || !presi.tiene(stroke)) continue;
        for (MachineDot& dot : stroke->dots) {
          dot.position = map(dot.position);
          dot.r *= (sx + sy) / 2;
        }
      }
    }
    if (flags.soloTratti) continue;
    if (!flags.strokesOnly && !flags.soloGpu) {
      for (const ImageElementPtr& image : layer->images) {
        if (!holdsId(sel ? &sel->immagini : nullptr, image->id)) continue;
        image->position = map(image->position);
        image->size = QSizeF(image->size.width() * sx, image->size.height() * sy);
      }
    }
    if (movesTexts(sel, flags)) {
      const QSizeF size = DesignScreenUtils(s_)._textLayoutCanvasSize();
      for (const TextElementPtr& text : layer->texts) {
        if (holdsId(&sel->testi, text->id)) scalaTestoPreso(*text, size, map, std::sqrt(std::abs(sx * sy)));
      }
    }
  }
}

void DesignScreenObjectSelect::_applyLayerRotation(double angle, ObjectMoveFlags flags) {
  const std::optional<QRectF>& bounds = CanvasStateAccessors(s_)._selectedLayerBounds();
  if (!(std::abs(angle) >= 0.001) || !bounds) return;
  DesignScreenSelezioneSullaGpu(s_)._raggiungiLaPosa();
  DesignScreenSelezioneRettangolo selection(s_);
  selection._sollevaSelezioneSeServe();
  const QPointF c = bounds->center();
  const double cs = std::cos(angle);
  const double sn = std::sin(angle);
  const auto turn = [&](const QPointF& p) { return turned(p, c, cs, sn); };
  for (const DesignLayerPtr& layer : _transformTargetLayers()) {
    const SelezioneRettangolo* sel = selection._selezioneRettPer(*layer);
    const Presi presi(sel);
    for (const DrawStrokePtr& stroke : layer->strokes) {
      if (!strokePasses(stroke->escapesSheet, flags) || !presi.tiene(stroke)) continue;
      for (StrokePoint& p : stroke->points.modifica())
        p = p.spostato(turn(p.position()), p.azimuth() + angle);
      if (stroke->zona) stroke->zona = stroke->zona->mappata(turn);
    }
    for (const MachineStrokePtr& stroke : layer->machineStrokes) {
      if (!strokePasses(stroke->escapesSheet, flags) || !presi.tiene(stroke)) continue;
      for (MachineDot& dot : stroke->dots) {
        dot.position = turn(dot.position);
        dot.da += angle;
      }
    }
    if (!flags.strokesOnly && !flags.soloGpu) {
      for (const ImageElementPtr& image : layer->images) {
        if (!holdsId(sel ? &sel->immagini : nullptr, image->id)) continue;
        const QPointF centre = turn(image->rect().center());
        image->position = centre - QPointF(image->size.width() / 2, image->size.height() / 2);
        image->rotation += angle;
      }
    }
    if (movesTexts(sel, flags)) {
      const QSizeF size = DesignScreenUtils(s_)._textLayoutCanvasSize();
      for (const TextElementPtr& text : layer->texts) {
        if (holdsId(&sel->testi, text->id)) giraTestoPreso(*text, size, turn, angle);
      }
    }
  }
}

// Texts move only as members of a rectangle selection, never with the engine's own pass.
bool DesignScreenObjectSelect::movesTexts(const SelezioneRettangolo* sel,
                                          const ObjectMoveFlags& flags) const {
  return sel && !sel->testi.empty() && !flags.soloGpu &&
         (!flags.overlayOnly || DesignScreenMetalDocSync(s_)._metalDocumentMode());
}

void DesignScreenObjectSelect::_routeSelectTwoFingerPointerDown(const PointerEvent&) {
  const auto notBody = [](const std::optional<HandleType>& h) { return h && *h != HandleType::body; };
  if (notBody(s_._imageHandle) || notBody(s_._layerDragHandle)) return;
  if (s_._layerDragHandle) _freezeLayerDragForCanvasNav();
  if (s_._imageHandle) s_._imageHandle.reset();
  DesignScreenImageHelpers helpers(s_);
  helpers._clearSelectBodyPending();
  helpers._clearPendingLayerBody();
  DesignScreenImageGeom geom(s_);
  if (geom._tryStartTwoFingerImagePinch()) {
    pointerTrace(s_, "ptr.down.two_finger_image_pinch");
    return;
  }
  if (geom._tryStartTwoFingerLayerBoundsPinch()) {
    pointerTrace(s_, "ptr.down.two_finger_layer_pinch");
    return;
  }
  if (!s_._contourClosed) helpers._clearContour();
  helpers._clearMarquee();
  geom._beginCanvasTwoFingerNavigation();
  pointerTrace(s_, "ptr.down.two_finger_canvas_nav");
}

void DesignScreenObjectSelect::_freezeLayerDragForCanvasNav() {
  DesignScreenSelezioneSullaGpu(s_)._raggiungiLaPosa();
  if (s_._objectGestureActive) {
    // A drag cut short on the CPU leaves the frame where the finger was: it goes back round
    // what the content now covers.
    CanvasStateAccessors a(s_);
    const std::optional<HandleType>& handle = s_._layerDragHandle;
    if (!_gestoOggettoSuGpu() && handle && *handle != HandleType::rotate && a._selectedLayerBounds())
      a._selectedLayerBounds(_computeSelectionBounds());
    _commitLayerBoundsGesture();
  }
  s_._layerDragHandle.reset();
  s_._layerDragStart.reset();
  s_._layerGestureStartBounds.reset();
  s_._layerGestureLastBounds.reset();
  s_._layerGestureOverlayRotation = 0;
}

QRectF DesignScreenObjectSelect::_axisAlignedBoundsForRotatedRect(const QRectF& rect, double angle) {
  if (!(std::abs(angle) >= 1e-6)) return rect;
  const QPointF c = rect.center();
  const double cs = std::cos(angle);
  const double sn = std::sin(angle);
  QPolygonF corners;
  for (const QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()})
    corners << turned(corner, c, cs, sn);
  return corners.boundingRect();
}

void DesignScreenObjectSelect::_beginLayerBoundsGesture(const QRectF& given) {
  DesignScreenSelezioneSullaGpu(s_)._raggiungiLaPosa();
  CanvasStateAccessors a(s_);
  QRectF bounds = given;
  // A scale grip scales an upright frame: a turned frame first becomes the upright box around
  // it. The content keeps its turn; only the frame changes.
  const std::optional<HandleType>& handle = s_._layerDragHandle;
  const bool scaleGrip = handle && *handle != HandleType::rotate && *handle != HandleType::body;
  if (scaleGrip && std::abs(a._layerSelectionAngle()) > 1e-4) {
    bounds = _axisAlignedBoundsForRotatedRect(bounds, a._layerSelectionAngle());
    a._selectedLayerBounds(bounds);
    a._layerSelectionAngle(0);
  }
  const DesignLayerPtr active = a._activeLayer();
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  // On the engine a layer gesture always holds a selection: without one it takes the whole
  // active layer, so the layer's texts and images travel with its ink.
  if (documentMode && !s_._selezioneRett && s_._selectedLayerIds.size() < 2 && active) {
    s_._selezioneRett = tuttoIlLayer(*active);
    s_._selectionAlreadyLifted = false;
  }
  // A selection of the whole layer moves as the layer's own content transform, lifting nothing.
  s_._livelloInteroSuGpu = documentMode && s_._selectedLayerIds.size() < 2 && !s_._selectionAlreadyLifted &&
                           s_._selezioneRett && active && selezioneCopreTutto(*s_._selezioneRett, *active);
  s_._layerGestureStartBounds = bounds;
  s_._layerGestureLastBounds = bounds;
  s_._layerGestureOverlayRotation = 0;
  s_._objectGestureActive = true;
  s_._objectTransformChanged = false;
  s_._livelliPrimaDelGesto.clear();
  for (const DesignLayerPtr& layer : _transformTargetLayers())
    s_._livelliPrimaDelGesto.insert(layer->id, copiaPerLaStoria(*layer));
  s_._testiPresiPrima = DesignScreenSelezioneRettangolo(s_)._fotografaTestiPresi();
  if (_gestoOggettoSuGpu()) DesignScreenMetalDocument(s_)._metalBeginObjectGesture();
}

void DesignScreenObjectSelect::_applyLiveLayerBoundsTransform(const QRectF& bounds) {
  const std::optional<QRectF> last = s_._layerGestureLastBounds;
  CanvasStateAccessors a(s_);
  if (_gestoOggettoSuGpu() && s_._objectGestureActive) {
    if (last && *last != bounds) {
      s_._objectTransformChanged = true;
      if (DesignScreenMetalDocSync(s_)._metalDocumentMode() || _layerHasGpuOverlay())
        _applyLayerBoundsTransform(*last, bounds, {.overlayOnly = true});
    }
    s_._layerGestureLastBounds = bounds;
    a._selectedLayerBounds(bounds);
    DesignScreenMetalDocument(s_)._metalSyncObjectTransform();
    return;
  }
  if (!last || *last == bounds) return;
  s_._objectTransformChanged = true;
  DesignScreenSelezioneSullaGpu gpu(s_);
  // While the engine shows the lifted strokes, a pure move leaves them where they are: they
  // take the whole move once, when it stops being pure or the gesture ends.
  const bool pure =
      std::abs(bounds.width() - last->width()) < 1e-6 && std::abs(bounds.height() - last->height()) < 1e-6;
  DesignScreenSelezioneRettangolo selection(s_);
  const std::vector<DesignLayerPtr> targets = _transformTargetLayers();
  const bool defer = gpu._selezioneMostrataSullaGpu() && pure &&
                     std::all_of(targets.begin(), targets.end(), [&](const DesignLayerPtr& layer) {
                       return selection._selezioneRettPer(*layer) != nullptr;
                     });
  std::optional<QRectF>& owed = SelezioneSullaGpuRecord::of(s_)->_selezionePosaSospesa;
  if (defer && !owed) owed = *last;
  if (!defer) gpu._raggiungiLaPosa(*last);
  _applyLayerBoundsTransform(*last, bounds, {.senzaTratti = defer});
  s_._layerGestureLastBounds = bounds;
  a._selectedLayerBounds(bounds);
  if (gpu._selezioneMostrataSullaGpu()) gpu._spostaSelezioneSullaGpu();
}

void DesignScreenObjectSelect::_commitLayerBoundsGesture() {
  DesignScreenSelezioneSullaGpu gpu(s_);
  gpu._raggiungiLaPosa();
  if (!s_._objectGestureActive) return;
  s_._objectGestureActive = false;
  RegistroTempiDisegno::spostamentoRilasciato();
  if (s_._distorsioneSelezione) {
    RegistroTempiDisegno::lascia();
    // The bakes run on by themselves; they check the editor after each wait.
    startUnawaited(u"ZR Design: ", DesignScreenSelezioneRettangolo(s_)._chiudiDistorsioneSelezione());
    return;
  }
  if (_gestoOggettoSuGpu()) {
    DesignScreenMetalDocument(s_)._metalCommitObjectGesture();
    return;
  }
  s_._layerGestureOverlayRotation = 0;
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  DesignScreenSelezioneRettangolo selection(s_);
  for (const DesignLayerPtr& layer : _transformTargetLayers()) {
    // The lifted strokes are not in the layer's engine ink: only the selection layer changed.
    if (documentMode && selection._selezioneRettPer(*layer)) {
      DesignScreenRaster(s_)._invalidateLayerCache(layer->id, false);
      if (SelezioneSullaGpuRecord::of(s_)->_selezioneSullaGpuId) gpu._ridisegnaSelezioneSullaGpu();
    } else {
      DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
    }
  }
  DesignScreenLayersMgmt(s_)._commitObjectTransformHistory();
  RegistroTempiDisegno::spostamentoFinisce();
}

}  // namespace orv::ui
