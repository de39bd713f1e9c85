#pragma once

// Collects the pen samples of a live stroke and sends them to the engine once per frame,
// after the stroke's begin has been answered: one packed "appendPointerSamples" and one
// "present" per frame.

#include <QFuture>
#include <memory>
#include <optional>
#include <vector>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/async.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/frame_scheduler.h"

namespace orv::metal {

class MetalCanvasStrokeBatcher {
 public:
  MetalCanvasStrokeBatcher(MetalCanvasControllerPtr controller, FrameScheduler& frames);
  MetalCanvasStrokeBatcher(const MetalCanvasStrokeBatcher&) = delete;
  MetalCanvasStrokeBatcher& operator=(const MetalCanvasStrokeBatcher&) = delete;

  const MetalCanvasControllerPtr& controller() const { return controller_; }
  void enqueue(const MetalPointerSample& sample);
  void enqueueAll(const std::vector<MetalPointerSample>& samples);
  // Flushes wait for `future` (its failure is ignored) until it completes.
  void holdUntil(QFuture<void> future);
  // Sends the queued samples and presents; a channel failure reaches the awaiting caller
  // and drops that batch.
  QCoro::Task<> flush();
  int pendingCount() const { return static_cast<int>(pending_.size()); }

 private:
  void _schedulePresent();

  MetalCanvasControllerPtr controller_;
  FrameScheduler& frames_;
  std::vector<MetalPointerSample> pending_;
  bool scheduled_ = false;
  std::optional<QFuture<void>> hold_;
  // Which hold is current: a completed hold clears only itself.
  std::uint64_t holdSerial_ = 0;
  AliveFlag alive_;
};

}  // namespace orv::metal
