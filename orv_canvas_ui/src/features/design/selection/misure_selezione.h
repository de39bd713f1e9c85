#pragma once

// The measures of the selection as the transform card shows and types them: height and
// width in centimetres, the angle in degrees within (-180, 180].

namespace orv::ui {

struct MisureSelezione {
  double altezzaCm = 0;
  double gradi = 0;
  double larghezzaCm = 0;
  bool operator==(const MisureSelezione&) const = default;
};

}  // namespace orv::ui
