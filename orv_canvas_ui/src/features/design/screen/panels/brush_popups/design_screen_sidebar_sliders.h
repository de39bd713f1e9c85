#pragma once

// The tool sidebar's sliders as the editor reads and moves them: brush, eraser, pen-needle
// width or machine voltage, each on its own map from the 0..1 position; the pen opacity;
// the skin years; and the machine panel's voltage and stroke.

#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

class QWidget;

namespace orv::ui {

class MachineVoltagePanel;

// Brush and eraser widths on a log scale: 0.5..200 px, 0.5..120 px for the eraser.
double brushSidebarPosition(double width, bool eraser);
double brushWidthAt(double position, bool eraser);
// Pen-needle widths on a straight scale, 0.8..12 px.
double penNeedleSidebarPosition(double width);
double penNeedleWidthAt(double position);
// Machine voltage, 4..12 V.
double machineSidebarPosition(double volts);
double machineVoltageAt(double position);
// The skin years' caption: fresh at 0 or less, one year, else the rounded count.
QString anniPelleLabel(double years);

class DesignScreenSidebarSliders {
 public:
  explicit DesignScreenSidebarSliders(DesignScreenState& state) : s_(state) {}

  double _brushSidebarValue() const;
  void _setBrushSidebarValue(double position);
  double _penNeedleSidebarValue() const;
  void _setPenNeedleSidebarValue(double position);
  double _machineSidebarValue() const;
  void _setMachineSidebarValue(double position);
  // The pen opacity of the sidebar's second slider and the brush card: the engine's brush
  // takes the new ink at once, as the next CPU stroke does.
  void setPenOpacity(double opacity);
  // Clamped to 0..10; the same years again change nothing.
  void _impostaAnniPelle(double years);
  // The machine panel's sliders: the engine gets the new machine at once.
  void _setPanelVoltage(double volts);
  void _setPanelStroke(double mm);
  // The machine panel over the bottom of the host, bound to this editor.
  MachineVoltagePanel* _showVoltagePanel(QWidget* host);

 private:
  void resendMachine();

  DesignScreenState& s_;
};

}  // namespace orv::ui
