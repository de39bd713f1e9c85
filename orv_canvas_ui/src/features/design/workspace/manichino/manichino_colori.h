#pragma once

// Small style-sheet and slider helpers the mannequin section's panels share (a colour's
// alpha is `withAlpha` of widgets/with_opacity.h).

#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>

namespace orv::ui {

// "rgba(r,g,b,a)" for a style sheet.
inline QString manichinoCss(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// An opacity slider's steps over 0..1, and the step showing an opacity clamped to 0.05..1.
inline constexpr int kManichinoOpacitySteps = 1000;
inline int manichinoOpacityStep(double opacity) {
  return static_cast<int>(std::lround(std::clamp(opacity, 0.05, 1.0) * kManichinoOpacitySteps));
}

}  // namespace orv::ui
