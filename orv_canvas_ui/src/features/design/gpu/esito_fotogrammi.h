#pragma once

// The summary of how regularly frames came while one stroke was drawn, and the
// process-wide notifier holding the last stroke's summary.

#include <QString>
#include <optional>

#include "platform/src/base/change_notifier.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct EsitoFotogrammi {
  int intervalli = 0;
  // Intervals longer than one and a half display periods.
  int lenti = 0;
  double medio_ms = 0;
  double p95_ms = 0;
  double peggiore_ms = 0;
  double hz = 60;

  // The stroke held the display rate: the mean within half a millisecond of a period and
  // at most one slow interval in a hundred.
  bool regge() const;
  Json campi() const;
  QString riga() const;

  friend bool operator==(const EsitoFotogrammi&, const EsitoFotogrammi&) = default;
};

// The last measured stroke's summary; none until a stroke had two frames.
ValueNotifier<std::optional<EsitoFotogrammi>>& esitoUltimoTratto();

}  // namespace orv::ui
