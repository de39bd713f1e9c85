#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"

#include <qcoro/qcorofuture.h>

#include <QPointer>
#include <QWidget>
#include <cmath>
#include <optional>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/overlay_canvas_paint.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/foglio_a_schermo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/anteprima_secchiello_painter.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_allarga.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/secchiello_intelligente.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr int kPillolaDalBordo = 16;

// The editor's one preview timer, and the widening the last preview was asked for.
struct AnteprimaSecchiello {
  TimerHandle timer;
  double chiesta = StatoSecchiello::kAllargamentoIniziale;
};

std::shared_ptr<AnteprimaSecchiello> anteprimaDi(const DesignScreenState& state) {
  return editorSideRecord<AnteprimaSecchiello>(state);
}

AnteprimaSecchielloPainter painterOf(DesignScreenState& state, QPointF viewerOrigin) {
  AnteprimaSecchielloPainter out;
  if (const std::optional<std::vector<ContornoScena>>& outlines =
          state._statoSecchiello.anteprimaContorni.value())
    out.contorni = *outlines;
  out.foglioASchermo = foglioASchermo(state, viewerOrigin);
  out.colore = CanvasStateAccessors(state)._toolState().penColor;
  return out;
}

class SecchielloSopraLaTela : public QWidget {
 public:
  SecchielloSopraLaTela(DesignScreenState& state, QPointF viewerOrigin, QWidget* parent)
      : QWidget(parent), s_(state), viewerOrigin_(viewerOrigin) {
    keyAsCanvasOverlay(*this, QStringLiteral("secchiello_anteprima"));
    painter_ = painterOf(s_, viewerOrigin_);
    StatoSecchiello& bucket = s_._statoSecchiello;
    view_ = ListenerSubscription(s_._viewport().transformController(), [this] { follow(); });
    preview_ = ListenerSubscription(bucket.anteprimaContorni, [this] { follow(); });
    amount_ = ListenerSubscription(bucket.allargamentoMostrato, [this] { showPill(); });
    showPill();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (painter_.contorni.empty()) return;
    paintThroughCanvas(*this, [this](Canvas& canvas) { painter_.paint(canvas); });
  }
  void resizeEvent(QResizeEvent*) override { placePill(); }

 private:
  void follow() {
    AnteprimaSecchielloPainter next = painterOf(s_, viewerOrigin_);
    if (!next.shouldRepaint(painter_)) return;
    painter_ = std::move(next);
    update();
  }
  void showPill() {
    delete pill_.data();
    const std::optional<double> amount = s_._statoSecchiello.allargamentoMostrato.value();
    if (!amount) return;
    pill_ = new PillolaAllarga(*amount, this);
    placePill();
    pill_->show();
  }
  void placePill() {
    if (!pill_) return;
    const QSize size = pill_->sizeHint();
    pill_->setGeometry((width() - size.width()) / 2, kPillolaDalBordo, size.width(), size.height());
  }

  DesignScreenState& s_;
  QPointF viewerOrigin_;
  AnteprimaSecchielloPainter painter_;
  QPointer<PillolaAllarga> pill_;
  ListenerSubscription view_;
  ListenerSubscription preview_;
  ListenerSubscription amount_;
};

}  // namespace

void DesignScreenSecchielloIntelligente::_secchielloMossa(const PointerEvent& event, bool primo) {
  StatoSecchiello& bucket = s_._statoSecchiello;
  const std::shared_ptr<AnteprimaSecchiello> preview = anteprimaDi(s_);
  if (primo || !bucket.inizioGesto) {
    bucket.inizioGesto = event.position;
    bucket.allargamentoInizio = bucket.allargamento;
    bucket.pixelLinee.reset();
    bucket.allargamentoMostrato.setValue(bucket.allargamento);
    bucket.anteprimaContorni.setValue(std::nullopt);
    preview->chiesta = bucket.allargamento;
    startUnawaited(u"ZR Design: ", _secchielloLeggiPixel(DesignScreenStroke(s_)._inkSceneFromPointer(event)));
    return;
  }
  bucket.allargamento = allargaDopo(bucket.allargamentoInizio, event.position.x() - bucket.inizioGesto->x());
  bucket.allargamentoMostrato.setValue(bucket.allargamento);
  // Measured from the last preview asked for, so a slow drag also reaches a new preview.
  if (std::abs(bucket.allargamento - preview->chiesta) >= 0.5) {
    preview->chiesta = bucket.allargamento;
    _secchielloAnteprimaFraPoco();
  }
}

