#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/canvas/wet_mix_layer_snapshot.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

// The steps of the registry load, in their order.
constexpr const char* kPassi[] = {"defaults",
                                  "machine tip",
                                  "pen tip",
                                  "ricaricaPennelliImportati",
                                  "PennelliDiFabbrica.ricorda",
                                  "PennelliMiei.carica",
                                  "UserBrushPrefs.loadAndApply",
                                  "ImpostazioniBasePennello.carica",
                                  "MatitaPreferenze.carica"};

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

// The pen geometry the user keeps: the values the editor's preferences brought back at its
// start, for the keys that are stored. A needle's defaults never go over them.
struct KeptPenGeometry {
  std::optional<double> width;
  std::optional<double> stabilisation;
  std::optional<double> minDistancePx;
};

KeptPenGeometry keptPenGeometry(DesignScreenState& s) {
  KeptPenGeometry kept;
  TenantPrefs* const prefs = s._tenantPrefs;
  if (!prefs) return kept;
  const auto stored = [prefs](const char* key) { return prefs->containsKey(QString::fromLatin1(key)); };
  if (stored("orv_canvas_pen_width")) kept.width = CanvasStateAccessors(s)._penWidth();
  if (stored("orv_canvas_pen_stabilization")) kept.stabilisation = s._storedPenStabilization;
  if (stored("orv_canvas_pen_min_dist_px")) kept.minDistancePx = s._penMinDistancePx;
  return kept;
}

