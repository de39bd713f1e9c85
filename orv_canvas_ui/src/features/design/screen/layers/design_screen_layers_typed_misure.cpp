#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/overlay_canvas_paint.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/measure_line_preview_painter.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr double kMinMeasure = 8;
constexpr double kPathStep = 3;
constexpr int kArcPoints = 29;

// The layer in use when the ruler went on, in use again when it goes off.
struct LivelloPrimaDelleMisure {
  std::optional<QString> id;
};

std::optional<QString>& layerBeforeMeasures(const DesignScreenState& s) {
  return editorSideRecord<LivelloPrimaDelleMisure>(s)->id;
}

// Into (-π, π].
double wrapped(double angle) {
  while (angle <= -M_PI) angle += 2 * M_PI;
  while (angle > M_PI) angle -= 2 * M_PI;
  return angle;
}

int signOf(double v) {
  return (v > 0) - (v < 0);
}

QString centimetres(double length, double pxPerCm) {
  return QString::number(length / pxPerCm, 'f', 1) + QStringLiteral(" cm");
}

// The measure being dragged, over the whole canvas, letting every pointer through.
class MeasurePreview : public QWidget {
 public:
  MeasurePreview(MeasureLinePreviewPainter painter, QTransform sheetToScreen, QWidget* parent)
      : QWidget(parent), painter_(std::move(painter)), sheetToScreen_(sheetToScreen) {
    setObjectName(QStringLiteral("anteprima_misura"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    paintThroughCanvas(*this, [this](Canvas& canvas) {
      canvas.concat(sheetToScreen_);
      painter_.paint(canvas);
    });
  }

 private:
  MeasureLinePreviewPainter painter_;
  QTransform sheetToScreen_;
};

// The chrome beside the sheet shows the measure sidebar while the ruler is on; it draws
// again when a call has switched the ruler, whichever way the call left.
class RulerSwitchNotice {
 public:
  explicit RulerSwitchNotice(DesignScreenState& state) : s_(state), was_(state._rulerMode) {}
  ~RulerSwitchNotice() {
    if (s_._rulerMode != was_) s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  }
  RulerSwitchNotice(const RulerSwitchNotice&) = delete;
  RulerSwitchNotice& operator=(const RulerSwitchNotice&) = delete;

 private:
  DesignScreenState& s_;
  const bool was_;
};

}  // namespace

void DesignScreenLayersTyped::_toggleMeasuresRulerMode() {
  const RulerSwitchNotice notice(s_);
  CanvasStateAccessors a(s_);
  DesignScreenCommandHost host(s_);
  if (s_._rulerMode) {
    host.mutate([&] {
      s_._rulerMode = false;
      _riattivaLivelloPrimaDelleMisure();
    });
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return;
  }
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  s_._textAddArmed = false;
  s_._pendingImagePressPointer.reset();
  s_._pendingImagePressPoint.reset();
  a._selectedImageId(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
  if (a._tool() != DrawTool::pan) a._tool(DrawTool::pan);
  host.mutate([&] {
    s_._rulerMode = true;
    s_._measureShapeMode = MeasureShapeMode::line;
    if (_activeLayerIsMeasures()) return;
    if (const DesignLayerPtr active = a._activeLayer()) layerBeforeMeasures(s_) = active->id;
    const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
      if (layers[static_cast<std::size_t>(i)]->layerKind != DesignLayerKind::measures) continue;
      a._docActiveLayerIdx(i);
      break;
    }
  });
  DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.measures_drag_hint")), 3, true);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenLayersTyped::_spegniRighelloPerCambioStrumento() {
  const RulerSwitchNotice notice(s_);
  if (s_._rulerMode) _riattivaLivelloPrimaDelleMisure();
  s_._rulerMode = false;
}

bool DesignScreenLayersTyped::_riattivaLivelloPrimaDelleMisure() {
  const std::optional<QString> before = std::exchange(layerBeforeMeasures(s_), std::nullopt);
  if (!_activeLayerIsMeasures()) return false;
  CanvasStateAccessors a(s_);
  const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
  const int count = static_cast<int>(layers.size());
  const auto at = [&](int i) -> const DesignLayer& { return *layers[static_cast<std::size_t>(i)]; };
  int chosen = -1;
  for (int i = 0; i < count && before; ++i)
    if (at(i).id == *before && at(i).layerKind != DesignLayerKind::measures) chosen = i;
  // The nearest layer below the measures, else above.
  const int active = std::clamp(a._docActiveLayerIdx(), 0, std::max(0, count - 1));
  for (int step = 1; chosen < 0 && step < count; ++step) {
    for (const int i : {active - step, active + step})
      if (chosen < 0 && i >= 0 && i < count && _layerTakesInk(at(i))) chosen = i;
  }
  if (chosen < 0) return false;
  a._docActiveLayerIdx(chosen);
  _syncImageGenTierToActiveLayer();
  return true;
}

void DesignScreenLayersTyped::_lasciaIlLivelloMisurePerIncollare() {
  if (!_activeLayerIsMeasures() || _riattivaLivelloPrimaDelleMisure()) return;
  _ensureActiveDraftForDrawing(false);
}

bool DesignScreenLayersTyped::_activeLayerIsMeasures() const {
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  return active && active->layerKind == DesignLayerKind::measures;
}

int DesignScreenLayersTyped::_nextMeasuresNumber() const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  return 1 + static_cast<int>(std::count_if(layers->begin(), layers->end(), [](const DesignLayerPtr& l) {
           return l->layerKind == DesignLayerKind::measures;
         }));
}

