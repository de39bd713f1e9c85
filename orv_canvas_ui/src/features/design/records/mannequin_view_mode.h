#pragma once

namespace orv::ui {

// How the mannequin workshop shows the body: the posable rig or the HD reference.
enum class MannequinViewMode { rig, hdReference };

}  // namespace orv::ui
