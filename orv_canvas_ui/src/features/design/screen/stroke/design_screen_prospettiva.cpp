#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/overlay_canvas_paint.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/foglio_a_schermo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva_rette.h"
#include "orv_canvas_ui/src/features/design/widgets/barra_prospettiva.h"
#include "orv_design_core/src/canvas/geometry/prospettiva_guide.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Follows the view and the guides; repaints only when what it draws changed.
class GuideSopraLaTela : public QWidget {
 public:
  GuideSopraLaTela(DesignScreenState& state, QPointF viewerOrigin, QWidget* parent)
      : QWidget(parent), s_(state), viewerOrigin_(viewerOrigin) {
    keyAsCanvasOverlay(*this, QStringLiteral("prospettiva_guide"));
    painter_ = DesignScreenProspettiva(s_)._guideProspettivaPainter(viewerOrigin_);
    view_ = ListenerSubscription(s_._viewport().transformController(), [this] { follow(); });
    guides_ = ListenerSubscription(s_._guideProspettiva, [this] { follow(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!painter_.guide) return;
    paintThroughCanvas(*this, [this](Canvas& canvas) { painter_.paint(canvas); });
  }

 private:
  void follow() {
    GuideProspettivaPainter next = DesignScreenProspettiva(s_)._guideProspettivaPainter(viewerOrigin_);
    if (!next.shouldRepaint(painter_)) return;
    painter_ = std::move(next);
    update();
  }

  DesignScreenState& s_;
  QPointF viewerOrigin_;
  GuideProspettivaPainter painter_;
  ListenerSubscription view_;
  ListenerSubscription guides_;
};

constexpr double kPassoInizialePx = 12;

// The stroke the locked guide was chosen for: a new stroke chooses again even when it
// starts where the last one did.
struct TrattoDellaGuida {
  std::weak_ptr<DrawStroke> tratto;
};

}  // namespace

std::optional<int> puntoSotto(const GuideProspettiva& guide, QPointF p, double maxDistance) {
  std::optional<int> best;
  double bestDistance = 0;
  const std::vector<QPointF>& points = guide.punti();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const QPointF& q = points[static_cast<size_t>(i)];
    const double d = std::hypot(q.x() - p.x(), q.y() - p.y());
    if (d <= maxDistance && (!best || d <= bestDistance)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void DesignScreenProspettiva::_toggleProspettiva() {
  const std::optional<QSizeF> size = s_._activeCanvasSize;
  if (!size) return;
  const bool accesa = !s_._guideProspettiva.value().has_value();
  s_._guideProspettiva.setValue(accesa ? std::optional(guideDalModo(ModoProspettiva::duePunti, *size))
                                       : std::nullopt);
  s_._prospettivaBloccata.reset();
  editorSideRecord<TrattoDellaGuida>(s_)->tratto.reset();
  s_._prospettivaPuntatore.reset();
  s_._prospettivaIndice.reset();
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("prospettiva.toggle"), Json{{"accesa", accesa}});
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenProspettiva::_prospettivaModo(ModoProspettiva modo) {
  const std::optional<QSizeF> size = s_._activeCanvasSize;
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!size || !guide || guide->modo() == modo) return;
  s_._guideProspettiva.setValue(guideDalModo(modo, *size, guide->aggancia()));
}

void DesignScreenProspettiva::_prospettivaAggancia() {
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (guide) s_._guideProspettiva.setValue(guide->copyWith(std::nullopt, !guide->aggancia()));
}

QPointF DesignScreenProspettiva::_agganciaAllaProspettiva(QPointF point) {
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  const DrawStrokePtr& live = s_._liveStroke;
  if (!guide || !guide->aggancia() || !live || live->points.empty()) return point;
  const bool eraser = CanvasStateAccessors(s_)._tool() == DrawTool::eraser;
  if (!eraser && !DesignScreenStrokeGesture(s_)._toolUsesPenInk()) return point;
  const QPointF anchor = live->points.front().position();
  // A lock belongs to its stroke: one starting where the last one did chooses again.
  const std::shared_ptr<TrattoDellaGuida> lockedFor = editorSideRecord<TrattoDellaGuida>(s_);
  const bool ownLock = s_._prospettivaBloccata && lockedFor->tratto.lock() == live;
  if (ownLock && s_._prospettivaBloccata->second == anchor)
    return sullaGuida(anchor, point, s_._prospettivaBloccata->first);
  const QPointF d = point - anchor;
  if (std::hypot(d.x(), d.y()) < kPassoInizialePx / _scalaVista()) return anchor;
  const std::optional<double> direction = guidaPerIlTratto(*guide, anchor, point);
  if (!direction) return point;
  s_._prospettivaBloccata = std::pair(*direction, anchor);
  lockedFor->tratto = live;
  return sullaGuida(anchor, point, *direction);
}

GuideProspettivaPainter DesignScreenProspettiva::_guideProspettivaPainter(QPointF viewerOrigin) const {
  GuideProspettivaPainter out;
  out.guide = s_._guideProspettiva.value();
  out.foglio = s_._activeCanvasSize.value_or(QSizeF());
  out.foglioASchermo = foglioASchermo(s_, viewerOrigin);
  return out;
}

QWidget* DesignScreenProspettiva::_prospettivaSopraLaTela(QWidget* parent, QPointF viewerOrigin) {
  if (!s_._guideProspettiva.value()) return nullptr;
  return new GuideSopraLaTela(s_, viewerOrigin, parent);
}

QWidget* DesignScreenProspettiva::_barraProspettiva(QWidget* parent) {
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!guide) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  BarraProspettivaParams params;
  params.onModo = [state, alive](ModoProspettiva modo) {
    if (alive.isAlive()) DesignScreenProspettiva(*state)._prospettivaModo(modo);
  };
  params.onAggancia = [state, alive] {
    if (alive.isAlive()) DesignScreenProspettiva(*state)._prospettivaAggancia();
  };
  params.onChiudi = [state, alive] {
    if (alive.isAlive()) DesignScreenProspettiva(*state)._toggleProspettiva();
  };
  return new BarraProspettiva(*guide, std::move(params), parent);
}

double DesignScreenProspettiva::_scalaVista() const {
  const double scale = s_._viewport().scale();
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

bool DesignScreenProspettiva::_prospettivaPrendi(const PointerEvent& event, QPointF scenePos) {
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!guide || s_._prospettivaPuntatore) return false;
  const std::optional<int> index = puntoSotto(*guide, scenePos, 26.0 / _scalaVista());
  if (!index) return false;
  s_._prospettivaPuntatore = event.pointer;
  s_._prospettivaIndice = index;
  return true;
}

bool DesignScreenProspettiva::_prospettivaTira(const PointerEvent& event) {
  if (s_._prospettivaPuntatore != event.pointer) return false;
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!guide || !s_._prospettivaIndice) return true;
  std::vector<QPointF> points = guide->punti();
  const int index = *s_._prospettivaIndice;
  if (index < 0 || index >= static_cast<int>(points.size())) return true;
  points[static_cast<size_t>(index)] = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  s_._guideProspettiva.setValue(guide->copyWith(points));
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  return true;
}

bool DesignScreenProspettiva::_prospettivaLascia(int pointer) {
  if (s_._prospettivaPuntatore != pointer) return false;
  s_._prospettivaPuntatore.reset();
  s_._prospettivaIndice.reset();
  return true;
}

}  // namespace orv::ui