void putBack(DesignScreenState& s, const KeptPenGeometry& kept) {
  CanvasStateAccessors a(s);
  if (kept.width) a._penWidth(*kept.width);
  if (kept.stabilisation) a._penStabilization(*kept.stabilisation);
  if (kept.minDistancePx) s._penMinDistancePx = *kept.minDistancePx;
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
    const KeptPenGeometry kept = keptPenGeometry(s);
    a._brushId(penBrushId(s._penNeedlePreset));
    s._pressureOn = false;
    s._penSpeedOpacity = false;
    DesignScreenSettingsBrushes(s)._applyPenNeedleGeometryDefaults(s._penNeedlePreset);
    putBack(s, kept);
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

std::function<void(const QString&)>& DesignScreenSettingsBrushes::_passoDelCaricamento() {
  static std::function<void(const QString&)> heard;
  return heard;
}

namespace {
int& caricamentiInCorso() {
  static int running = 0;
  return running;
}
}  // namespace

int DesignScreenSettingsBrushes::_caricamentiInCorso() {
  return caricamentiInCorso();
}

QCoro::Task<void> DesignScreenSettingsBrushes::_loadBrushRegistryOnce() {
  if (s_._brushRegistryLoadStarted) co_return;
  s_._brushRegistryLoadStarted = true;
  ++caricamentiInCorso();
  const struct Finito {
    ~Finito() { --caricamentiInCorso(); }
  } finito;
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const TattooNeedlePreset machineNeedle =
      s._machineSettings ? s._machineSettings->needle : TattooMachineSettings{}.needle;
  const TattooNeedlePreset penNeedle = s._penNeedlePreset;
  // What the steps read, taken now: the editor may go while they run.
  ProviderContainer* const container = s._container();
  const bool withContainer = container && !container->isDisposed();
  const std::shared_ptr<Preferences> store = withContainer ? container->read(preferencesProvider) : nullptr;
  TenantPrefs* const tenant = s._tenantPrefs;
  // The imported brushes live beside the library's other folders: an editor given no
  // library's stores has none.
  const std::optional<std::filesystem::path> dataRoot =
      withContainer && tenant ? std::optional(container->read(libraryDataRootProvider)) : std::nullopt;
  MatitaPreferenze* const matita = s._matitaPreferenze;

  // Each step in a guard of its own: a step that fails is logged and the later ones still
  // run, so the saved settings reach the brushes that are there and nothing is saved over
  // them with defaults.
  for (int step = 0; step < int(std::size(kPassi)); ++step) {
    const QString name = QString::fromLatin1(kPassi[step]);
    try {
      if (_passoDelCaricamento()) _passoDelCaricamento()(name);
      switch (step) {
        case 0:
          co_await DesignBrushFactory::ensureDefaultsLoaded();
          break;
        case 1:
          co_await DesignBrushFactory::ensureMachineTipBrush(machineNeedle);
          break;
        case 2:
          co_await DesignBrushFactory::ensurePenTipBrush(penNeedle);
          break;
        case 3:
          if (dataRoot) co_await ricaricaPennelliImportati(*dataRoot);
          break;
        case 4:
          PennelliDiFabbrica::ricorda();
          break;
        case 5:
          if (tenant && alive) PennelliMiei::carica(*tenant);
          break;
        case 6:
          if (store) co_await UserBrushPrefs::loadAndApply(*store);
          break;
        case 7:
          if (tenant && alive) caricaImpostazioniBasePennelli(ImpostazioniBasePennello::instance(), *tenant);
          break;
        default:
          if (matita && alive) matita->carica();
          break;
      }
    } catch (const std::exception& e) {
      Logger::instance().print(
          u"ZR Design: ",
          QStringLiteral("brush registry init failed: %1 (%2)").arg(QString::fromUtf8(e.what()), name));
    }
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

double DesignScreenSettingsBrushes::_pxPerCmDelFoglio(double paintWidth, double docWidthMm) {
  const double cm = docWidthMm / 10;
  return paintWidth > 0 && cm > 0 ? paintWidth / cm : 40;
}

QCoro::Task<void> DesignScreenSettingsBrushes::_refreshWetMixSampler() {
  DesignScreenState& s = s_;
  CanvasStateAccessors a(s);
  if (s._penWetMix < 0.000001 || a._metalCanvasOverlayVisible()) {
    if (s._wetMixSampler && s._mounted()) s._wetMixSampler.reset();
    co_return;
  }
  const QSizeF size = s._sheetPaintSize;
  if (size.isEmpty()) co_return;
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) co_return;
  const std::optional<QImage> raster = DesignScreenLayerThumb(s)._bitmapInteraDelFoglioPerId(layer->id);
  if (!raster && layer->strokes.empty() && layer->machineStrokes.empty()) co_return;
  const double scale = s._layerRasterBakeScale.value(layer->id, 1.0);
  try {
    CanvasWetMixSamplerPtr sampler = WetMixLayerSnapshot::build(
        size, layer, raster, scale,
        _pxPerCmDelFoglio(size.width(), DesignScreenFloatingSheets(s)._activeDocWidthMm()));
    if (s._mounted()) s._wetMixSampler = std::move(sampler);
  } catch (const std::exception& e) {
    logLine(u"ZR Design: ", QStringLiteral("wet mix sampler failed: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> DesignScreenSettingsBrushes::_invalidateLayerAfterStrokePrewarm(
    QString layerId, std::vector<DrawStrokePtr> strokes, bool replayMetal) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  // The strokes stay alive until their layer is invalidated, as a pre-warm would hold them.
  const std::vector<DrawStrokePtr> held = std::move(strokes);
  co_await delay(s._timers(), 0);
  if (!alive) co_return;
  DesignScreenRaster(s)._invalidateLayerCache(layerId, replayMetal);
}

double DesignScreenSettingsBrushes::_larghezzaPennaPerAghi(TattooNeedlePreset preset) {
  const int n = needleCount(preset);
  const int m = penSliderMaxCount(family(preset));
  const double t = std::clamp(double(n - 3) / double(m - 3), 0.0, 1.0);
  return 0.8 + 11.2 * t;
}

QCoro::Task<void> DesignScreenSettingsBrushes::_applyPenNeedle(TattooNeedlePreset preset,
                                                               std::optional<double> diameterMm) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenSettingsBrushes(s)._initBrushRegistry();
  if (!alive) co_return;
  co_await DesignBrushFactory::ensureMachineTipBrush(preset);
  co_await DesignBrushFactory::ensurePenTipBrush(preset);
  if (!alive) co_return;
  const QString brush = penBrushId(preset);
  DesignScreenTrace(s)._zrTrace(
      QStringLiteral("needle.change"),
      Json{{"needle", presetName(preset).toStdString()}, {"brush", brush.toStdString()}});
  CanvasPointerStrokeTeardown(s)._resetLiveDrawingGesture();
  CanvasStateAccessors a(s);
  s._penNeedlePreset = preset;
  if (diameterMm) s._penNeedleDiameterMm = *diameterMm;
  a._brushId(brush);
  s._pressureOn = false;
  s._penSpeedOpacity = false;
  DesignScreenSettingsBrushes(s)._applyPenNeedleGeometryDefaults(preset);
  a._penWidth(_larghezzaPennaPerAghi(preset));
  if (a._activeMachineSimulation() && s._machineSettings) {
    auto machine = std::make_shared<TattooMachineSettings>(*s._machineSettings);
    machine->needle = preset;
    machine->needleDiameterMm = s._penNeedleDiameterMm;
    s._machineSettings = std::move(machine);
  }
  s._canvasStackTick->setValue(s._canvasStackTick->value() + 1);
  DesignScreenPreferences(s)._savePenGeometryPrefs();
}

void DesignScreenSettingsBrushes::_applyPenNeedleGeometryDefaults(TattooNeedlePreset preset) {
  const bool flatSingle = tipFootprint(preset) == NeedleTipFootprint::flatSingle;
  CanvasStateAccessors a(s_);
  a._penStabilization(flatSingle ? 0.3 : 0.42);
  s_._penMinDistancePx = flatSingle ? 0.85 : 1.0;
  a._penWidth(3);
}

}  // namespace orv::ui
