#pragma once

// Why a live stroke ends before the pen lifts, and what becomes of it.

namespace orv::ui {

enum class StrokeTeardownReason { background, palmRetroactive, pointerCancel, secondFinger, toolChange };

enum class StrokeTeardownOutcome { commit, discard };

}  // namespace orv::ui
