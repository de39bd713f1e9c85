#pragma once

// Turns pen motion into needle hits: the machine hits at its frequency, so hit spacing grows
// with hand speed; each hit leaves one dot per needle of the bundle, shaped by voltage,
// stroke, speed, the wrist bar, ink depletion and blowout.

#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/needle_stroke_live_tuning.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"

namespace orv {

class TattooMachineSampler {
 public:
  // Uniform numbers in [0, 1).
  using UniformRandom = std::function<double()>;

  // A move never makes more hits than this; longer runs of hits are spread evenly.
  static constexpr int kMaxHitsPerMove = 1024;
  static constexpr double kInitialSpeed = 140;

  // Without a source, a generator seeded differently at every construction.
  explicit TattooMachineSampler(UniformRandom random = {});

  // Times are microseconds from the caller's clock.
  void reset(QPointF position, std::optional<std::int64_t> timeUs, bool stessoTratto = false);
  void dipInk() { inkTravelPx_ = 0; }

  // Appends the hits of the move from the previous position to `to`.
  void sampleTo(QPointF to, std::int64_t timeUs, std::vector<MachineDot>& dots,
                const TattooMachineSettings& settings, double pressure, double stylusAzimuthRad,
                double tilt01, const std::optional<NeedleStrokeLiveTuning>& liveTuning,
                bool allaVelocitaDiPrima);

  // Clears `dots`, samples the move and appends one averaged point per bundle to the stroke.
  void sampleBundlesToDrawStroke(DrawStroke& stroke, QPointF to, std::int64_t timeUs,
                                 std::vector<MachineDot>& dots, const TattooMachineSettings& settings,
                                 double pressure, bool allaVelocitaDiPrima = false,
                                 const std::optional<NeedleStrokeLiveTuning>& liveTuning = std::nullopt,
                                 double stylusAzimuthRad = 0, double tilt01 = 0);

  static void appendBundlesFromScratch(const std::vector<MachineDot>& dots,
                                       const TattooMachineSettings& settings, DrawStroke& stroke,
                                       double pressure, double azimuth, double tilt01);
  static StrokePoint _strokePointFromNeedleBundle(int n, const std::vector<MachineDot>& dots, int start,
                                                  double pressure, double azimuth, double tilt01);

  // The ink burst of a lift-off.
  void appendReleaseBlowout(QPointF position, std::int64_t timeUs, std::vector<MachineDot>& dots,
                            const TattooMachineSettings& settings, bool skip, double pressure, double azimuth,
                            double tilt01);

  QPointF lastPosition() const { return lastPosition_; }
  double carryPx() const { return carryPx_; }
  std::optional<std::int64_t> lastTime() const { return lastTime_; }
  double inkTravelPx() const { return inkTravelPx_; }
  double smoothedSpeed() const { return smoothedSpeed_; }
  double lastSpeed() const { return lastSpeed_; }
  double pendingPx() const { return pendingPx_; }
  const BarraDelPolso& wristBar() const { return wristBar_; }

 private:
  QPointF lastPosition_{0, 0};
  double carryPx_ = 0;
  std::optional<std::int64_t> lastTime_;
  double inkTravelPx_ = 0;
  UniformRandom random_;
  double smoothedSpeed_ = kInitialSpeed;
  double lastSpeed_ = kInitialSpeed;
  double pendingPx_ = 0;
  QPointF lastDirection_{0, 0};
  BarraDelPolso wristBar_;
};

}  // namespace orv
