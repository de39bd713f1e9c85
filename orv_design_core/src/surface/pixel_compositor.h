#pragma once

// Pure compositing of premultiplied ARGB32 pixels for every canvas blend mode, used
// wherever QPainter has no exact counterpart.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <optional>

#include "orv_design_core/src/surface/canvas_blend_mode.h"

namespace orv {

// x * a / 255 on each of the four bytes of a pixel at once, rounded as the painter rounds.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// A straight 0xAARRGGBB colour premultiplied by its alpha.
uint32_t premultipliedArgb(uint32_t straight);

// One premultiplied pixel composited over another (both 0xAARRGGBB, premultiplied).
uint32_t compositePixel(CanvasBlendMode mode, uint32_t src, uint32_t dst);

// Composites n source pixels, each first scaled by alpha (0..1), onto n destination pixels.
void compositeRow(CanvasBlendMode mode, const uint32_t* src, uint32_t* dst, int n, float alpha);

// Composites the whole of src onto dst with its top-left at the given point of dst;
// both images must be Format_ARGB32_Premultiplied.
void compositeImage(CanvasBlendMode mode, const QImage& src, QImage& dst, QPoint at, float alpha);

// The QPainter composition mode that gives the same pixels as our compositor for a
// source drawn at this opacity, when one exists; others go through compositeImage.
std::optional<QPainter::CompositionMode> exactPainterMode(CanvasBlendMode mode, double opacity = 1);

}  // namespace orv
