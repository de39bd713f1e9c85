#pragma once

// The on-screen scale of a sheet (physical pixels per logical sheet pixel), written by the
// sheet's screen at its last paint and read by the sheet's painter; none before the first
// paint. Painters compare holders by identity, so one holder lives as long as its sheet ink.

#include <optional>

namespace orv {

class ScalaDelloSchermo {
 public:
  const std::optional<double>& value() const { return value_; }
  void setValue(std::optional<double> value) { value_ = value; }

 private:
  std::optional<double> value_;
};

}  // namespace orv
