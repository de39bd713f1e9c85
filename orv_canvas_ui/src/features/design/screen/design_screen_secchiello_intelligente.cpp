#include "orv_canvas_ui/src/features/design/screen/design_screen_secchiello_intelligente.h"

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <optional>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_secchiello.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/editor_side_record.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/secchiello_intelligente.h"

namespace orv::ui {
namespace {

// The editor's one preview timer, and the widening the last preview was asked for.
struct AnteprimaSecchiello {
  TimerHandle timer;
  double chiesta = StatoSecchiello::kAllargamentoIniziale;
};

std::shared_ptr<AnteprimaSecchiello> anteprimaDi(const DesignScreenState& state) {
  return editorSideRecord<AnteprimaSecchiello>(state);
}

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
    [[maybe_unused]] QCoro::Task<> reading =
        _secchielloLeggiPixel(DesignScreenStroke(s_)._inkSceneFromPointer(event));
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
