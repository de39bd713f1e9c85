#include "orv_design_core/src/surface/row_bands.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <vector>

namespace orv {

void inBandsOfRows(int top, int bottom, int bandRows, qint64 pixels,
                   const std::function<void(int, int)>& band) {
  if (bottom < top) return;
  bandRows = std::max(1, bandRows);
  if (pixels < qint64(512) * 512 || bottom - top + 1 < 2 * bandRows) {
    band(top, bottom);
    return;
  }
  std::vector<int> tops;
  for (int y = top; y <= bottom; y += bandRows) tops.push_back(y);
  QtConcurrent::blockingMap(tops, [&](int y) { band(y, std::min(bottom, y + bandRows - 1)); });
}

}  // namespace orv
