#pragma once

// The values the generate panel, the editor and a generate run share through the bridge:
// the options of the next run and the results of the last one.

#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct GeneraOpzioni {
  // Creativity of the generation, 0..1; 0.5 is neutral.
  double fantasia = 0.5;
  // The current selection goes with the run as a reference image.
  bool riferimento = true;

  GeneraOpzioni copyWith(std::optional<double> fantasia_ = std::nullopt,
                         std::optional<bool> riferimento_ = std::nullopt) const {
    return {fantasia_.value_or(fantasia), riferimento_.value_or(riferimento)};
  }
  bool operator==(const GeneraOpzioni&) const = default;

  // The option fields a run sends: "n" and "image_n" always 4, and "genera_fantasia" (two
  // decimals) only when the creativity is not within 0.01 of neutral.
  Json campi() const;
};

// The image URLs of the last run, and whether a run is still awaited.
struct RisultatiGenera {
  std::vector<QString> imageUrls;
  bool flag = false;
  bool operator==(const RisultatiGenera&) const = default;
};

}  // namespace orv::ui
