#pragma once

// The live needle tuning in force, the sizes derived from it, and the tuning package sent
// to the developers (or kept on the clipboard when that fails).

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QString>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "platform/src/json.h"

namespace orv::ui {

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
  // Which drawing path strokes take now.
  QString _strokePipelinePathLabel() const;
  Json _buildStylesDebugSnapshot() const;
  // exportedAt: the local time of the package.
  Json _buildStrokeTuningPackage(const QDateTime& exportedAt) const;
  // Sends the package; when that does not succeed it goes to the clipboard. Answers the
  // message for the notice pill.
  QCoro::Task<QString> _submitStrokeTuningPackage();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
