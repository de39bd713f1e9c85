#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>

#include <exception>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/pointer/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_design_core/src/design_brush_factory.h"
#include "orv_design_core/src/impostazioni_base_pennello.h"
#include "orv_design_core/src/tattoo_machine_settings.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

// The host's wish that a new editor draws with the needle pen once its brushes are there;
// without a host the standalone studio's wish.
bool hostPrefersNeedlePen(DesignScreenState& s) {
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    return container->read(canvasHostConfigProvider).chrome.preferNeedlePen;
  return CanvasHostConfig{}.chrome.preferNeedlePen;
}

// A pointer is down drawing on the canvas.
bool strokeInProgress(const DesignScreenState& s) {
  return s._drawingPointerId.has_value();
}

// The loaded brushes switch the pen's ink to the needle sampler. A stroke begun before
// keeps the ink it began with to its end: pointer moves, release and teardown choose their
// road from this state, and a stroke switched halfway would be filled in by the sampler from
// a last dab it never made. So the switch waits for the frame after that stroke has ended.
void takeUpLoadedBrushes(DesignScreenState& s) {
  if (strokeInProgress(s)) {
    FrameScheduler& frames = s._frames();
    frames.addPostFrameCallback([state = &s, alive = s._aliveToken()] {
      if (!alive.isAlive()) return;
      takeUpLoadedBrushes(*state);
      if (strokeInProgress(*state)) return;
      state->_canvasStackTick->setValue(state->_canvasStackTick->value() + 1);
      state->_overlayRepaintTick.setValue(state->_overlayRepaintTick.value() + 1);
    });
    frames.scheduleFrame();
    return;
  }
  CanvasStateAccessors a(s);
  s._penUsesMachineSamplerFlag = true;
  const QString& brush = a._brushId();
  if (hostPrefersNeedlePen(s) &&
      (brush == QLatin1String("vector.classic") || brush.startsWith(QLatin1String("pen.tip.")))) {
    a._brushId(penBrushId(s._penNeedlePreset));
    s._pressureOn = false;
    s._penSpeedOpacity = false;
    DesignScreenSettingsBrushes(s)._applyPenNeedleGeometryDefaults(s._penNeedlePreset);
  }
}

}  // namespace

bool DesignScreenSettingsBrushes::_brushRegistryReady() const {
  return BrushRegistryLoad::of(s_)->ready.value();
}

QCoro::Task<void> DesignScreenSettingsBrushes::_initBrushRegistry() {
  const std::shared_ptr<BrushRegistryLoad> record = BrushRegistryLoad::of(s_);
  if (record->ready.value()) co_return;
  if (!record->load) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    record->load = promise->future();
    // Runs on by itself; the promise ends when it does, even after the editor went.
    [](DesignScreenState& state, std::shared_ptr<QPromise<void>> done) -> QCoro::Task<void> {
      co_await DesignScreenSettingsBrushes(state)._loadBrushRegistryOnce();
      done->finish();
    }(s_, promise);
  }
  const QFuture<void> load = *record->load;
  co_await load;
}

QCoro::Task<void> DesignScreenSettingsBrushes::_loadBrushRegistryOnce() {
  if (s_._brushRegistryLoadStarted) co_return;
  s_._brushRegistryLoadStarted = true;
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const TattooNeedlePreset machineNeedle =
      s._machineSettings ? s._machineSettings->needle : TattooMachineSettings{}.needle;
  const TattooNeedlePreset penNeedle = s._penNeedlePreset;
  try {
    co_await DesignBrushFactory::ensureDefaultsLoaded();
    co_await DesignBrushFactory::ensureMachineTipBrush(machineNeedle);
    co_await DesignBrushFactory::ensurePenTipBrush(penNeedle);
  } catch (const std::exception& e) {
    Logger::instance().print(
        u"ZR Design: ", QStringLiteral("brush registry init failed: %1").arg(QString::fromUtf8(e.what())));
  }
  if (!alive) co_return;
  DesignScreenSettingsBrushes(s)._brushRegistryLoaded();
}

void DesignScreenSettingsBrushes::_brushRegistryLoaded() {
  takeUpLoadedBrushes(s_);
  BrushRegistryLoad::of(s_)->ready.setValue(true);
  s_._canvasStackTick->setValue(s_._canvasStackTick->value() + 1);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("registry.load_done"), Json{{"standalone", true}});
}

void DesignScreenSettingsBrushes::_applyPenNeedleGeometryDefaults(TattooNeedlePreset preset) {
  const bool flatSingle = tipFootprint(preset) == NeedleTipFootprint::flatSingle;
  CanvasStateAccessors a(s_);
  a._penStabilization(flatSingle ? 0.3 : 0.42);
  s_._penMinDistancePx = flatSingle ? 0.85 : 1.0;
  a._penWidth(3);
}

void DesignScreenSettingsBrushes::_caricaImpostazioniBase() {
  if (!s_._tenantPrefs) return;
  ImpostazioniBasePennello& settings = ImpostazioniBasePennello::instance();
  caricaImpostazioniBasePennelli(settings, *s_._tenantPrefs);
  // The settings outlive every screen: a later screen puts its own saver in place, and
  // this one writes nothing once its screen has gone.
  settings.installaSalvataggio([state = &s_, alive = s_._aliveToken(), &settings] {
    if (alive.isAlive() && state->_tenantPrefs)
      (void)salvaImpostazioniBasePennelli(settings, *state->_tenantPrefs);
  });
}

}  // namespace orv::ui
