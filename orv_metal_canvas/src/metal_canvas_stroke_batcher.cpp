#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"

#include <exception>

#include "orv_metal_canvas/src/metal_canvas_log.h"

namespace orv::metal {

namespace {

QCoro::Task<> awaitIgnoringFailure(QFuture<void> future) {
  try {
    co_await future;
  } catch (...) {
    // A failed begin must not block the samples of later strokes.
    logCaught(kMetalCanvasTag, QStringLiteral("stroke begin failed"));
  }
}

}  // namespace

MetalCanvasStrokeBatcher::MetalCanvasStrokeBatcher(MetalCanvasControllerPtr controller,
                                                   FrameScheduler& frames)
    : controller_(std::move(controller)), frames_(frames) {}

void MetalCanvasStrokeBatcher::enqueue(const MetalPointerSample& sample) {
  pending_.push_back(sample);
  _schedulePresent();
}

void MetalCanvasStrokeBatcher::enqueueAll(const std::vector<MetalPointerSample>& samples) {
  pending_.insert(pending_.end(), samples.begin(), samples.end());
  if (!pending_.empty()) _schedulePresent();
}

void MetalCanvasStrokeBatcher::holdUntil(QFuture<void> future) {
  hold_ = future;
  const std::uint64_t serial = ++holdSerial_;
  [](QFuture<void> f, AliveToken alive, MetalCanvasStrokeBatcher* self,
     std::uint64_t serial) -> QCoro::Task<> {
    co_await awaitIgnoringFailure(std::move(f));
    if (alive && self->holdSerial_ == serial) self->hold_.reset();
  }(std::move(future), alive_.token(), this, serial);
}

void MetalCanvasStrokeBatcher::_schedulePresent() {
  if (scheduled_) return;
  scheduled_ = true;
  auto run = [this, alive = alive_.token()] {
    if (!alive) return;
    scheduled_ = false;
    // A frame callback reports nothing: a failed batch is dropped and logged.
    [](MetalCanvasStrokeBatcher* self) -> QCoro::Task<> {
      try {
        co_await self->flush();
      } catch (const std::exception&) {
        logCaught(kMetalCanvasTag, QStringLiteral("sample batch dropped"));
      }
    }(this);
  };
  if (MetalCanvasController::nativoInterno()) {
    frames_.addPostFrameCallback(std::move(run));
  } else {
    frames_.scheduleMicrotask(std::move(run));
  }
}

QCoro::Task<> MetalCanvasStrokeBatcher::flush() {
  const AliveToken alive = alive_.token();
  if (hold_) {
    QFuture<void> hold = *hold_;
    co_await awaitIgnoringFailure(std::move(hold));
    if (!alive) co_return;
  }
  if (pending_.empty() || !controller_->handle()) co_return;
  std::vector<MetalPointerSample> batch;
  batch.swap(pending_);
  controller_->appendPointerSamples(batch);
  controller_->present();
}

}  // namespace orv::metal
