#pragma once

// The stroke tuning panel over the canvas: the live engine factors of needle strokes, the
// round-liner needle, the machine simulation's essentials and the live stylus figures,
// in three tabs (pen, simulation, styles), ending with the button that sends the whole
// tuning to the developers. It keeps no state: every control calls back into the editor,
// which changes its own values and presents them again.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"
#include "orv_design_core/src/brushes/needle_stroke_live_tuning.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"

class QBoxLayout;
class QVBoxLayout;

namespace orv::ui {

struct DesignStrokeTuningHudParams {
  using LivePatch = std::function<void(NeedleStrokeLiveTuning&)>;
  using SimPatch = std::function<void(TattooMachineSettings&)>;

  StrokeTuningHudTab tab = StrokeTuningHudTab::pen;
  std::function<void(StrokeTuningHudTab)> onTab{};
  // The last stylus sample: pressure 0..1, speed in px/s, tilt 0..1 (1 is 90 degrees).
  double pressure = 0;
  double speedPxS = 0;
  double tilt = 0;
  bool machineAdvancedSimulation = false;
  TattooMachineSettings penMachine{};
  TattooMachineSettings simMachine{};
  NeedleStrokeLiveTuning penLiveTuning{};
  NeedleStrokeLiveTuning simLiveTuning{};
  std::function<void()> onClose{};
  std::function<void(bool)> onAdvancedSimulation{};
  std::function<void(TattooNeedlePreset)> onNeedle{};
  std::function<void(const SimPatch&)> patchSim{};
  std::function<void(const LivePatch&, bool touchGpuStampRadius)> patchLive{};
  std::function<void()> onSubmit{};
  // The styles tab's body; taken into the panel, which owns it from then on.
  QWidget* stylesPanel = nullptr;
};

class DesignStrokeTuningHud final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 320;

  DesignStrokeTuningHud(DesignStrokeTuningHudParams params, int screenHeight, QWidget* parent = nullptr);

  StrokeTuningHudTab tab() const { return params_.tab; }
  // Shows new values of the same tab in place, so a slider being dragged stays under the
  // finger. A different tab needs a new panel.
  void present(DesignStrokeTuningHudParams params);

  QColor _accent() const;
  const NeedleStrokeLiveTuning& _live() const;
  const TattooMachineSettings& _machine() const;

  // The machine frequency the status line shows, without decimals.
  static int statusHz(const TattooMachineSettings& machine, const NeedleStrokeLiveTuning& tuning);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct SliderRow {
    const char* label;
    const char* help;
    double NeedleStrokeLiveTuning::*field;
    double min, max;
    int decimals;
    bool touchGpuStampRadius;
  };

  void _header(QVBoxLayout* into);
  void _tabs(QVBoxLayout* into);
  QWidget* _tab(StrokeTuningHudTab tab, const QString& text);
  void _statusLine(QVBoxLayout* into);
  QWidget* _statChip(const QString& label, std::function<QString()> value);
  QVBoxLayout* _card(const QString& title, QVBoxLayout* into);
  void _needles(QVBoxLayout* into);
  void _needleGroup(QBoxLayout* into);
  void _simEssentials(QVBoxLayout* into);
  void _focusedLiveEngineSliders(QVBoxLayout* into);
  // One labelled slider over min..max: the thumb sits at the value clamped into the range
  // while the text shows it as it is.
  QWidget* _helpSlider(const QString& objectName, const QString& label, const QString& help, double min,
                       double max, int decimals, const QString& suffix, std::function<double()> value,
                       std::function<void(double)> onChanged);

  DesignStrokeTuningHudParams params_;
  QWidget* body_ = nullptr;
  // Each puts the present values into the widgets it was made for.
  std::vector<std::function<void()>> refreshers_;
};

}  // namespace orv::ui
