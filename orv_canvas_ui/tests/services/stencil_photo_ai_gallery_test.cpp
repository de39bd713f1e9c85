#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace stencil_gallery_test {

constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kStart = 1'800'000'000LL * kSecond;

using orv::testing::waitUntil;

// A grey-blue 400 x 300 body photo.
QByteArray photoJpeg(int width = 400, int height = 300) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(QColor(150, 140, 170));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  return bytes;
}

class StencilPhotoAiGalleryTest : public ::testing::Test {
 protected:
  StencilPhotoAiGalleryTest()
      : api(std::make_shared<testing::StandinDeviceApi>(backend)),
        timers(kStart),
        gallery(std::make_shared<StencilPhotoAiGalleryNotifier>(StencilPhotoAiServices{api, &timers})) {
    persist = std::make_shared<std::function<void(const StencilPhotoAiItem&)>>(
        [this](const StencilPhotoAiItem& item) { persisted.push_back(item); });
    removed = std::make_shared<std::function<void(const QString&)>>(
        [this](const QString& id) { removedIds.push_back(id); });
    gallery->installPersistenceHooks(persist, removed);
  }
  ~StencilPhotoAiGalleryTest() override {
    endJobLoops();
    HttpSession::closeIdleConnections();
  }

  const StencilPhotoAiItem& first() const { return gallery->state().front(); }
  // Polls every job this test submitted to its end while its timers stand: a loop left
  // waiting on them would hold its job's id for the rest of the process, and a later test's
  // job of the same id would wait on it for ever.
  void endJobLoops() {
    const auto polling = [] { return !AiJobService::maniglieInCorso().ids().empty(); };
    for (int i = 0; i < 12 && polling(); ++i) {
      timers.advance(2 * kSecond);
      waitUntil([&] { return timers.pendingCount() > 0 || !polling(); });
    }
    EXPECT_FALSE(polling()) << "a job loop outlives the test";
  }
  // Lets each wait of the job's poll loop pass until the item leaves processing.
  void runJob() {
    for (int i = 0; i < 6 && first().processing(); ++i) {
      timers.advance(2 * kSecond);
      waitUntil([&] { return timers.pendingCount() > 0 || !first().processing(); });
    }
    ASSERT_TRUE(waitUntil([&] { return !first().processing(); }));
  }
  AiJobState succeeded(const std::string& url) {
    AiJobState job;
    job.jobId = QStringLiteral("job-x");
    job.status = AiJobStatus::succeeded;
    job.progress = 100;
    job.imageUrl = QString::fromStdString(url);
    return job;
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::shared_ptr<testing::StandinDeviceApi> api;
  ManualTimerService timers;
  std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery;
  StencilPhotoAiGalleryNotifier::PersistHook persist;
  StencilPhotoAiGalleryNotifier::RemovedHook removed;
  std::vector<StencilPhotoAiItem> persisted;
  std::vector<QString> removedIds;
};

TEST_F(StencilPhotoAiGalleryTest, AGuidesPhotoGetsTheAiLineAndIsKeptOnlyOnceComposed) {
  const QByteArray photo = photoJpeg();
  orv::testing::waitTask(gallery->submitGuides(photo));
  ASSERT_EQ(gallery->state().size(), 1u);
  EXPECT_EQ(first().id, QStringLiteral("photo_%1").arg(kStart));
  EXPECT_EQ(first().kind, StencilPhotoAiKind::guides);
  EXPECT_EQ(gallery->processingCount(), 1);
  EXPECT_TRUE(persisted.empty()) << "a guides photo is not kept before it has its lines";

  const auto posted = backend.requestsTo("POST", "/canvas/v1/jobs");
  ASSERT_EQ(posted.size(), 1u);
  const Json payload = Json::parse(posted[0].body)["payload"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"prompt", "mode", "reference_image_base64", "image_model",
                                            "image_size", "image_quality", "image_n"}));
  EXPECT_EQ(payload["mode"], "stencil_alignment");
  EXPECT_EQ(payload["image_quality"], "low");
  const QImage square = QImage::fromData(QByteArray::fromBase64(
      QByteArray::fromStdString(payload["reference_image_base64"].get<std::string>())));
  EXPECT_EQ(square.size(), QSize(1024, 1024)) << "the photo goes up letterboxed in the AI's square";

  runJob();
  EXPECT_EQ(first().status, AiJobStatus::succeeded);
  EXPECT_EQ(first().progress, 100);
  EXPECT_FALSE(first().aiImageUrl) << "a guides result is composed into the photo";
  const QImage composed = QImage::fromData(first().originalBytes);
  ASSERT_EQ(composed.size(), QSize(400, 300));
  const QColor middle = composed.pixelColor(200, 150);
  EXPECT_GT(middle.green() - middle.red(), 60) << "the green line is laid on the photo";
  const QColor aside = composed.pixelColor(60, 150);
  EXPECT_NEAR(aside.red(), 150, 6) << "the rest stays as taken";
  ASSERT_EQ(persisted.size(), 1u);
  EXPECT_EQ(persisted[0].originalBytes, first().originalBytes);
}

