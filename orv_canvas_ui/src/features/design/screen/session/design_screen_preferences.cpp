#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

// Every value the load reads, before any is applied.
struct LocalPrefs {
  std::optional<qint64> stylusProfile;
  std::optional<double> cloneRadius;
  std::optional<bool> palmRejection;
  std::optional<bool> pencilOnly;
  std::optional<double> pressureGain;
  std::optional<qint64> holdMs;
  std::optional<qint64> strength;
  std::optional<bool> showGrid;
  std::optional<bool> twoFingerPan;
  std::optional<double> stabilization;
  std::optional<double> lineCorrection;
  std::optional<double> minDistPx;
  std::optional<double> penWidth;
  std::optional<bool> speedOpacity;
  std::optional<double> wetMix;
  std::optional<double> docWidthMm;
  std::optional<double> docHeightMm;
  std::optional<bool> essentialUi;
  std::optional<bool> symVertical;
  std::optional<bool> symHorizontal;
  std::optional<qint64> symAxes;
  std::optional<qint64> symLastRadial;
  std::optional<bool> symMandala;
  std::optional<double> symAngle;
  std::optional<QString> eraserBrushId;
  std::optional<bool> eraserHard;
  std::optional<double> eraserWidth;
  std::optional<double> eraserStrength;
  std::optional<bool> eraserPressureSize;
};

QString key(const char* name) {
  return QStringLiteral("orv_canvas_") + QString::fromLatin1(name);
}

// Reads the keys in order into their slots; false at the first failed read.
class Reader {
 public:
  explicit Reader(TenantPrefs& prefs) : prefs_(prefs) {}
  template <typename T>
  bool operator()(const char* name, std::optional<T>& slot) {
    TenantRead<T> read = get<T>(key(name));
    slot = read.value;
    return read.status.ok();
  }

 private:
  template <typename T>
  TenantRead<T> get(const QString& k) {
    if constexpr (std::is_same_v<T, bool>) return prefs_.getBool(k);
    if constexpr (std::is_same_v<T, qint64>) return prefs_.getInt(k);
    if constexpr (std::is_same_v<T, double>) return prefs_.getDouble(k);
    if constexpr (std::is_same_v<T, QString>) return prefs_.getString(k);
  }
  TenantPrefs& prefs_;
};

bool readAll(TenantPrefs& prefs, LocalPrefs& p) {
  Reader r(prefs);
  return r("stylus_profile", p.stylusProfile) && r("clone_radius_scene", p.cloneRadius) &&
         r("palm_rejection", p.palmRejection) && r("pencil_only", p.pencilOnly) &&
         r("stylus_pressure_gain", p.pressureGain) && r("quick_shape_hold_ms", p.holdMs) &&
         r("quick_shape_strength", p.strength) && r("show_grid", p.showGrid) &&
         r("two_finger_pan", p.twoFingerPan) && r("pen_stabilization", p.stabilization) &&
         r("sim_line_correction", p.lineCorrection) && r("pen_min_dist_px", p.minDistPx) &&
         r("pen_width", p.penWidth) && r("pen_speed_opacity", p.speedOpacity) && r("pen_wet_mix", p.wetMix) &&
         r("doc_width_mm", p.docWidthMm) && r("doc_height_mm", p.docHeightMm) &&
         r("essential_ui", p.essentialUi) && r("symmetry_vertical", p.symVertical) &&
         r("symmetry_horizontal", p.symHorizontal) && r("symmetry_axes", p.symAxes) &&
         r("symmetry_last_radial_axes", p.symLastRadial) && r("symmetry_mandala", p.symMandala) &&
         r("symmetry_angle", p.symAngle) && r("eraser_brush_id", p.eraserBrushId) &&
         r("eraser_hard", p.eraserHard) && r("eraser_width", p.eraserWidth) &&
         r("eraser_strength", p.eraserStrength) && r("eraser_pressure_size", p.eraserPressureSize);
}

template <typename T>
void set(T& field, const std::optional<T>& value) {
  if (value) field = *value;
}

void clampInto(double& field, const std::optional<double>& value, double lo, double hi) {
  if (value && std::isfinite(*value)) field = std::clamp(*value, lo, hi);
}

StylusInputProfile profileAt(const std::optional<qint64>& index) {
  if (!index || *index < 0 || *index > 4) return StylusInputProfile::microsoftSurface;
  return static_cast<StylusInputProfile>(*index);
}

