#pragma once

// The compose side panel: four input slots, the limb target, the prompt, the session's
// references, the tier and the compose button, over the compose state.

#include <QString>
#include <optional>

namespace orv::ui {

// The user text of a compose failure: "design.componi_err_input", "…_provider" or
// "…_internal" by its kind, else the generic text with {code} the error or "—".
QString testoErroreCompose(const std::optional<QString>& kind, const std::optional<QString>& errore);

}  // namespace orv::ui
