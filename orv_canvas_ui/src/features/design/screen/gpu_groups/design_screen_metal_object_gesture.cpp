// The object gesture shown by the engine: the live content transform on every move and, at
// the end, the transform reset or baked per layer while the document takes the final pose.

#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/gpu/rilascio_oggetto_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"

namespace orv::ui {
namespace {

constexpr double kIdentityTolerance = 1e-4;
constexpr double kPoseTolerance = 1e-6;
constexpr double kTurnTolerance = 1e-4;

bool inside(const QRectF& r, const QRectF& safe) {
  return r.left() >= safe.left() && r.top() >= safe.top() && r.right() <= safe.right() &&
         r.bottom() <= safe.bottom();
}

// The rectangle stays clear of the edge before and after the shift.
bool staysInside(const QRectF& r, QPointF shift, const QRectF& safe) {
  return inside(r, safe) && inside(r.translated(shift), safe);
}

bool layerShiftsWhole(const DesignLayer& layer, QPointF shift, const QRectF& safe) {
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (stroke->points.empty()) continue;
    if (stroke->escapesSheet || stroke->liftedBySelection) return false;
    std::vector<QPointF> points;
    points.reserve(stroke->points.size());
    for (const StrokePoint& p : stroke->points) points.push_back(p.position());
    const double grow = stroke->width * 3 * stroke->widthScale + 4;
    const QRectF reach =
        DesignScreenMetalDocument::_ingombroDeiPunti(points).adjusted(-grow, -grow, grow, grow);
    if (!staysInside(reach, shift, safe)) return false;
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    for (const MachineDot& dot : stroke->dots) {
      const double half = dot.r * 4 + 4;
      const QRectF square(dot.position.x() - half, dot.position.y() - half, half * 2, half * 2);
      if (!staysInside(square, shift, safe)) return false;
    }
  }
  return true;
}

std::optional<std::string> layerKey(const DesignLayerPtr& layer) {
  return layer->id.toStdString();
}

}  // namespace

QPointF DesignScreenMetalDocument::nativeFactors() const {
  const metal::MetalCanvasGeometry& g = *s_._metalGeometry;
  return {g.axisScaleX(), g.axisScaleY()};
}

QPointF DesignScreenMetalDocument::_metalNativoDaScena(QPointF scene) const {
  return nativoDellaTela(*s_._metalGeometry, scene);
}

QPointF DesignScreenMetalDocument::_metalScenaDaNativo(QPointF native) const {
  const QPointF k = nativeFactors();
  QPointF out(native.x() / k.x(), native.y() / k.y());
  if (const auto* window = dynamic_cast<const FinestraGpu*>(s_._metalGeometry.get()))
    out += window->origine();
  return out;
}

void DesignScreenMetalDocument::_metalReplayDocument() {
  DesignScreenMetalDocSync sync(s_);
  if (sync._metalDocumentMode()) {
    sync._metalDocMarkAllDirty();
    return;
  }
  // Only the in-process engine exists here, and it always runs in GPU document mode; the
  // overlay replay of a platform engine has nothing to draw into.
}

void DesignScreenMetalDocument::_metalBeginObjectGesture() {
  const CanvasStateAccessors a(s_);
  if (!a._metalCanvasOverlayVisible()) return;
  s_._metalGestureStartBounds =
      s_._layerGestureStartBounds ? s_._layerGestureStartBounds : a._selectedLayerBounds();
  s_._metalGestureStartAngle = a._layerSelectionAngle();
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode()) _metalReplayDocument();
}

std::array<double, 6> DesignScreenMetalDocument::_metalObjectForwardAffine() const {
  const std::optional<QRectF> start =
      s_._metalGestureStartBounds ? s_._metalGestureStartBounds : s_._layerGestureStartBounds;
  return _affineDallaPosa(start, s_._metalGestureStartAngle.value_or(0));
}

std::array<double, 6> DesignScreenMetalDocument::nativeAffine(const std::array<double, 6>& f) const {
  // A window re-bases the translation to its own origin before converting.
  return s_._metalGeometry->logicalAffineToNative(f[0], f[1], f[2], f[3], f[4], f[5]);
}

