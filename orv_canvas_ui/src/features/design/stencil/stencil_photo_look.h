#pragma once

// The stencil camera's own look for a final photo: a black point that crushes the darks and
// a brightness lift, applied once to the captured photo by the basic photo processor and
// stored as JPEG, and shown live on the preview by colour matrices that give the same bytes
// within one step.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"
#include "orv_design_core/src/surface/canvas_paint.h"

namespace orv::ui {

// What the worker encodes: straight RGBA rows, top first.
struct _AdjustEncodeJob {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  int quality = 98;  // used within 40..100
};

// The camera's settings as photo parameters: brightness and black point, the rest 0.
PhotoEditParams stencilPhotoLook(double brightness, double blackPoint);

// The photo with the look, as JPEG at quality 98 of the decoded size; the very same bytes
// when every value is 0 or the bytes cannot be decoded. Throws when the processor or the
// encoder gives nothing, so the caller keeps the photo as taken.
QCoro::Task<QByteArray> applyStencilPhotoAdjust(QByteArray bytes, PhotoEditParams params);

// The worker's step: the job's pixels as JPEG; empty when they do not make its size.
QByteArray _encodeAdjustedJpg(const _AdjustEncodeJob& job);

// The live preview's filters, applied in turn, each clamping as the processor does: the
// black point (scale 1 / (1 - b), offset -b / (1 - b)), then the brightness (offset
// 0.18 x brightness). One matrix of both would lose the clamp between them and show a lifted
// black point too dark.
std::array<CanvasColorFilter, 2> stencilLookFilters(double brightness, double blackPoint);

}  // namespace orv::ui