void DesignScreenLayersTyped::_promoteActiveLayerToMeasures() {
  const RulerSwitchNotice notice(s_);
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int index = a._docActiveLayerIdx();
  const QString base = QStringLiteral("Misure");
  const int number = _nextMeasuresNumber();
  if (_activeLayerIsMeasures()) {
    s_._rulerMode = true;
    return;
  }
  const bool inList = index >= 0 && index < static_cast<int>(layers->length());
  std::optional<QString>& before = layerBeforeMeasures(s_);
  if (!before && inList) before = (*layers)[static_cast<std::size_t>(index)]->id;
  if (!inList || !_layerHasAnyContent(*(*layers)[static_cast<std::size_t>(index)])) {
    const DesignLayerPtr active = a._activeLayer();
    DesignScreenCommandHost(s_).mutate([&] {
      if (active) {
        active->layerKind = DesignLayerKind::measures;
        if (!active->name.toLower().contains(QStringLiteral("misur")))
          active->name = _nomeLibero(*layers, base, number);
      }
      s_._rulerMode = true;
    });
    DesignScreenDrafts(s_).scheduleDraftAutoSave();
    return;
  }
  auto layer = std::make_shared<DesignLayer>();
  layer->layerKind = DesignLayerKind::measures;
  layer->name = _nomeLibero(*layers, base, number);
  _insertTypedLayer(layer, index + 1);
  s_._rulerMode = true;
}

double DesignScreenLayersTyped::_measurePxPerCm() const {
  const std::optional<QSizeF>& canvas = s_._activeCanvasSize;
  const double widthMm = DesignScreenFloatingSheets(s_)._activeDocWidthMm();
  if (!canvas || canvas->width() <= 0 || widthMm <= 0) return 40;
  return canvas->width() / (widthMm / 10);
}

bool DesignScreenLayersTyped::_tryBeginMeasureDrag(const PointerEvent& event) {
  const CanvasStateAccessors a(s_);
  if (!s_._rulerMode || !a._onDrawableCanvas() || a._navSection() != DesignNavSection::editor ||
      s_._measureDragPointerId)
    return false;
  _promoteActiveLayerToMeasures();
  const QPointF at = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  s_._measureDragPointerId = event.pointer;
  s_._measureDragStart = at;
  s_._measureDragCurrent = at;
  s_._measureDragPoints = {at};
  bumpOverlay(s_);
  return true;
}

