#pragma once

// What the editor's final save needs once the application's providers may be gone,
// taken at the start of the dispose step.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"

namespace orv::ui {

struct FinalFlushCapture {
  // A copy: later changes of the view do not reach it.
  ViewMatrix viewport{};
  // The linked client, trimmed; none when there is none or it could not be read.
  std::optional<QString> linkedClientId;
  WorkspaceMegaSection section = WorkspaceMegaSection::editor;
  // The mannequin's overlay session; none when there is none or it could not be read.
  std::optional<ManichinoSessionState> manichinoSession;
};

}  // namespace orv::ui
