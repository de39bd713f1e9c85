#pragma once

// The probe that measures frame intervals from a stroke's begin to its end and sums them
// up against the display's rate.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/esito_fotogrammi.h"

namespace orv::ui {

class MisuraFotogrammiTratto {
 public:
  using Frequenza = std::function<double()>;

  // frequenza: the rate the platform reports; the first screen's when none.
  explicit MisuraFotogrammiTratto(Frequenza frequenza = {});

  // The per-frame hook, with the frame's time stamp in microseconds.
  void fotogramma(std::int64_t micros);
  void inizia();
  // Stops measuring; none when no interval was recorded.
  std::optional<EsitoFotogrammi> chiudi();
  bool attiva() const { return attiva_; }

  // The refresh rate of the first screen, 0 when there is none.
  static double _primoSchermo();

 private:
  Frequenza frequenza_;
  std::vector<double> intervalli_;
  std::optional<std::int64_t> ultimo_;
  bool attiva_ = false;
};

// The rate to judge frames against: at least the reported one (and at least 60), raised
// to the nearest common rate of the fastest tenth of the intervals (sorted ascending).
double hzDelloSchermo(const std::vector<double>& ordinati, double riportata);

}  // namespace orv::ui
