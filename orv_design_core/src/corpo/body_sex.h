#pragma once

// Which built-in mannequin body is shown.

namespace orv {

enum class BodySex { neutral, female };

}  // namespace orv
