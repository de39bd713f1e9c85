#pragma once

// The process-wide timing recorder, granted or not, recording into a list for one test as
// each measurement closes, with no canvas size written yet.

#include <vector>

#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

namespace orv::ui {

struct RecordingTimer {
  std::vector<MisuraDiTempi> recorded;
  explicit RecordingTimer(bool granted = true) {
    RegistroTempiDisegno::lascia();
    RegistroDelRipiego::azzera();
    RegistroTempiDisegno::telaW = RegistroTempiDisegno::telaH = 0;
    RegistroTempiDisegno::concedi(granted);
    // Records go to the list as they close, without the delivery wait.
    RegistroTempiDisegno::attesaMs = 0;
    RegistroTempiDisegno::setUscita([this](const MisuraDiTempi& m) { recorded.push_back(m); });
  }
  ~RecordingTimer() {
    RegistroTempiDisegno::lascia();
    RegistroTempiDisegno::concedi(false);
    RegistroTempiDisegno::setUscita({});
    RegistroTempiDisegno::attesaMs = 2500;
    RegistroDelRipiego::setOrologio({});
    RegistroDelRipiego::azzera();
  }
  RecordingTimer(const RecordingTimer&) = delete;
  RecordingTimer& operator=(const RecordingTimer&) = delete;
};

}  // namespace orv::ui
