#pragma once

// The ring shown under a hovering pen or eraser: where, how large on screen, and the ink
// preview that fills it.

#include <QPointF>
#include <QtGlobal>
#include <cstddef>
#include <optional>

namespace orv::ui {

struct HoverCursorState {
  QPointF position;
  double radiusPx = 3.0;
  bool isEraser = false;
  std::optional<quint32> fillColor;

  bool operator==(const HoverCursorState& other) const = default;
  std::size_t hash() const;
};

// Ring radius in screen pixels, 3..220: the eraser's width is its radius, the pen's its
// diameter.
double hoverCursorRadiusPx(bool isEraser, double width, double viewScale);

// The ink preview of the pen's ring: the pen colour at alpha clamp(colour alpha × pen
// opacity × 0.45, 0.08, 0.6); none for the eraser or with the preview switched off.
std::optional<quint32> hoverCursorFillColor(quint32 penColor, double penOpacity, bool isEraser,
                                            bool anteprima);

}  // namespace orv::ui