void applySymmetry(CanvasStateAccessors& a, const LocalPrefs& p) {
  if (p.symVertical) a._symmetryVertical(*p.symVertical);
  if (p.symHorizontal) a._symmetryHorizontal(*p.symHorizontal);
  if (p.symAxes && (*p.symAxes == 0 || *p.symAxes >= 2)) a._symmetryAxes(std::min<qint64>(*p.symAxes, 24));
  if (p.symLastRadial && *p.symLastRadial >= 2)
    a._symmetryLastRadialAxes(std::min<qint64>(*p.symLastRadial, 24));
  if (p.symMandala) a._symmetryMandala(*p.symMandala);
  if (p.symAngle && std::isfinite(*p.symAngle)) a._symmetryAngle(*p.symAngle);
}

void applyEraser(CanvasStateAccessors& a, const LocalPrefs& p) {
  if (p.eraserBrushId) a._eraserBrushId(*p.eraserBrushId);
  if (p.eraserHard) a._eraserHard(*p.eraserHard);
  if (p.eraserWidth && std::isfinite(*p.eraserWidth)) a._eraserWidth(std::clamp(*p.eraserWidth, 0.5, 120.0));
  if (p.eraserStrength && std::isfinite(*p.eraserStrength)) {
    a._eraserStrength(std::clamp(*p.eraserStrength, 0.05, 1.0));
  }
  if (p.eraserPressureSize) a._eraserPressureSize(*p.eraserPressureSize);
}

void apply(DesignScreenState& s, const LocalPrefs& p) {
  CanvasStateAccessors a(s);
  s._stylusProfile = profileAt(p.stylusProfile);
  clampInto(s._cloneRadiusScene, p.cloneRadius, 8, 80);
  set(s._palmRejection, p.palmRejection);
  set(s._pencilOnly, p.pencilOnly);
  clampInto(s._stylusPressureGain, p.pressureGain, 0.5, 4);
  // 600 ms was the old default and is not taken as a choice.
  if (p.holdMs && *p.holdMs != 600) s._quickShapeHoldMs = int(std::clamp<qint64>(*p.holdMs, 250, 5000));
  if (p.strength) s._quickShapeStrength = int(std::clamp<qint64>(*p.strength, 0, 100));
  set(s._showGrid, p.showGrid);
  set(s._twoFingerPanEnabled, p.twoFingerPan);
  s._storedPenStabilization = p.stabilization && std::isfinite(*p.stabilization)
                                  ? std::clamp(*p.stabilization, 0.0, 0.95)
                                  : (p.stabilization ? s._storedPenStabilization : 0.25);
  clampInto(s._machineLineCorrection, p.lineCorrection, 0, 0.95);
  clampInto(s._penMinDistancePx, p.minDistPx, 0.4, 8);
  if (p.penWidth && std::isfinite(*p.penWidth)) a._penWidth(std::clamp(*p.penWidth, 0.8, 12.0));
  set(s._penSpeedOpacity, p.speedOpacity);
  clampInto(s._penWetMix, p.wetMix, 0, 1);
  if (p.docWidthMm && *p.docWidthMm > 10) s._docWidthMm = std::clamp(*p.docWidthMm, 40.0, 2000.0);
  if (p.docHeightMm && *p.docHeightMm > 10) s._docHeightMm = std::clamp(*p.docHeightMm, 40.0, 4000.0);
  s._essentialInterface = p.essentialUi.value_or(false);
  if (s._essentialInterface) a._navSection(DesignNavSection::editor);
  if (!s._sessionRestored) applySymmetry(a, p);
  applyEraser(a, p);
}

// Writes one after the other; the first failure ends the saver.
bool writeAll(std::initializer_list<std::function<Status()>> writes) {
  for (const auto& write : writes) {
    if (!write().ok()) return false;
  }
  return true;
}

std::shared_ptr<DesignScreenBridge> bridgeOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->read(designScreenBridgeProvider);
}

void mirrorOnBridge(DesignScreenState& s) {
  if (const auto bridge = bridgeOf(s)) {
    bridge->docWidthMm = s._docWidthMm;
    bridge->docHeightMm = s._docHeightMm;
    bridge->essentialUi = s._essentialInterface;
    DesignScreenWorkspaceBridge(s)._syncEditorSettingsToBridge(bridge);
  }
}

}  // namespace