QCoro::Task<> DesignScreenSecchielloIntelligente::_secchielloLeggiPixel(QPointF scene) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(state)._motoreUnicoDellaTela();
  if (!engine) co_return;
  co_await DesignScreenMetalPointer::_afterPendingStrokeEnd(state);
  if (!alive.isAlive()) co_return;
  const DesignScreenSecchielloIntelligente smart(state);
  std::optional<GpuLayerPixels> pixels = engine->layerPixels(smart._livelloLineeSecchiello().toStdString());
  StatoSecchiello& bucket = state._statoSecchiello;
  if (!pixels || pixels->width <= 0 || !bucket.inizioGesto) co_return;
  const QPointF native = DesignScreenMetalDocument(state)._metalNativoDaScena(scene);
  const QPoint at = pixelDelSeme(native, pixels->width, pixels->height);
  bucket.pixelLinee = std::move(*pixels);
  bucket.impostaSeme(at.x(), at.y());
  DesignScreenSecchielloIntelligente(state)._secchielloAnteprimaOra();
}

void DesignScreenSecchielloIntelligente::_secchielloAnteprimaFraPoco() {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  anteprimaDi(state)->timer = state._timers().oneShot(kAnteprimaDopoUs, [&state, alive] {
    if (alive.isAlive()) DesignScreenSecchielloIntelligente(state)._secchielloAnteprimaOra();
  });
}

void DesignScreenSecchielloIntelligente::_secchielloAnteprimaOra() {
  anteprimaDi(s_)->timer.cancel();
  StatoSecchiello& bucket = s_._statoSecchiello;
  if (!bucket.pixelLinee || !bucket.inizioGesto) return;
  const DesignScreenMetalDocument document(s_);
  std::vector<ContornoScena> outlines;
  for (const Contorno& outline :
       _contorniDelSecchiello(*bucket.pixelLinee, bucket.semeColonna, bucket.semeRiga)) {
    ContornoScena& out = outlines.emplace_back();
    out.reserve(outline.size());
    for (const QPointF& p : outline) out.push_back(document._metalScenaDaNativo(p));
  }
  bucket.anteprimaContorni.setValue(std::move(outlines));
}

MascheraRiempimento DesignScreenSecchielloIntelligente::_mascheraDelSecchiello(const GpuLayerPixels& pixels,
                                                                               int semeX, int semeY) const {
  const StatoSecchiello& bucket = s_._statoSecchiello;
  return mascheraIntelligente(pixels.bgra, pixels.width, pixels.height, semeX, semeY, bucket.tolleranza(),
                              bucket.chiusura());
}

std::vector<Contorno> DesignScreenSecchielloIntelligente::_contorniDelSecchiello(const GpuLayerPixels& pixels,
                                                                                 int semeX, int semeY) const {
  return contorniMaschera(_mascheraDelSecchiello(pixels, semeX, semeY), pixels.width, pixels.height);
}

QWidget* DesignScreenSecchielloIntelligente::_secchielloSopraLaTela(QWidget* parent, QPointF viewerOrigin) {
  return new SecchielloSopraLaTela(s_, viewerOrigin, parent);
}

QString DesignScreenSecchielloIntelligente::_livelloLineeSecchiello() const {
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr active = a._activeLayer();
  const QString activeId = active ? active->id : QString();
  const std::optional<QString>& chosen = s_._statoSecchiello.livelloLineeId;
  if (!chosen || *chosen == activeId) return activeId;
  if (const DesignLayerListPtr layers = a._docLayers()) {
    for (const DesignLayerPtr& layer : *layers) {
      if (layer && layer->id == *chosen) return *chosen;
    }
  }
  return activeId;
}

}  // namespace orv::ui
