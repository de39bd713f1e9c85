#pragma once

// One sample of a drawn stroke, after the stylus pipeline.

#include <QPointF>
#include <optional>

namespace orv {

class StrokePoint {
 public:
  explicit StrokePoint(QPointF position, double pressure = 1, double tilt = 0, double azimuth = 0)
      : position_(position), pressure_(pressure), tilt_(tilt), azimuth_(azimuth) {}
  // Samples averaged from a bundle of needle hits also carry the pressure and tilt that a
  // GPU replay feeds the engine; the two always come together.
  StrokePoint(QPointF position, double pressure, double tilt, double azimuth, double replayPressure,
              double replayTilt)
      : position_(position),
        pressure_(pressure),
        tilt_(tilt),
        azimuth_(azimuth),
        replay_(Replay{replayPressure, replayTilt}) {}

  QPointF position() const { return position_; }
  double pressure() const { return pressure_; }
  // Normalised 0..1, 0 upright.
  double tilt() const { return tilt_; }
  // Radians; 0 without a stylus.
  double azimuth() const { return azimuth_; }
  std::optional<double> replayPressure() const {
    return replay_ ? std::optional(replay_->pressure) : std::nullopt;
  }
  std::optional<double> replayTilt() const { return replay_ ? std::optional(replay_->tilt) : std::nullopt; }

  // The same sample at a new position; the azimuth changes only when one is given.
  StrokePoint spostato(QPointF position, std::optional<double> azimuth = std::nullopt) const {
    StrokePoint out = *this;
    out.position_ = position;
    if (azimuth) out.azimuth_ = *azimuth;
    return out;
  }

  friend bool operator==(const StrokePoint& a, const StrokePoint& b) {
    return a.position_.x() == b.position_.x() && a.position_.y() == b.position_.y() &&
           a.pressure_ == b.pressure_ && a.tilt_ == b.tilt_ && a.azimuth_ == b.azimuth_ &&
           a.replay_ == b.replay_;
  }

 private:
  struct Replay {
    double pressure;
    double tilt;
    friend bool operator==(const Replay&, const Replay&) = default;
  };

  QPointF position_;
  double pressure_;
  double tilt_;
  double azimuth_;
  std::optional<Replay> replay_;
};

}  // namespace orv
