#pragma once

// How a text element lays out its characters.

namespace orv {

enum class TextElementMode { normal, vertical, circular, mirrored, line };

}  // namespace orv
