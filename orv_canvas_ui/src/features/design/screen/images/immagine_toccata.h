#pragma once

// The image a tap that took a whole layer landed on, kept with the selection that tap made:
// image tools act on it for as long as that selection stays the current one.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

struct ImmagineToccata {
  struct Tocco {
    QString imageId;
    SelezioneRettangolo selezione;
  };
  std::optional<Tocco> _immagineToccata;
};

}  // namespace orv::ui
