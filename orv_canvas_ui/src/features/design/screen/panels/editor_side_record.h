#pragma once

// A record of an editor's own that lives beside its state rather than in it: made on first
// use, shared by everyone who asks for the same editor, and dropped once that editor is
// gone (a new editor at the same address starts afresh). Holders of the shared pointer may
// keep it past the editor, e.g. a write finishing after the editor closed.
// User-interface thread only.

#include <memory>
#include <unordered_map>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

template <typename Record>
std::shared_ptr<Record> editorSideRecord(const DesignScreenState& state) {
  struct Held {
    AliveToken alive;
    std::shared_ptr<Record> record;
  };
  static std::unordered_map<const DesignScreenState*, Held> held;
  for (auto it = held.begin(); it != held.end();) {
    it = it->second.alive.isAlive() ? std::next(it) : held.erase(it);
  }
  Held& entry = held[&state];
  if (!entry.record) entry = Held{state._aliveToken(), std::make_shared<Record>()};
  return entry.record;
}

}  // namespace orv::ui
