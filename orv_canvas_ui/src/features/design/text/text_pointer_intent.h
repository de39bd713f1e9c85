#pragma once

// What a press of the text tool means for the text being edited: drag it, switch the edit
// to the text under the press, or nothing.

#include <QString>
#include <optional>

namespace orv::ui {

enum class TextPointerDownIntent { none, dragCurrentText, switchEditTarget };

// A hit on another text switches (also with nothing edited); a press inside the edited
// text's box drags it; anything else does nothing.
TextPointerDownIntent textPointerDownIntent(const std::optional<QString>& editedId,
                                            const std::optional<QString>& hitId, bool insideEditBox);

}  // namespace orv::ui
