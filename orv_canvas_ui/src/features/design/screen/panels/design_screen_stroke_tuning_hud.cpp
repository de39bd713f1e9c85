#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/api/stroke_tuning_preset.h"
#include "orv_canvas_ui/src/features/design/brushes/needle_tuning_loader.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/share_sheet.h"

namespace orv::ui {

const NeedleStrokeLiveTuning& DesignScreenStrokeTuningHud::_activeLiveTuning() {
  if (!s_._needleTuningTable) return s_._needleLiveTuning;
  const TattooNeedlePreset preset =
      CanvasStateAccessors(s_)._useMachineInk() ? s_._machineSettings->needle : s_._penNeedlePreset;
  if (!s_._needleTuningTable->touches(preset)) return s_._needleLiveTuning;
  const QString key = QStringLiteral("sim:") + presetName(preset);
  auto found = s_._resolvedLiveTunings.find(key);
  if (found == s_._resolvedLiveTunings.end()) {
    const auto resolved = s_._needleTuningTable->resolve(s_._needleLiveTuning, preset);
    found = s_._resolvedLiveTunings.insert(key, resolved.value_or(s_._needleLiveTuning));
  }
  return found.value();
}

int DesignScreenStrokeTuningHud::_penNeedleCountFromSlider() const {
  const double t = std::clamp((s_._toolSession().value().penWidth - 0.8) / 11.2, 0.0, 1.0);
  return penCountForSlider(family(s_._penNeedlePreset), t);
}

double DesignScreenStrokeTuningHud::_effectiveMetalStampRadiusPx(const TattooMachineSettings& settings) {
  const NeedleStrokeLiveTuning& tuning = _activeLiveTuning();
  const double r = settings.stampBrushWidth() * std::clamp(tuning.stampWidthScale, 0.25, 3.0) *
                   std::clamp(tuning.radiusScale, 0.25, 3.0);
  // A NaN stays NaN, as the GPU side expects.
  return r < 0.9 ? 0.9 : r;
}

}  // namespace orv::ui