void DesignScreenMetalDocument::sendContentTransform(const std::array<double, 6>& sceneAffine) {
  const std::array<double, 6> n = nativeAffine(sceneAffine);
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    s_._metalCanvas->setContentTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
    return;
  }
  for (const DesignLayerPtr& layer : DesignScreenObjectSelect(s_)._transformTargetLayers())
    s_._metalCanvas->setContentTransform(n[0], n[1], n[2], n[3], n[4], n[5], layerKey(layer));
}

void DesignScreenMetalDocument::_metalSyncObjectTransform() {
  if (!s_._metalCanvas || !s_._metalCanvas->handle()) return;
  sendContentTransform(_metalObjectForwardAffine());
  s_._metalCanvas->present();
}

bool DesignScreenMetalDocument::_metalAffineNearIdentity(const std::array<double, 6>& f) {
  return std::abs(f[0] - 1) < kIdentityTolerance && std::abs(f[1]) < kIdentityTolerance &&
         std::abs(f[2]) < kIdentityTolerance && std::abs(f[3] - 1) < kIdentityTolerance &&
         std::abs(f[4]) < kIdentityTolerance && std::abs(f[5]) < kIdentityTolerance;
}

QRectF DesignScreenMetalDocument::_ingombroDeiPunti(const std::vector<QPointF>& points) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double l = inf, t = inf, r = -inf, b = -inf;
  for (const QPointF& p : points) {
    l = std::min(l, p.x());
    t = std::min(t, p.y());
    r = std::max(r, p.x());
    b = std::max(b, p.y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

bool DesignScreenMetalDocument::_spostamentoAPixelInteri(const QRectF& start) {
  CanvasStateAccessors a(s_);
  const std::optional<QRectF> now = a._selectedLayerBounds();
  if (!now || !_inProcesso()) return false;
  if (std::abs(a._layerSelectionAngle() - s_._metalGestureStartAngle.value_or(0)) > kPoseTolerance ||
      std::abs(now->width() - start.width()) > kPoseTolerance ||
      std::abs(now->height() - start.height()) > kPoseTolerance)
    return false;
  const QPointF k = nativeFactors();
  if (!(k.x() > 0) || !(k.y() > 0)) return false;
  const QPointF shift(std::round((now->left() - start.left()) * k.x()) / k.x(),
                      std::round((now->top() - start.top()) * k.y()) / k.y());
  const QRectF safe = _metalSheetEscapeRect().adjusted(2, 2, -2, -2);
  for (const DesignLayerPtr& layer : DesignScreenObjectSelect(s_)._transformTargetLayers()) {
    if (!layerShiftsWhole(*layer, shift, safe)) return false;
  }
  a._selectedLayerBounds(start.translated(shift));
  return true;
}

void DesignScreenMetalDocument::releaseToEngine(bool wholePixel) {
  metal::MetalCanvasController& canvas = *s_._metalCanvas;
  const std::array<double, 6> forward = _metalObjectForwardAffine();
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    if (_metalAffineNearIdentity(forward)) {
      canvas.resetContentTransform();
    } else {
      canvas.bakeContentTransform();
    }
    return;
  }
  const RilascioOggettoGpu action = _metalAffineNearIdentity(forward) ? RilascioOggettoGpu::soloAzzera
                                    : wholePixel                      ? RilascioOggettoGpu::soloBake
                                                                      : RilascioOggettoGpu::bakeERicostruisci;
  // The last live transform may lie between native pixels; a whole-pixel bake must shift by
  // the snapped amount the document moved by, or the engine's copy ends up blurred and off.
  if (action == RilascioOggettoGpu::soloBake) sendContentTransform(forward);
  DesignScreenMetalCheckpoint checkpoints(s_);
  for (const DesignLayerPtr& layer : DesignScreenObjectSelect(s_)._transformTargetLayers()) {
    if (cuoce(action)) {
      canvas.bakeContentTransform(layerKey(layer));
    } else {
      canvas.resetContentTransform(layerKey(layer));
    }
    if (action == RilascioOggettoGpu::soloAzzera) continue;
    const std::vector<std::string> dropped = s_._metalCheckpoints.invalidate(layer->id);
    if (!dropped.empty()) {
      if (const std::shared_ptr<MetalGpuBackend> backend = checkpoints._gpuBackend())
        checkpoints._metalCheckpointRelease(*backend, dropped);
    }
    if (ricostruisce(action)) s_._metalDocDirtyIds.insert(layer->id);
  }
}

void DesignScreenMetalDocument::movePoseToFinal(const QRectF& start, const QRectF& now, double turn) {
  DesignScreenObjectSelect object(s_);
  const bool counts = std::abs(turn) > kTurnTolerance;
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    object._applyLayerBoundsTransform(start, now, {.soloGpu = true});
    const std::optional<QRectF> last = s_._layerGestureLastBounds;
    if (last && *last != now) object._applyLayerBoundsTransform(*last, now, {.overlayOnly = true});
    if (counts) object._applyLayerRotation(turn, {.soloGpu = true});
    const double rest = turn - s_._layerGestureOverlayRotation;
    if (std::abs(rest) > kTurnTolerance) object._applyLayerRotation(rest, {.overlayOnly = true});
    return;
  }
  const bool overlay = object._layerHasGpuOverlay();
  object._applyLayerBoundsTransform(start, now, {.strokesOnly = overlay});
  if (counts)
    object._applyLayerRotation(
        turn, {.strokesOnly = overlay && std::abs(s_._layerGestureOverlayRotation) > kTurnTolerance});
}