void DesignScreenLayersTyped::_updateMeasureDrag(const PointerEvent& event) {
  if (s_._measureDragPointerId != event.pointer) return;
  const QPointF at = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  s_._measureDragCurrent = at;
  std::vector<QPointF>& path = s_._measureDragPoints;
  if (s_._measureShapeMode != MeasureShapeMode::line &&
      (path.empty() || distance(path.back(), at) >= kPathStep))
    path.push_back(at);
  bumpOverlay(s_);
}

void DesignScreenLayersTyped::_cancelMeasureDrag(int pointer) {
  if (s_._measureDragPointerId != pointer) return;
  s_._measureDragPointerId.reset();
  s_._measureDragStart.reset();
  s_._measureDragCurrent.reset();
  s_._measureDragPoints.clear();
  bumpOverlay(s_);
}

void DesignScreenLayersTyped::_commitMeasureDrag(const PointerEvent& event) {
  if (s_._measureDragPointerId != event.pointer) return;
  const QPointF end = s_._measureDragCurrent.value_or(DesignScreenStroke(s_)._sceneFromCanvasGlobal(event));
  const std::optional<QPointF> start = s_._measureDragStart;
  s_._measureDragPointerId.reset();
  s_._measureDragStart.reset();
  s_._measureDragCurrent.reset();
  if (!start) return;
  if (distance(*start, end) < kMinMeasure) {
    s_._measureDragPoints.clear();
    bumpOverlay(s_);
    return;
  }
  const MeasureGeometry geometry = _measureGeometryFor(*start, end, _measurePxPerCm());
  auto stroke = std::make_shared<DrawStroke>();
  for (const QPointF& p : geometry.points) stroke->points.emplace_back(p, 1.0, 0.0, 0.0);
  stroke->color = kMeasureColor;
  stroke->width = s_._measureLineWidth;
  stroke->penSpeedOpacity = false;
  stroke->pressureWidth = false;
  stroke->smoothness = 0.0;
  stroke->isMeasureQuote = true;
  stroke->etichettaMisura = geometry.label;
  CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) return;
  DesignScreenCommandHost(s_).mutate([&] {
    layer->strokes.push_back(stroke);
    s_._measureDragPoints.clear();
  });
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id);
  DesignScreenTypedHistory history(s_);
  DesignScreenState* state = &s_;
  history._commitTyped(
      CanvasCommands::strokeAdd(history._historySheetIndex(), layer->id, false, std::nullopt, {stroke}),
      [state, layer, stroke] { DesignScreenLayersTyped(*state)._rimettiMisura(layer, stroke, true); },
      [state, layer, stroke] { DesignScreenLayersTyped(*state)._rimettiMisura(layer, stroke, false); },
      layer->id);
}

void DesignScreenLayersTyped::_rimettiMisura(const DesignLayerPtr& layer, const DrawStrokePtr& stroke,
                                             bool add) {
  DesignScreenCommandHost(s_).mutate([&] {
    std::erase(layer->strokes, stroke);
    if (add) layer->strokes.push_back(stroke);
  });
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
}

DesignScreenLayersTyped::MeasureGeometry DesignScreenLayersTyped::_measureGeometryFor(QPointF start,
                                                                                      QPointF end,
                                                                                      double pxPerCm) const {
  const std::vector<QPointF>& path = s_._measureDragPoints;
  switch (s_._measureShapeMode) {
    case MeasureShapeMode::arc:
      if (const std::optional<MeasureArc> arc = _measureFitArc(start, end, path))
        return {QString::number(arc->degrees, 'f', 0) + QChar(0x00B0), arc->points};
      break;
    case MeasureShapeMode::curve: {
      const std::vector<QPointF> points = path.size() >= 3 ? path : std::vector<QPointF>{start, end};
      return {centimetres(_measurePathLength(points), pxPerCm), points};
    }
    case MeasureShapeMode::line:
      break;
  }
  return {centimetres(distance(start, end), pxPerCm), {start, end}};
}

