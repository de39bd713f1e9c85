#pragma once

// The fingerprint glyph of the biometric lock, drawn in one colour.

#include <QColor>
#include <QIcon>

namespace zr {

QIcon iconaImpronta(const QColor& colore, int lato = 20);

}  // namespace zr
