#pragma once

// Where the lines of a paragraph stand across its width.

namespace orv {

enum class TextAlign { left, right, center, justify, start, end };

}  // namespace orv