std::optional<DesignScreenLayersTyped::MeasureArc> DesignScreenLayersTyped::_measureFitArc(
    QPointF start, QPointF end, const std::vector<QPointF>& path) {
  const double chord = distance(start, end);
  if (path.size() < 3 || chord < 1) return std::nullopt;
  const QPointF normal(-(end.y() - start.y()) / chord, (end.x() - start.x()) / chord);
  QPointF far = path.front();
  double farthest = -1;
  for (const QPointF& p : path) {
    const double d = std::abs(QPointF::dotProduct(p - start, normal));
    if (d > farthest) farthest = d, far = p;
  }
  if (farthest < 4) return std::nullopt;
  const std::optional<MeasureCircle> circle = _measureCircleThrough(start, far, end);
  if (!circle) return std::nullopt;
  const QPointF c = circle->centre;
  const double a0 = std::atan2(start.y() - c.y(), start.x() - c.x());
  const double a1 = std::atan2(end.y() - c.y(), end.x() - c.x());
  const double am = std::atan2(far.y() - c.y(), far.x() - c.x());
  double sweep = wrapped(a1 - a0);
  const double middle = wrapped(am - a0);
  if (middle != 0 && signOf(sweep) != signOf(middle)) sweep += sweep >= 0 ? -2 * M_PI : 2 * M_PI;
  MeasureArc arc{.degrees = std::abs(sweep) * 180 / M_PI};
  for (int j = 0; j < kArcPoints; ++j) {
    const double theta = a0 + j * sweep / (kArcPoints - 1);
    arc.points.push_back(c + circle->radius * QPointF(std::cos(theta), std::sin(theta)));
  }
  return arc;
}

std::optional<DesignScreenLayersTyped::MeasureCircle> DesignScreenLayersTyped::_measureCircleThrough(
    QPointF a, QPointF p, QPointF b) {
  const double d = 2 * (a.x() * (p.y() - b.y()) + p.x() * (b.y() - a.y()) + b.x() * (a.y() - p.y()));
  if (std::abs(d) < 1e-6) return std::nullopt;
  const double a2 = QPointF::dotProduct(a, a), p2 = QPointF::dotProduct(p, p), b2 = QPointF::dotProduct(b, b);
  const QPointF centre(((p.y() - b.y()) * a2 + (b.y() - a.y()) * p2 + (a.y() - p.y()) * b2) / d,
                       (a2 * (b.x() - p.x()) + p2 * (a.x() - b.x()) + b2 * (p.x() - a.x())) / d);
  return MeasureCircle{centre, distance(centre, a)};
}

double DesignScreenLayersTyped::_measurePathLength(const std::vector<QPointF>& points) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += distance(points[i - 1], points[i]);
  return length;
}

QWidget* DesignScreenLayersTyped::_buildMeasureDragPreview(QWidget* parent, QPointF viewerOrigin) {
  const std::optional<QPointF> start = s_._measureDragStart, current = s_._measureDragCurrent;
  if (!start || !current || distance(*start, *current) < 2) return nullptr;
  const MeasureGeometry geometry = _measureGeometryFor(*start, *current, _measurePxPerCm());
  const ViewMatrix& m = s_._viewport().matrix();
  const QPointF origin = DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  const QTransform sheetToScreen = QTransform::fromTranslate(origin.x(), origin.y()) *
                                   QTransform(m[0], m[1], m[4], m[5], m[12], m[13]) *
                                   QTransform::fromTranslate(viewerOrigin.x(), viewerOrigin.y());
  return new MeasurePreview(
      {.punti = geometry.points, .etichetta = geometry.label, .spessore = s_._measureLineWidth},
      sheetToScreen, parent);
}

}  // namespace orv::ui
