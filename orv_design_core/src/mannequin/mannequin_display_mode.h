#pragma once

namespace orv {

// How the mannequin is drawn.
enum class MannequinDisplayMode { human, statue };

}  // namespace orv
