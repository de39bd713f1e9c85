#pragma once

// A whole adjustment set rendered without the GPU: noise reduction, the basic sliders, then
// in one worker job the channel table (mix, levels, curves), the colour filters and the
// unsharp mask. Stages with nothing to do are skipped before any pixel is read.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

class PhotoAdjustmentsCpu {
 public:
  // The phase of a worker job: noise reduction only, or everything after the sliders.
  enum class _Fase { rumore, dopo };

  struct _Job {
    std::vector<std::uint8_t> pixels;  // straight RGBA
    int width = 0;
    int height = 0;
    _Fase phase = _Fase::dopo;
    bool applyTable = false;
    std::array<std::uint8_t, 768> table{};
    bool monoOn = false;
    std::array<double, 3> mono{};
    PhotoFilters filters;
  };

  // The same image for identity adjustments; none when pixels cannot be read.
  static QCoro::Task<std::optional<QImage>> apply(QImage image, PhotoAdjustments adjustments);

  static std::optional<_Job> _job(const QImage& image, const PhotoAdjustments& adjustments, _Fase phase);
  static QImage _decode(const std::vector<std::uint8_t>& bytes, int width, int height);
  // The worker entry.
  static std::vector<std::uint8_t> _run(_Job job);
  static void _applyLuts(const _Job& job, std::vector<std::uint8_t>& pixels);
};

}  // namespace orv
