#pragma once

// Property changes of the text being edited as undo steps: a pick (family, colour,
// alignment, mode) is one step at once; a run of changes of one property that come under
// 400 ms apart is one step, closed by the next change of another property or text, the
// next transaction, the end of the edit or a history step.

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

class DesignScreenTextProperties {
 public:
  explicit DesignScreenTextProperties(DesignScreenState& state) : s_(state) {}

  // One entry for the change; a change that leaves the text as it was records nothing.
  void _voceProprietaTestoSubito(const TextElementPtr& text, const std::function<void(TextElement&)>& change);
  // The change joins the open burst of the same property of the same text while it is
  // fresh; otherwise that burst is recorded and a new one opens. A text no layer holds
  // just takes the change.
  void _rafficaProprietaTesto(const TextElementPtr& text, const QString& key,
                              const std::function<void(TextElement&)>& change);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
