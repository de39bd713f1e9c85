#pragma once

// How one Apple sign-in request ended, as the sign-in controller reports it.

namespace zr {

enum class CanvasAppleLoginOutcome { success, failed, signupRequired, createRequired, conflict };

}  // namespace zr
