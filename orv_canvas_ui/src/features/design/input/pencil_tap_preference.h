#pragma once

// What the system asks a stylus double tap to do.

namespace orv::ui {

enum class PencilTapPreference { ignore, switchEraser, switchPrevious, showColorPalette, showInkAttributes };

}  // namespace orv::ui