void DesignScreenPreferences::_loadDesignLocalPrefs() {
  if (!s_._tenantPrefs) return;
  LocalPrefs p;
  // Every key is read before any is applied, so a failed read leaves the editor as it was.
  if (!readAll(*s_._tenantPrefs, p) || !s_._mounted()) return;
  apply(s_, p);
  s_._canvasStackTick->setValue(s_._canvasStackTick->value() + 1);
  mirrorOnBridge(s_);
}

void DesignScreenPreferences::_saveStylusPrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  writeAll({[&] { return t.setInt(key("stylus_profile"), qint64(s_._stylusProfile)); },
            [&] { return t.setDouble(key("clone_radius_scene"), s_._cloneRadiusScene); }});
}

void DesignScreenPreferences::_saveEditorTogglePrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  writeAll({[&] { return t.setBool(key("palm_rejection"), s_._palmRejection); },
            [&] { return t.setBool(key("pencil_only"), s_._pencilOnly); },
            [&] { return t.setDouble(key("stylus_pressure_gain"), s_._stylusPressureGain); },
            [&] { return t.setInt(key("quick_shape_hold_ms"), s_._quickShapeHoldMs); },
            [&] { return t.setInt(key("quick_shape_strength"), s_._quickShapeStrength); },
            [&] { return t.setBool(key("show_grid"), s_._showGrid); },
            [&] { return t.setBool(key("two_finger_pan"), s_._twoFingerPanEnabled); }});
}

void DesignScreenPreferences::_savePenGeometryPrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const CanvasStateAccessors a(s_);
  writeAll({[&] { return t.setDouble(key("pen_stabilization"), a._penStabilization()); },
            [&] { return t.setDouble(key("sim_line_correction"), s_._machineLineCorrection); },
            [&] { return t.setDouble(key("pen_min_dist_px"), s_._penMinDistancePx); },
            [&] { return t.setDouble(key("pen_width"), a._penWidth()); },
            [&] { return t.setBool(key("pen_speed_opacity"), s_._penSpeedOpacity); },
            [&] { return t.setDouble(key("pen_wet_mix"), s_._penWetMix); }});
}

void DesignScreenPreferences::_saveSymmetryPrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const CanvasStateAccessors a(s_);
  writeAll({[&] { return t.setBool(key("symmetry_vertical"), a._symmetryVertical()); },
            [&] { return t.setBool(key("symmetry_horizontal"), a._symmetryHorizontal()); },
            [&] { return t.setInt(key("symmetry_axes"), a._symmetryAxes()); },
            [&] { return t.setInt(key("symmetry_last_radial_axes"), a._symmetryLastRadialAxes()); },
            [&] { return t.setBool(key("symmetry_mandala"), a._symmetryMandala()); },
            [&] { return t.setDouble(key("symmetry_angle"), a._symmetryAngle()); }});
}

void DesignScreenPreferences::_saveDocMmPrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  writeAll({[&] { return t.setDouble(key("doc_width_mm"), s_._docWidthMm); },
            [&] { return t.setDouble(key("doc_height_mm"), s_._docHeightMm); }});
}

void DesignScreenPreferences::_saveEraserPrefs() {
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const CanvasStateAccessors a(s_);
  writeAll({[&] { return t.setString(key("eraser_brush_id"), a._eraserBrushId()); },
            [&] { return t.setBool(key("eraser_hard"), a._eraserHard()); },
            [&] { return t.setDouble(key("eraser_width"), a._eraserWidth()); },
            [&] { return t.setDouble(key("eraser_strength"), a._eraserStrength()); },
            [&] { return t.setBool(key("eraser_pressure_size"), a._eraserPressureSize()); }});
}

void DesignScreenPreferences::_applyDocSizeMm(double widthMm, double heightMm) {
  if (!std::isfinite(widthMm) || !std::isfinite(heightMm)) return;
  s_._docWidthMm = std::clamp(widthMm, 40.0, 2000.0);
  s_._docHeightMm = std::clamp(heightMm, 40.0, 4000.0);
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
  _saveDocMmPrefs();
  mirrorOnBridge(s_);
}

void DesignScreenPreferences::_setEssentialUi(bool on) {
  s_._essentialInterface = on;
  if (on) CanvasStateAccessors(s_)._navSection(DesignNavSection::editor);
  if (s_._tenantPrefs) (void)s_._tenantPrefs->setBool(key("essential_ui"), on);
  mirrorOnBridge(s_);
}

}  // namespace orv::ui
