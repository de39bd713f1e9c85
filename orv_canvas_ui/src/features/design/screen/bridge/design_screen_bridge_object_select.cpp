#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_object_select.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_misure_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_in_immagine.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

constexpr double kModellaSizeMin = 8;
constexpr double kModellaSizeMax = 400;

// The count of texts made images, as a future the card can wait for.
QCoro::Task<> testiInImmagini(DesignScreenState* s, std::shared_ptr<QPromise<int>> done) {
  int count = 0;
  try {
    count = co_await DesignScreenTestoInImmagine(*s)._testoInImmagine();
  } catch (...) {
    // A text that cannot be painted changes nothing.
  }
  done->addResult(count);
  done->finish();
}

}  // namespace

void DesignScreenBridgeObjectSelect::_publishObjectSelect(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.meshDeformEnabled = s_._meshDeformEnabled;
  bridge.selezioneLibera = !s_._selectUniform && !s_._meshDeformEnabled;
  bridge.setSelectUniformEnabled = [s, alive](bool on) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setSelectUniformEnabled(on);
  };
  bridge.impostaLibera = [s, alive](bool free) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setSelectUniformEnabled(!free, free);
  };
  bridge.misureSelezione = [s, alive]() -> std::optional<MisureSelezione> {
    if (!alive.isAlive()) return std::nullopt;
    return DesignScreenMisureSelezione(*s)._misureSelezione();
  };
  bridge.impostaMisureSelezione = [s, alive](std::optional<double> larghezzaCm,
                                             std::optional<double> altezzaCm, std::optional<double> gradi,
                                             bool proporzioni) {
    return alive.isAlive() && DesignScreenMisureSelezione(*s)._impostaMisureSelezione(larghezzaCm, altezzaCm,
                                                                                      gradi, proporzioni);
  };
  bridge.setMeshDeformEnabled = [s, alive](bool on) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setMeshDeformEnabled(on);
  };
  bridge.clearImageWarp = [s, alive] {
    if (!alive.isAlive()) return;
    DesignScreenObjectSelect(*s)._clearImageWarpQuad();
    s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
  bridge.selezioneHaTesti = DesignScreenTestoInImmagine(s_)._selezioneHaTesti();
  bridge.testoInImmagine = [s, alive]() -> QFuture<int> {
    if (!alive.isAlive()) return QtFuture::makeReadyFuture(0);
    auto done = std::make_shared<QPromise<int>>();
    done->start();
    QFuture<int> answer = done->future();
    testiInImmagini(s, std::move(done));
    return answer;
  };
  bridge.modellaGesture = s_._gestoModella;
  bridge.setModellaBrush = [s, alive](std::optional<double> dimensione, std::optional<double> forza) {
    if (!alive.isAlive()) return;
    if (dimensione && std::isfinite(*dimensione))
      s->_modellingSize = std::clamp(*dimensione, kModellaSizeMin, kModellaSizeMax);
    if (forza && std::isfinite(*forza)) s->_modellingStrength = std::clamp(*forza, 0.0, 1.0);
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
}

}  // namespace orv::ui
