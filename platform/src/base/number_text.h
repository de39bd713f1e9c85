#pragma once

#include <QString>

namespace orv {

// The shortest text that reads back as the same double, always with a fractional part or
// an exponent ("2.5", "6.0", "1e+21"); "NaN", "Infinity" and "-Infinity" for the rest.
QString doubleText(double value);

}  // namespace orv
