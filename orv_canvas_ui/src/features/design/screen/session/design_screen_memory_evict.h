#pragma once

// The relief ladder's steps, and the two halves of image eviction: unloading pixels the
// project bundle already holds, and reading them back when something needs them.

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas_memory_eviction_step.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/async.h"

namespace orv::ui {

class DesignScreenMemoryEvict {
 public:
  explicit DesignScreenMemoryEvict(DesignScreenState& state) : s_(state) {}

  // The bytes the step freed; 0 for importRefusal.
  QCoro::Task<std::int64_t> _memBudgetRunStep(CanvasMemoryEvictionStep step);
  // Layer bitmaps, thumbnails and the passive ink that is not on screen.
  std::int64_t _memBudgetFreeRasterCaches();
  QCoro::Task<std::int64_t> _memBudgetFreeOnGpu(std::function<QCoro::Task<void>()> action);
  QCoro::Task<void> _memBudgetReleaseCheckpoints();
  QCoro::Task<std::int64_t> _memBudgetUnloadCpuImages();

  // Frees the element's pixels when the bundle holds them and nothing may need them now;
  // answers the bytes freed.
  std::int64_t _memBudgetUnloadOne(ImageElement& element, bool allowed, bool gpuComePrima = false);
  QCoro::Task<bool> _memBudgetReloadFromBundle(ImageElementPtr element);
  void _memBudgetRicaricataSiVede();
  QCoro::Task<void> _memBudgetEnsureImageLoaded(QString imageId);
  // True when every image considered (those overlapping `dentro`, when given) has pixels.
  QCoro::Task<bool> _memBudgetEnsureLayerPixels(DesignLayerPtr layer,
                                                std::optional<QRectF> dentro = std::nullopt);
  // The active layer's images over the rectangle have their pixels; tells the user when
  // some cannot be read back. False once the screen has gone.
  QCoro::Task<bool> _memBudgetPixelPerIlContorno(QRectF rettangolo);
  // The element has its pixels, read back from the bundle when they were let go. False
  // once the screen has gone.
  QCoro::Task<bool> _memBudgetPixelDi(ImageElementPtr element);
  // Waits while another reload of the element runs: every 20 ms, at most 150 times.
  QCoro::Task<void> _memBudgetAspettaRicarico(ImageElementPtr element);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
