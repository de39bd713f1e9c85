// One poll report of an AI job handled by an editor that lists 10 jobs (the reply parsed,
// merged into the job's state, stored in the list and published to the workspace bridge)
// beside parsing the same reply alone, the least any handling of it would cost; and a
// 6000 x 4000 photo prepared for an AI upload beside ImageMagick shrinking it to 2048 px at
// quality 90 (in process through Magick++, when its pkg-config file is present).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <chrono>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

#ifdef ORV_HAVE_MAGICKPP
#include <Magick++.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using namespace orv;
using namespace orv::ui;

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// A reply as the back end sends it for a finished turn: four pictures and two references.
std::string replyText(int progress) {
  Json reply = Json::object();
  reply["ok"] = true;
  reply["status"] = "running";
  reply["progress"] = progress;
  Json urls = Json::array();
  for (int i = 0; i < 4; ++i) urls.push_back("https://files.example/ai/job-5/" + std::to_string(i) + ".png");
  reply["image_urls"] = urls;
  reply["image_url"] = urls[0];
  reply["result"] = {{"session_id", "s-1"},
                     {"turn", 2},
                     {"refs", {{{"id", "r1"}, {"role", "soggetto"}}, {{"id", "r2"}, {"thumb_url", "t"}}}}};
  return reply.dump();
}

void BM_OnePollReportWithTenListedJobs(benchmark::State& state) {
  ManualFrameScheduler frames;
  ProviderContainer container({frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                               preferencesProvider.overrideWithValue(
                                   std::shared_ptr<Preferences>(std::make_shared<MemoryPreferences>()))});
  DesignScreenState editor(designScreenServicesOf(container));
  DesignScreenAiJobs jobs(editor);
  for (int i = 0; i < 10; ++i) {
    AiJobState job;
    job.jobId = QStringLiteral("job-%1").arg(i);
    job.label = QStringLiteral("Rosa");
    job.status = AiJobStatus::running;
    jobs._upsertAiJob(job);
  }
  const auto bridge = container.read(designScreenBridgeProvider);
  orv::bench::SideBySide sides;
  int progress = 0;
  for (auto _ : state) {
    const std::string text = replyText(++progress % 100);
    const auto start = Clock::now();
    const std::optional<Json> reply = parseJson(text);
    const AiJobState stored = AiJobsRecord::of(editor)->_aiJobs[5];
    const AiJobState merged = jobs._mergeRevealFlags(AiJobService::_fondi(stored, *reply));
    jobs._upsertAiJob(merged);
    const double handled = seconds(start);
    if (!orv::bench::didWork(state, AiJobsRecord::of(editor)->_aiJobs[5].imageUrls.size() == 4,
                             "the report was not stored"))
      break;
    const auto parseStart = Clock::now();
    const std::optional<Json> alone = parseJson(text);
    const double parsed = seconds(parseStart);
    if (!orv::bench::didWork(state, alone && alone->contains("image_urls"), "nothing parsed")) break;
    benchmark::DoNotOptimize(alone);
    // The list goes back to its first state so every pass stores a newer report.
    AiJobsRecord::of(editor)->_aiJobs[5].progress = -1;
    sides.add(state, handled, parsed);
  }
  sides.report(state, "report", "parse_alone");
  benchmark::DoNotOptimize(bridge);
}
BENCHMARK(BM_OnePollReportWithTenListedJobs)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A photo-like 6000 x 4000 JPEG: smooth light with fine grain, so neither side gets a
// picture that is trivially cheap to code.
QByteArray photo() {
  QImage image(6000, 4000, QImage::Format_RGB32);
  quint32 grain = 12345;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      grain = grain * 1664525u + 1013904223u;
      const int g = int(grain >> 28);
      line[x] = qRgb((x / 24 + g) & 255, (y / 16 + g) & 255, ((x + y) / 40 + g) & 255);
    }
  }
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 92);
  return out;
}

QSize sizeOf(const QByteArray& bytes) {
  QImage image;
  return image.loadFromData(bytes) ? image.size() : QSize();
}

void BM_UploadOfALargePhoto(benchmark::State& state) {
  const QByteArray source = photo();
#ifdef ORV_HAVE_MAGICKPP
  Magick::InitializeMagick(nullptr);
  orv::bench::SideBySide sides;
#endif
  for (auto _ : state) {
    const auto start = Clock::now();
    const QByteArray sent = AiUploadImage::perInvio(source, QStringLiteral("bench"));
    const double ours = seconds(start);
    if (!orv::bench::didWork(state, sizeOf(sent) == QSize(2048, 1365), "the photo was not shrunk")) break;
#ifdef ORV_HAVE_MAGICKPP
    const auto theirStart = Clock::now();
    Magick::Blob in(source.constData(), std::size_t(source.size()));
    Magick::Image image(in);
    image.resize(Magick::Geometry(2048, 2048));
    image.quality(90);
    image.magick("JPEG");
    Magick::Blob out;
    image.write(&out);
    const double theirs = seconds(theirStart);
    if (!orv::bench::didWork(state,
                             sizeOf(QByteArray(static_cast<const char*>(out.data()),
                                               qsizetype(out.length()))) == QSize(2048, 1365),
                             "ImageMagick did not shrink the photo"))
      break;
    sides.add(state, ours, theirs);
#else
    state.SetIterationTime(ours);
#endif
  }
#ifdef ORV_HAVE_MAGICKPP
  sides.report(state, "ours", "imagemagick");
#else
  state.SetLabel("ImageMagick's C++ interface absent: comparison skipped, ours only");
#endif
}
BENCHMARK(BM_UploadOfALargePhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