TEST_F(StencilPhotoAiGalleryTest, AResultIsComposedOnceAndNeverForARemovedItem) {
  orv::testing::waitTask(gallery->submitGuides(photoJpeg()));
  const QString id = first().id;
  const std::string url = backend.filesBaseUrl() + "/ai/job-1/0.png";
  gallery->_onJobUpdate(id, succeeded(url));
  gallery->_onJobUpdate(id, succeeded(url));
  EXPECT_EQ(first().status, AiJobStatus::running) << "composing still counts as processing";
  ASSERT_TRUE(waitUntil([&] { return !first().processing(); }));
  EXPECT_EQ(backend.fileRequests().size(), 1u) << "two success updates, one composition";
  EXPECT_EQ(persisted.size(), 1u);

  timers.advance(1);
  orv::testing::waitTask(gallery->submitGuides(photoJpeg()));
  const QString gone = first().id;
  gallery->removeItem(gone);
  gallery->_onJobUpdate(gone, succeeded(url));
  QCoreApplication::processEvents();
  EXPECT_EQ(gallery->state().size(), 1u);
  EXPECT_EQ(backend.fileRequests().size(), 1u) << "a removed item is never composed";
  EXPECT_EQ(removedIds.size(), 1u);
}

TEST_F(StencilPhotoAiGalleryTest, AResultWithoutGuideLinesFailsWithItsText) {
  // A plain picture job: a coloured square with a disc, no green line.
  orv::testing::waitTask(api->post(QStringLiteral("/jobs"), Json::parse(R"({"payload":{"prompt":"rosa"}})")));
  orv::testing::waitTask(gallery->submitGuides(photoJpeg()));
  gallery->_onJobUpdate(first().id, succeeded(backend.filesBaseUrl() + "/ai/job-1/0.png"));
  ASSERT_TRUE(waitUntil([&] { return !first().processing(); }));
  EXPECT_EQ(first().status, AiJobStatus::failed);
  EXPECT_EQ(first().error, S::current()->t(QStringLiteral("design.stencil_photo_guides_not_found")));
  EXPECT_TRUE(persisted.empty());

  // A job update for a plain item takes the job's fields; progress 40 keeps it processing.
  timers.advance(1);
  const QString photoId = gallery->addFinalPhoto(photoJpeg(), false, 0);
  AiJobState running;
  running.jobId = QStringLiteral("job-9");
  running.status = AiJobStatus::running;
  running.progress = 40;
  gallery->_onJobUpdate(photoId, running);
  EXPECT_EQ(first().status, AiJobStatus::running);
  EXPECT_EQ(first().progress, 40);
  EXPECT_EQ(gallery->processingCount(), 1);
}

