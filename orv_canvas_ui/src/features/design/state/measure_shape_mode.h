#pragma once

namespace orv::ui {

// The shapes the measure ruler draws: a straight distance, a free path, an arc's angle.
enum class MeasureShapeMode { line, curve, arc };

}  // namespace orv::ui
