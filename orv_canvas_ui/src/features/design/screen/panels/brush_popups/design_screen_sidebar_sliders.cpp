#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/machine_voltage_panel.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kMinWidth = 0.5;
constexpr double kMaxPen = 200;
constexpr double kMaxEraser = 120;
constexpr double kNeedleMin = 0.8;
constexpr double kNeedleSpan = 11.2;
constexpr double kVoltMin = 4;
constexpr double kVoltSpan = 8;

double maxWidth(bool eraser) {
  return eraser ? kMaxEraser : kMaxPen;
}

}  // namespace

double brushSidebarPosition(double width, bool eraser) {
  const double w = std::clamp(width, kMinWidth, maxWidth(eraser));
  return std::clamp((std::log(w) - std::log(kMinWidth)) / (std::log(maxWidth(eraser)) - std::log(kMinWidth)),
                    0.0, 1.0);
}

double brushWidthAt(double position, bool eraser) {
  const double lo = std::log(kMinWidth);
  return std::clamp(std::exp(position * (std::log(maxWidth(eraser)) - lo) + lo), kMinWidth, maxWidth(eraser));
}

double penNeedleSidebarPosition(double width) {
  return std::clamp((width - kNeedleMin) / kNeedleSpan, 0.0, 1.0);
}

double penNeedleWidthAt(double position) {
  return std::clamp(std::clamp(position, 0.0, 1.0) * kNeedleSpan + kNeedleMin, kNeedleMin, 12.0);
}

double machineSidebarPosition(double volts) {
  return std::clamp((volts - kVoltMin) / kVoltSpan, 0.0, 1.0);
}

double machineVoltageAt(double position) {
  return std::clamp(position * kVoltSpan + kVoltMin, kVoltMin, kVoltMin + kVoltSpan);
}

QString anniPelleLabel(double years) {
  const auto strings = S::current();
  if (years <= 0) return strings->t(QStringLiteral("design.anni_pelle_fresco"));
  const long rounded = std::lround(years);
  if (rounded == 1) return strings->t(QStringLiteral("design.aging_one_year"));
  return strings->t(QStringLiteral("design.aging_years_label"),
                    {{QStringLiteral("n"), QString::number(rounded)}});
}

double DesignScreenSidebarSliders::_brushSidebarValue() const {
  const CanvasStateAccessors a(s_);
  const bool eraser = a._tool() == DrawTool::eraser;
  return brushSidebarPosition(eraser ? a._eraserWidth() : a._penWidth(), eraser);
}

void DesignScreenSidebarSliders::_setBrushSidebarValue(double position) {
  CanvasStateAccessors a(s_);
  DesignScreenMetalPointer metal(s_);
  if (a._tool() == DrawTool::eraser) {
    a._eraserWidth(brushWidthAt(position, true));
    if (a._metalCanvasOverlayVisible()) metal._pushMetalLiveRadius();
    DesignScreenPreferences(s_)._saveEraserPrefs();
    return;
  }
  a._penWidth(brushWidthAt(position, false));
  if (a._metalCanvasInputActive()) metal._pushMetalLiveRadius();
}

double DesignScreenSidebarSliders::_penNeedleSidebarValue() const {
  return penNeedleSidebarPosition(CanvasStateAccessors(s_)._penWidth());
}

void DesignScreenSidebarSliders::_setPenNeedleSidebarValue(double position) {
  CanvasStateAccessors a(s_);
  a._penWidth(penNeedleWidthAt(position));
  if (a._metalCanvasInputActive()) DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
  DesignScreenPreferences(s_)._savePenGeometryPrefs();
}

void DesignScreenSidebarSliders::setPenOpacity(double opacity) {
  CanvasStateAccessors a(s_);
  a._penOpacity(opacity);
  if (a._metalCanvasInputActive()) DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
}

double DesignScreenSidebarSliders::_machineSidebarValue() const {
  return machineSidebarPosition(s_._machineSettings ? s_._machineSettings->voltage : kVoltMin);
}

void DesignScreenSidebarSliders::_setMachineSidebarValue(double position) {
  if (!s_._machineSettings) return;
  s_._machineSettings->voltage = machineVoltageAt(position);
  const CanvasStateAccessors a(s_);
  if (a._metalCanvasOverlayVisible() && a._useMachineInk())
    DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
}

void DesignScreenSidebarSliders::_impostaAnniPelle(double years) {
  CanvasStateAccessors a(s_);
  const double clamped = std::clamp(years, 0.0, 10.0);
  if (clamped == a._anniPelle()) return;
  a._anniPelle(clamped);
  if (a._metalCanvasInputActive()) DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
  DesignScreenMetalDocSync sync(s_);
  sync._metalDocMarkAllDirty();
  sync._metalDocScheduleSync();
  DesignScreenFogliPassivi(s_)._chiediCotturaDeiFogli();
}

void DesignScreenSidebarSliders::_setPanelVoltage(double volts) {
  if (!s_._machineSettings) return;
  s_._machineSettings->voltage = std::clamp(volts, kVoltMin, kVoltMin + kVoltSpan);
  resendMachine();
}

void DesignScreenSidebarSliders::_setPanelStroke(double mm) {
  if (!s_._machineSettings) return;
  s_._machineSettings->strokeMm = std::clamp(mm, 1.8, 4.5);
  resendMachine();
}

MachineVoltagePanel* DesignScreenSidebarSliders::_showVoltagePanel(QWidget* host) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto live = [alive](auto work) {
    return [alive, work](double value) {
      if (alive.isAlive()) work(value);
    };
  };
  MachineVoltagePanel::Callbacks callbacks{
      .onVoltage = live([state](double v) { DesignScreenSidebarSliders(*state)._setPanelVoltage(v); }),
      .onYears =
          live([state](double y) { DesignScreenSidebarSliders(*state)._impostaAnniPelle(std::round(y)); }),
      .onStroke = live([state](double mm) { DesignScreenSidebarSliders(*state)._setPanelStroke(mm); }),
      .read = [state, alive] {
        if (!alive.isAlive() || !state->_machineSettings) return MachineVoltagePanel::Values{};
        return MachineVoltagePanel::Values{.volts = state->_machineSettings->voltage,
                                           .years = CanvasStateAccessors(*state)._anniPelle(),
                                           .strokeMm = state->_machineSettings->strokeMm};
      }};
  auto* panel = new MachineVoltagePanel(std::move(callbacks), host);
  panel->adjustSize();
  if (host) panel->setGeometry(0, host->height() - panel->height(), host->width(), panel->height());
  panel->show();
  panel->raise();
  return panel;
}

// The panel's changes reach the engine too: strokes drawn next must use the machine the
// artist just set, not the one before the panel opened.
void DesignScreenSidebarSliders::resendMachine() {
  if (CanvasStateAccessors(s_)._metalCanvasInputActive())
    DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
}

}  // namespace orv::ui
