#pragma once

// How much of a rectangle lies outside the sheet.

#include <QRectF>

namespace orv {

// 0..1; a rectangle without area counts as 0 when its centre is on the sheet, else 1.
double quotaFuoriDalFoglio(const QRectF& rect, const QRectF& sheet);

}  // namespace orv