TEST_F(StencilPhotoAiGalleryTest, ListOperationsPublishNewListsAndCallTheHooksTheyName) {
  const QByteArray a = photoJpeg(40, 30), b = photoJpeg(30, 40);
  gallery->addScanShots({});
  EXPECT_TRUE(gallery->state().empty());
  EXPECT_TRUE(persisted.empty()) << "an empty scan adds nothing and keeps nothing";

  const QString adjusting = gallery->addFinalPhoto(a, true, 0.4);
  EXPECT_TRUE(persisted.empty()) << "a photo still being adjusted is kept when that ends";
  EXPECT_EQ(gallery->processingCount(), 1);
  gallery->applyProcessedBytes(adjusting, {});
  EXPECT_FALSE(first().localProcessing);
  EXPECT_EQ(first().originalBytes, a) << "empty bytes keep the photo";
  ASSERT_EQ(persisted.size(), 1u);
  EXPECT_EQ(persisted[0].bokeh, 0.4);

  timers.advance(1);
  gallery->addScanShots({a, b});
  EXPECT_TRUE(first().id.startsWith(QStringLiteral("scan_")));
  EXPECT_EQ(first().originalBytes, a);
  EXPECT_EQ(first().shots.size(), 2u);
  EXPECT_EQ(persisted.size(), 2u);

  timers.advance(1);
  const QString clip = gallery->addVideoClip(QStringLiteral("/tmp/none.mp4"));
  EXPECT_TRUE(clip.startsWith(QStringLiteral("video_")));
  EXPECT_TRUE(first().originalBytes.isEmpty());
  gallery->setVideoThumb(clip, {});
  EXPECT_FALSE(first().thumbBytes);
  gallery->setVideoThumb(clip, b);
  EXPECT_EQ(first().thumbBytes, b);
  EXPECT_EQ(persisted.size(), 2u) << "clips are not kept in the project";
  EXPECT_EQ(gallery->state().size(), 3u);

  const std::vector<StencilPhotoAiItem> before = gallery->state();
  gallery->removeItem(QStringLiteral("photo_unknown"));
  EXPECT_EQ(gallery->state().size(), before.size());
  EXPECT_EQ(removedIds, std::vector<QString>{QStringLiteral("photo_unknown")});

  // Another editor's hooks are never removed by an older one.
  const auto otherPersist = std::make_shared<std::function<void(const StencilPhotoAiItem&)>>();
  const auto otherRemoved = std::make_shared<std::function<void(const QString&)>>();
  gallery->uninstallPersistenceHooks(otherPersist, otherRemoved);
  EXPECT_EQ(gallery->persistHook(), persist);
  EXPECT_EQ(gallery->removedHook(), removed);
  gallery->uninstallPersistenceHooks(persist, removed);
  EXPECT_FALSE(gallery->persistHook());
  gallery->clearLocalProcessing(adjusting);
  EXPECT_EQ(persisted.size(), 2u) << "without hooks nothing is kept";

  StencilPhotoAiItem restored;
  restored.id = adjusting;
  StencilPhotoAiItem fresh;
  fresh.id = QStringLiteral("photo_1");
  gallery->restorePersisted({restored, fresh});
  ASSERT_EQ(gallery->state().size(), 4u) << "only ids the gallery does not hold come back";
  EXPECT_EQ(gallery->state().back().id, QStringLiteral("photo_1"));
}

TEST_F(StencilPhotoAiGalleryTest, NoLinkedClientAttachesNothing) {
  for (const std::optional<QString>& client :
       {std::optional<QString>(), std::optional<QString>(QStringLiteral("   ")),
        std::optional<QString>(QStringLiteral("c-1"))}) {
    gallery->linkedClientId = [client] { return client; };
    EXPECT_FALSE(orv::testing::waitTask(gallery->_attachFinalPhotoToLinkedBooking()));
  }
  EXPECT_TRUE(backend.requests().empty());
}

TEST(StencilPhotoAiKinds, NamesAndLayouts) {
  const std::vector<std::pair<StencilPhotoAiKind, StencilPhotoGalleryLayout>> rows{
      {StencilPhotoAiKind::guides, StencilPhotoGalleryLayout::filmstrip},
      {StencilPhotoAiKind::tattooMockup, StencilPhotoGalleryLayout::grid},
      {StencilPhotoAiKind::finalPhoto, StencilPhotoGalleryLayout::grid},
      {StencilPhotoAiKind::scanShot, StencilPhotoGalleryLayout::grid},
      {StencilPhotoAiKind::videoClip, StencilPhotoGalleryLayout::row}};
  for (const auto& [kind, layout] : rows) {
    EXPECT_EQ(galleryLayout(kind), layout);
    EXPECT_EQ(stencilPhotoAiKindFromName(stencilPhotoAiKindName(kind)), kind);
  }
  EXPECT_EQ(stencilPhotoAiKindFromName(QStringLiteral("selfie")), StencilPhotoAiKind::guides);
}

}  // namespace stencil_gallery_test
}  // namespace orv::ui
