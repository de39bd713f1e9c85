#pragma once

// A record of an editor's own that lives beside its state rather than in it: made on first
// use, shared by everyone who asks for the same editor, and gone with that editor (a new
// editor starts afresh). Holders of the shared pointer may keep it past the editor, e.g. a
// write finishing after the editor closed. User-interface thread only.

#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

template <typename Record>
std::shared_ptr<Record> editorSideRecord(const DesignScreenState& state) {
  return state._sideRecords.get<Record>();
}

}  // namespace orv::ui