void DesignScreenMetalDocument::_metalCommitObjectGesture() {
  CanvasStateAccessors a(s_);
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  const std::optional<QRectF> start =
      s_._metalGestureStartBounds ? s_._metalGestureStartBounds : s_._layerGestureStartBounds;
  const bool wholePixel = documentMode && start && _spostamentoAPixelInteri(*start);
  const std::optional<QRectF> now = a._selectedLayerBounds();
  const double turn = a._layerSelectionAngle() - s_._metalGestureStartAngle.value_or(0);
  const bool engine = s_._metalCanvas && s_._metalCanvas->handle();
  if (engine) {
    s_._metalGestureCommitting = true;
    try {
      releaseToEngine(wholePixel);
      s_._metalCanvas->present();
    } catch (...) {
      s_._metalGestureCommitting = false;
      throw;
    }
    s_._metalGestureCommitting = false;
  }
  if (start && now) movePoseToFinal(*start, *now, turn);
  s_._layerGestureOverlayRotation = 0;
  s_._metalGestureStartBounds.reset();
  s_._metalGestureStartAngle.reset();
  if (documentMode) {
    DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  } else if (engine) {
    s_._metalCanvas->clear();
    s_._metalCanvas->present();
  }
  if (s_._mounted()) {
    DesignScreenCommandHost(s_).mutate(
        [&] { a._selectedLayerBounds(now ? now : DesignScreenObjectSelect(s_)._computeSelectionBounds()); });
    // The step is recorded before the changed flag is cleared (the history commit clears
    // it), so a gesture shown by the engine is undoable like any other.
    DesignScreenLayersMgmt(s_)._commitObjectTransformHistory();
  }
  s_._objectTransformChanged = false;
  DesignScreenMetalDocSync(s_)._metalDocResumeDeferredSync();
  RegistroTempiDisegno::spostamentoFinisce();
}

std::optional<std::array<double, 16>> DesignScreenMetalDocument::_posaDalVivoPerLaChrome() const {
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode() || !s_._objectGestureActive ||
      !DesignScreenObjectSelect(s_)._gestoOggettoSuGpu() || !s_._metalGestureStartBounds)
    return std::nullopt;
  const std::array<double, 6> f = _metalObjectForwardAffine();
  return std::array<double, 16>{f[0], f[1], 0, 0, f[2], f[3], 0, 0, 0, 0, 1, 0, f[4], f[5], 0, 1};
}

void DesignScreenMetalDocument::_dopoLaMossaFuoriDalFoglio() {
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode()) return;
  s_._trattoVivoFuori()->dopoLaMossa(_metalSheetEscapeRect());
}

}  // namespace orv::ui
