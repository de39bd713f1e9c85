#include "orv_design_core/src/photo/photo_adjustments_cpu.h"

#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/src/photo/tone_curve.h"
#include "platform/src/async.h"

namespace orv {

std::optional<PhotoAdjustmentsCpu::_Job> PhotoAdjustmentsCpu::_job(const QImage& image,
                                                                   const PhotoAdjustments& a, _Fase phase) {
  _Job job;
  job.pixels = straightRgba(image);
  if (job.pixels.empty()) return std::nullopt;
  job.width = image.width();
  job.height = image.height();
  job.phase = phase;
  job.applyTable = !a.lutIsIdentity();
  job.table = a.buildChannelLuts();
  job.monoOn = a.mono.has_value();
  if (a.mono) job.mono = {a.mono->r, a.mono->g, a.mono->b};
  job.filters = a.filters;
  return job;
}

QImage PhotoAdjustmentsCpu::_decode(const std::vector<std::uint8_t>& bytes, int width, int height) {
  return imageFromStraightRgba(bytes, width, height);
}

void PhotoAdjustmentsCpu::_applyLuts(const _Job& job, std::vector<std::uint8_t>& px) {
  const auto& t = job.table;
  for (std::size_t at = 0; at + 3 < px.size(); at += 4) {
    if (px[at + 3] == 0) continue;
    if (job.monoOn) {
      const std::uint8_t v =
          toByte(px[at] * job.mono[0] + px[at + 1] * job.mono[1] + px[at + 2] * job.mono[2]);
      px[at] = t[v];
      px[at + 1] = t[256 + std::size_t(v)];
      px[at + 2] = t[512 + std::size_t(v)];
    } else {
      px[at] = t[px[at]];
      px[at + 1] = t[256 + std::size_t(px[at + 1])];
      px[at + 2] = t[512 + std::size_t(px[at + 2])];
    }
  }
}

std::vector<std::uint8_t> PhotoAdjustmentsCpu::_run(_Job job) {
  if (job.phase == _Fase::rumore)
    return PhotoFiltersCpu::rumore(job.pixels, job.width, job.height, job.filters.rumore);
  if (job.applyTable) _applyLuts(job, job.pixels);
  if (job.filters.coloreOn()) PhotoFiltersCpu::colore(job.pixels, job.filters);
  if (job.filters.nitidezza > 0.001)
    return PhotoFiltersCpu::nitidezza(job.pixels, job.width, job.height, job.filters);
  return std::move(job.pixels);
}

QCoro::Task<std::optional<QImage>> PhotoAdjustmentsCpu::apply(QImage image, PhotoAdjustments a) {
  if (a.isIdentity()) co_return image;
  QImage current = image;
  if (a.filters.rumore > 0.001) {
    std::optional<_Job> job = _job(image, a, _Fase::rumore);
    if (!job) co_return std::nullopt;
    auto work = [job = std::move(*job)]() mutable { return _run(std::move(job)); };
    const std::vector<std::uint8_t> bytes = co_await runOnWorker(std::move(work));
    current = _decode(bytes, image.width(), image.height());
  }
  if (!a.params.isZero()) {
    std::optional<QImage> sliders = co_await PhotoEditProcessor::apply(current, a.params);
    if (!sliders) co_return std::nullopt;
    current = std::move(*sliders);
  }
  if (a.lutIsIdentity() && !a.filters.coloreOn() && !(a.filters.nitidezza > 0.001)) co_return current;
  std::optional<_Job> job = _job(current, a, _Fase::dopo);
  if (!job) co_return std::nullopt;
  const int w = current.width();
  const int h = current.height();
  current = QImage();  // its pixels are in the job now
  auto work = [job = std::move(*job)]() mutable { return _run(std::move(job)); };
  const std::vector<std::uint8_t> bytes = co_await runOnWorker(std::move(work));
  co_return _decode(bytes, w, h);
}

}  // namespace orv