namespace orv::ui {
namespace {

Json machineOf(const TattooMachineSettings& m, bool simulation) {
  Json out = Json::object();
  if (simulation) out["voltage"] = m.voltage;
  out["strokeMm"] = m.strokeMm;
  out["inkDensity"] = m.inkDensity;
  if (simulation) out["skinResistance"] = m.skinResistance;
  out["needleDiameterMm"] = m.needleDiameterMm;
  if (simulation) {
    out["suppressBlowout"] = m.suppressBlowout;
  } else {
    out["voltage"] = m.voltage;
  }
  return out;
}

Json point(double x, double y) {
  return Json{{"x", x}, {"y", y}};
}

}  // namespace

bool DesignScreenStrokeTuningHud::_strokeTuningHudAvailable() const {
  ProviderContainer* container = s_._container();
  if (!metal::MetalCanvasController::isSupported() || !container) return false;
  if (!container->read(canvasHostConfigProvider).chrome.devTools) return false;
  const CanvasStateAccessors a(s_);
  return a._activeMachineSamplerInk() || a._useMachineInk() || a._metalCanvasOverlayVisible();
}

QString DesignScreenStrokeTuningHud::_strokePipelinePathLabel() const {
  const CanvasStateAccessors a(s_);
  const QString cpu = QStringLiteral("cpu painter");
  if (!s_._metalCanvas) return cpu + QStringLiteral(" (no Metal)");
  if (!a._metalCanvasOverlayVisible()) return cpu;
  if (a._useMachineInk()) return QStringLiteral("metal+sampler+machineSim");
  if (a._activeMachineSamplerInk()) return QStringLiteral("metal+sampler+penNeedle");
  if (a._metalCanvasPenActive()) return QStringLiteral("metal+vectorPen");
  if (a._metalCanvasEraserActive()) return QStringLiteral("metal+eraser");
  if (a._metalCanvasInputActive()) return QStringLiteral("metal+live");
  return QStringLiteral("metal+idle (a reload falls back to the CPU painter)");
}

Json DesignScreenStrokeTuningHud::_buildStrokeTuningPackage(const QDateTime& exportedAt) const {
  const CanvasStateAccessors a(s_);
  const TattooMachineSettingsPtr pen = a._penNeedleMachineSettings();
  const TattooMachineSettings sim = s_._machineSettings ? *s_._machineSettings : TattooMachineSettings{};
  const Json live = s_._needleLiveTuning.toJson();
  Json package = Json::object();
  package["type"] = "zr_design_stroke_tuning_submit";
  package["exportedAt"] = exportedAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
  package["buildNote"] = "Artist tuning package \u2014 hardcode in next stable build";
  package["pipelinePath"] = _strokePipelinePathLabel().toStdString();
  package["calibration"] = Json{{"stylusTipOffset", point(s_._stylusTipOffset.x(), s_._stylusTipOffset.y())},
                                {"inkTipOffset", point(s_._inkTipOffset.x(), s_._inkTipOffset.y())}};
  package["pen"] =
      Json{{"needle", presetName(pen->needle).toStdString()},
           {"brushId", DesignScreenSettingsBrushes(s_)._penStrokeBrushId().toStdString()},
           {"machine", machineOf(*pen, false)},
           {"penTool", Json{{"stabilization", a._penStabilization()}, {"minDistPx", s_._penMinDistancePx}}},
           {"liveEngine", live},
           {"debugSamples", Json::array()}};
  package["simulation"] = Json{{"needle", presetName(sim.needle).toStdString()},
                               {"brushId", machineBrushId(sim.needle).toStdString()},
                               {"machineAdvancedSimulation", s_._advancedSimulation},
                               {"machine", machineOf(sim, true)},
                               {"liveEngine", live},
                               {"debugSamples", Json::array()}};
  package["liveSession"] =
      Json{{"pressure", s_._hudPressure}, {"tilt", s_._hudTilt}, {"speedPxS", s_._hudSpeed}};
  package["styles"] = _buildStylesDebugSnapshot();
  return package;
}

const std::vector<MachineDebugEntry>* DesignScreenStrokeTuningHud::_captureStrokeDebugEntryIfNeeded(
    bool machineInkUsed) const {
  const CanvasStateAccessors a(s_);
  if (!a._strokeTuningHudEnabled()) return nullptr;
  if (!machineInkUsed && !a._activeMachineSamplerInk()) return nullptr;
  // The entry would go to its ink's list; no entry is made, so each stroke's analysis
  // stays the plain one and the package reports no samples.
  return machineInkUsed ? &s_._debugSamplesSim : &s_._debugSamplesPen;
}

QCoro::Task<QString> DesignScreenStrokeTuningHud::_submitStrokeTuningPackage() {
  const Json package = _buildStrokeTuningPackage(QDateTime::currentDateTime());
  const QString text = QString::fromStdString(package.dump(2));
  logLine(u"", QStringLiteral("=== ZR DESIGN STROKE TUNING SUBMIT ===\n") + text);
  std::shared_ptr<CanvasApi> api;
  if (ProviderContainer* container = s_._container()) api = container->read(canvasHostConfigProvider).api;
  QString message;
  bool sent = false;
  try {
    if (!api) throw CanvasApiException(QStringLiteral("no back end"));
    co_await api->ensureCanvasApiAuth();
    const Json reply = co_await submitStrokeTuningPreset(*api, package);
    sent = reply.is_object() && reply.value("ok", false) == true;
    if (sent) message = QStringLiteral("Preset salvato sul server \u2014 il dev legge zr-design-preset.json");
  } catch (const std::exception& error) {
    const QString what = QString::fromUtf8(error.what());
    logLine(u"", QStringLiteral("stroke preset upload failed: ") + what);
    message =
        QStringLiteral("Upload fallito (") + what + QStringLiteral(") \u2014 JSON in appunti / share sheet");
  }
  if (!sent) {
    // Nothing is lost: the package stays on the clipboard and is offered to the share sheet.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    const QString subject =
        QStringLiteral("Velmora Design stroke tuning ") + QDateTime::currentDateTime().toString(Qt::ISODate);
    try {
      (void)ShareSheet::shareText(text, subject);
    } catch (const std::exception&) {
      logCaught(u"", QStringLiteral("stroke preset share failed"));
    }
    if (!message.startsWith(QLatin1String("Upload fallito"))) {
      message = QStringLiteral("Upload fallito \u2014 JSON in appunti / share sheet");
    }
  }
  co_return message;
}

QCoro::Task<void> DesignScreenStrokeTuningHud::_caricaTaraturaAghi() {
  ProviderContainer* const container = s_._container();
  if (!container || container->isDisposed()) co_return;
  const std::shared_ptr<CanvasApi> api = container->read(canvasApiProvider);
  if (!api) co_return;
  const std::shared_ptr<Preferences> prefs = container->read(preferencesProvider);
  // The download site is the back end's host unless the studio is told another one.
  QString site = prefs
                     ? prefs->getString(QString::fromLatin1(NeedleTuningLoader::kSiteKey)).value_or(QString())
                     : QString();
  if (site.isEmpty()) {
    const QUrl base(api->apiBase());
    site = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
  }
  // The public file needs no credential, and another host must never see it.
  const std::shared_ptr<HttpSession> session = canvasSessionWithoutCredentials(api->mainSession());
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  NeedleTuningLoader loader = NeedleTuningLoader::production(session, site, prefs, s._timers().clock());
  const std::optional<NeedleTuningTable> table = co_await loader.load();
  if (loader.lastError()) logLine(u"ZR Design: ", QStringLiteral("taratura aghi: ") + *loader.lastError());
  if (!alive || !table) co_return;
  s._needleTuningTable = table;
  logLine(u"ZR Design: ", QStringLiteral("taratura aghi in uso: ") + table->name());
  DesignScreenStrokeTuningHud(s)._hudApplySettingsChanged();
}

}  // namespace orv::ui
