#pragma once

// Where a canvas's native pixels fall on the paper grain: grain coordinate = pixel × k +
// (ox, oy), so grain stays fixed to the sheet whatever part of it a canvas covers.

namespace orv {

struct RiferimentoGrana {
  double k = 1;
  double ox = 0;
  double oy = 0;

  // A NaN is never equal.
  bool operator==(const RiferimentoGrana&) const = default;
};

}  // namespace orv
