#pragma once

// The live needle tuning in force, the sizes derived from it, and the tuning package sent
// to the developers (or kept on the clipboard when that fails).

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/json/json_fwd.h"

class QWidget;

namespace orv::ui {

class DesignStrokeTuningHud;
class DesignTipCalibrationOverlay;
struct DesignStrokeTuningHudParams;

class DesignScreenStrokeTuningHud {
 public:
  explicit DesignScreenStrokeTuningHud(DesignScreenState& state) : s_(state) {}

  // The editor live tuning, or a loaded tuning table's resolution of it for the needle in
  // use, kept under "sim:" and the preset name once computed.
  const NeedleStrokeLiveTuning& _activeLiveTuning();
  // The pen's needle count from the pen width slider.
  int _penNeedleCountFromSlider() const;
  // The GPU stamp radius of a sampler stroke, at least 0.9.
  double _effectiveMetalStampRadiusPx(const TattooMachineSettings& settings);

  // The HUD is offered only with the host's developer tools and the GPU engine, while a
  // needle or machine ink is used or the GPU canvas shows.
  bool _strokeTuningHudAvailable() const;
  // On: the engine's figures are asked for now and every 450 ms, and waiting lessons go
  // quietly. Off: the poll stops and the panel shows the technique evaluation again.
  void _strokeTuningHudSetEnabled(bool on);
  // Edits the live tuning in place; the engine draws with the changed brush at once, and
  // with the new stamp radius when `touchGpuStampRadius`.
  void _hudPatchLiveTuning(const std::function<void(NeedleStrokeLiveTuning&)>& patch,
                           bool touchGpuStampRadius = false);
  // The needle stamp of the tab's brush turns by the tuning's angle jitter (0..1 of a half turn).
  void _applyLiveStampBrushTuning(StrokeTuningHudTab tab);
  // Tunings resolved from the table are made again; the engine takes the brush anew.
  void _hudApplySettingsChanged();
  // Once per editor with a back end: fetches the maker's needle tuning table (or takes the
  // last good copy) and puts it in use; the loader's last problem is logged.
  QCoro::Task<void> _caricaTaraturaAghi();
  // Edits the simulation's machine in place; its needle diameter becomes the editor's.
  void _hudPatchSimSettings(const std::function<void(TattooMachineSettings&)>& patch);
  // The pen's needle (and on the simulation tab the simulation's too), then its tip brushes.
  QCoro::Task<void> _hudApplyNeedle(TattooNeedlePreset preset);
  // On goes through the simulation's own start; off ends the simulation and the stroke being
  // drawn. `notice` shows the start's message.
  QCoro::Task<void> _hudSetMachineAdvancedSimulation(bool on,
                                                     std::function<void(const QString&)> notice = {});
  // While the HUD is on: the pen's pressure, tilt and speed (deposits more than 0.5 ms
  // apart) for the HUD and the technique recorder.
  void _hudUpdateLiveInput(QPointF deposit, double pressure, double tilt);
  // Which drawing path strokes take now.
  QString _strokePipelinePathLabel() const;
  Json _buildStylesDebugSnapshot() const;
  // exportedAt: the local time of the package.
  Json _buildStrokeTuningPackage(const QDateTime& exportedAt) const;
  // After a needle stroke's commit, with the HUD on and a needle ink in use: the debug list
  // of the stroke's ink (the simulation's for machine ink, else the pen's). Nothing is added
  // to it, so both lists stay empty; none when the capture returns at once.
  const std::vector<MachineDebugEntry>* _captureStrokeDebugEntryIfNeeded(bool machineInkUsed) const;
  // Sends the package; when that does not succeed it goes to the clipboard. Answers the
  // message for the notice pill.
  QCoro::Task<QString> _submitStrokeTuningPackage();

  // The HUD's round toggle: offered, like the panel, only while `_strokeTuningHudAvailable`.
  QWidget* _buildStrokeTuningHudToggle(QWidget* parent);
  // What the panel shows and where its controls go; `notice` shows a message as a pill.
  DesignStrokeTuningHudParams _legacyTuningHudParams(std::function<void(const QString&)> notice);
  DesignStrokeTuningHud* _buildLegacyTuningHud(QWidget* parent, std::function<void(const QString&)> notice);
  // The styles tab's body over the editor's style list.
  QWidget* _buildStylesDebugHudPanel();
  // The tip calibration overlay over the canvas, always switched off.
  DesignTipCalibrationOverlay* _buildTipCalibrationOverlay(QWidget* parent) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
