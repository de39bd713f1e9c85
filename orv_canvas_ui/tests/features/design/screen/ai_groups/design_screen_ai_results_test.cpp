#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;
using testing::waitUntil;

// The signed-in back end: its session carries the credential and knows its own host.
class SignedInApi final : public testing::LocalCanvasApi {
 public:
  explicit SignedInApi(const QString& base) : LocalCanvasApi(base) {
    session_.setBaseUrl(base);
    session_.setHeader("Authorization", "Bearer studio-secret");
  }
};

class AiResultsTest : public testing::AiEditorTest {
 protected:
  AiResultsTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<SignedInApi>(QString::fromStdString(backend.baseUrl()) +
                                               QStringLiteral("/canvas/v1"));
        }) {}

  std::unique_ptr<DesignScreenState> editor() { return draftEditor(services(), kDraft); }
  void save(DesignScreenState& s) { saveNow(s); }
  std::unique_ptr<DesignScreenState> reopened() { return reopenedDraft(services(), kDraft); }
  static Json aiResultsSaved(DesignScreenState& s) {
    const Json project =
        Json::parse(DesignScreenSessionPersistence(s)._encodeProjectJson(nullptr).json.toStdString());
    return project.value("aiResults", Json::array());
  }

  // A result picture served by a host that is not the back end's.
  QString served(const char* path,
                 const QByteArray& bytes = testing::pngOf(testing::filled(1024, 512, Qt::red))) {
    images.setReply("GET", path, standin::CannedReply{200, bytes.toStdString()});
    return QString::fromStdString(images.baseUrl()) + QString::fromLatin1(path);
  }
  static AiJobState succeeded(const char* id, QStringList urls) {
    AiJobState job;
    job.jobId = QString::fromLatin1(id);
    job.label = QStringLiteral("Rosa");
    job.status = AiJobStatus::succeeded;
    job.progress = 100;
    job.imageUrl = urls.value(0);
    job.imageUrls = urls;
    job.startedAt = kNowUs - 30'000'000;
    return job;
  }
  fs::path folder() const { return drafts.draftDirectory(kDraft); }
  bool inFolder(const char* ref) const { return fs::exists(folder() / ref); }
  void useSingleFile() { ASSERT_TRUE(tenant.setBool(QStringLiteral("zr_bundle_v2_enabled"), false).ok()); }
  // A finished job as the job code reports it: listed, then kept with the project.
  void finish(DesignScreenState& s, const AiJobState& job) {
    DesignScreenAiJobs(s)._upsertAiJob(job);
    waitTask(DesignScreenSessionPersistence(s)._persistAiResultForJob(job));
  }

  static inline const QString kDraft = QStringLiteral("1765000000000000");
  static constexpr std::int64_t kNowUs = 1'766'000'000'000'000;
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
};

TEST_F(AiResultsTest, AFinishedResultIsRecordedAtOnceThenStoredWithItsThumbnailOncePerUrl) {
  auto s = editor();
  const QString url = served("/r/1.png");
  AiJobState job = succeeded("job 1", {url});
  job.sessionId = QStringLiteral("sess");
  job.responseId = QStringLiteral("resp");
  job.refs = {
      AiComposeRef{QStringLiteral("ref1"), QStringLiteral("subject"), QStringLiteral("Rose"), std::nullopt}};
  s->_aiJobTags[job.jobId] = QStringLiteral("componi:sess");
  AiJobsRecord::of(*s)->_aiComposeSubmissions[job.jobId] =
      AiComposeInvio{QStringLiteral("a rose"), QStringLiteral("componi"), ImageGenTier::finalDrawing};
  DesignScreenAiJobs(*s)._upsertAiJob(job);

  QCoro::Task<> persisting = DesignScreenSessionPersistence(*s)._persistAiResultForJob(job);
  ASSERT_TRUE(s->_aiResultRecords.find(url)) << "a save made during the download already lists it";
  EXPECT_FALSE(s->_aiResultRecords.find(url)->thumbFile);
  waitTask(std::move(persisting));
  waitTask(DesignScreenSessionPersistence(*s)._persistAiResultForJob(job));
  EXPECT_EQ(images.requestsTo("GET", "/r/1.png").size(), 1u) << "a second report of the URL is ignored";
  EXPECT_FALSE(images.requestsTo("GET", "/r/1.png")[0].hasHeader("authorization"))
      << "the credential never goes to another host";

  EXPECT_TRUE(inFolder("ai/job_1.png"));
  ASSERT_TRUE(inFolder("ai/job_1.thumb.png"));
  QImage thumb(QString::fromStdString((folder() / "ai/job_1.thumb.png").string()));
  EXPECT_EQ(thumb.size(), QSize(320, 160));
  EXPECT_EQ(AiJobsRecord::of(*s)->_aiPreviews.at(url),
            _localBlobFileUrl(folder(), QStringLiteral("ai/job_1.thumb.png")));
  EXPECT_TRUE(AiJobsRecord::of(*s)->_aiPreviews.at(url).startsWith(QStringLiteral("file://")));

  const Json saved = aiResultsSaved(*s);
  ASSERT_EQ(saved.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : saved[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "jobId", "tag", "kind", "label", "createdAt", "file",
                                            "prompt", "mode", "tier", "sessionId", "refs", "responseId",
                                            "resultUrl", "thumbFile", "remoteUrl"}));
  EXPECT_EQ(saved[0]["tag"], "componi:sess");
  EXPECT_EQ(saved[0]["createdAt"], kNowUs / 1000);
  EXPECT_EQ(saved[0]["file"], "ai/job_1.png");
  EXPECT_EQ(saved[0]["prompt"], "a rose");
  EXPECT_EQ(saved[0]["tier"], "finalDrawing") << "the request's tier";
  EXPECT_EQ(saved[0]["remoteUrl"], url.toStdString());

  // The project reopens with the result shown from its local copies, its tag and its origin.
  save(*s);
  auto again = reopened();
  const QString local = _localBlobFileUrl(folder(), QStringLiteral("ai/job_1.png"));
  ASSERT_EQ(AiJobsRecord::of(*again)->_aiJobs.size(), 1u);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiJobs[0].jobId, QStringLiteral("job 1"));
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiJobs[0].status, AiJobStatus::succeeded);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiJobs[0].imageUrl, local);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiJobs[0].startedAt, kNowUs / 1000 * 1000);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiPreviews.at(local),
            _localBlobFileUrl(folder(), QStringLiteral("ai/job_1.thumb.png")));
  EXPECT_EQ(again->_aiJobTags.at(QStringLiteral("job 1")), QStringLiteral("componi:sess"));
  const std::optional<AiOrigineRisultato> origin = DesignScreenComponi(*again)._origineAi(local);
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin->prompt, QStringLiteral("a rose"));
  EXPECT_EQ(origin->tier, ImageGenTier::finalDrawing);
  EXPECT_EQ(origin->imageUrl, url);
  EXPECT_EQ(aiResultsSaved(*again).size(), 1u);
}

TEST_F(AiResultsTest, ASaveThatRunsAfterTheEditorIsGoneStillKeepsTheResultsItShowed) {
  auto s = editor();
  finish(*s, succeeded("k", {served("/k.png")}));
  ASSERT_EQ(aiResultsSaved(*s).size(), 1u);
  s->_killAlive();
  EXPECT_EQ(aiResultsSaved(*s).size(), 1u);
}

TEST_F(AiResultsTest, InSingleFileModeOnlyTheThumbnailIsWrittenAndTheFullImageStaysRemote) {
  useSingleFile();
  auto s = editor();
  const QString url = served("/r/2.png");
  finish(*s, succeeded("j2", {url}));
  EXPECT_TRUE(inFolder("ai/j2.thumb.png"));
  EXPECT_FALSE(inFolder("ai/j2.png"));
  save(*s);

  auto again = reopened();
  ASSERT_EQ(AiJobsRecord::of(*again)->_aiJobs.size(), 1u);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiJobs[0].imageUrl, url);
  EXPECT_EQ(AiJobsRecord::of(*again)->_aiPreviews.at(url),
            _localBlobFileUrl(folder(), QStringLiteral("ai/j2.thumb.png")));
  const auto bridge = container->read(designScreenBridgeProvider);
  ASSERT_EQ(bridge->projectReadyItems.size(), 1u) << "the restore publishes";
  EXPECT_EQ(bridge->projectReadyItems[0].thumbnailUrl, AiJobsRecord::of(*again)->_aiPreviews.at(url));
}

TEST_F(AiResultsTest, AResultThatCannotBeFetchedOrStoredIsForgotten) {
  images.setReply("GET", "/gone.png", standin::CannedReply{404, "{}"});
  images.setReply("GET", "/empty.png", standin::CannedReply{200, ""});
  const QString base = QString::fromStdString(images.baseUrl());
  auto s = editor();
  for (const char* path : {"/gone.png", "/empty.png"}) {
    const QString url = base + QString::fromLatin1(path);
    finish(*s, succeeded("bad", {url}));
    EXPECT_FALSE(s->_aiResultRecords.find(url)) << path;
  }
  EXPECT_FALSE(inFolder("ai/bad.png"));
  EXPECT_EQ(AiJobsRecord::of(*s)->_aiJobs.size(), 1u) << "the job stays in the strip with its remote URL";

  // Nothing is kept of a local address, a stencil job, or without a project folder.
  finish(*s, succeeded("local", {QStringLiteral("file:///tmp/x.png")}));
  AiJobState stencil = succeeded("st", {served("/st.png")});
  stencil.kind = AiJobKind::stencil;
  finish(*s, stencil);
  auto unsaved = editor();
  unsaved->_draftId.reset();
  finish(*unsaved, succeeded("nofolder", {served("/n.png")}));
  EXPECT_TRUE(s->_aiResultRecords.empty());
  EXPECT_TRUE(unsaved->_aiResultRecords.empty());
  EXPECT_TRUE(images.requestsTo("GET", "/st.png").empty());
}

TEST_F(AiResultsTest, AJobWithFourImagesAddsThreeSistersEachKeptAsItsOwnResult) {
  auto s = editor();
  const QStringList urls{served("/m/1.png"), served("/m/2.png"), served("/m/3.png"), served("/m/4.png")};
  const AiJobState job = succeeded("multi", urls);
  s->_aiJobTags[job.jobId] = QStringLiteral("genera:fineline");
  finish(*s, job);
  DesignScreenAiThumbs(*s)._aggiungiSorelleRisultato(job);
  ASSERT_EQ(AiJobsRecord::of(*s)->_aiJobs.size(), 4u);
  for (int n = 2; n <= 4; ++n) {
    const QString id = QStringLiteral("multi#%1").arg(n);
    EXPECT_EQ(AiJobsRecord::of(*s)->_aiJobs[std::size_t(n - 1)].jobId, id);
    EXPECT_EQ(s->_aiJobTags.at(id), QStringLiteral("genera:fineline"));
    EXPECT_TRUE(DesignScreenComponi(*s)._origineAi(urls[n - 1])) << n;
  }
  // Each sister's result is stored to its end: its record names its thumbnail.
  ASSERT_TRUE(waitUntil([&] {
    return std::all_of(urls.begin(), urls.end(), [&](const QString& url) {
      const AiResultRecord* record = s->_aiResultRecords.find(url);
      return record && record->thumbFile;
    });
  }));
  EXPECT_TRUE(inFolder("ai/multi_4.thumb.png"));
  EXPECT_EQ(aiResultsSaved(*s).size(), 4u);

  // Twice changes nothing; a personal job's images never become sisters.
  DesignScreenAiThumbs(*s)._aggiungiSorelleRisultato(job);
  EXPECT_EQ(AiJobsRecord::of(*s)->_aiJobs.size(), 4u);
  AiJobState personal = succeeded("pers", {served("/p/1.png"), served("/p/2.png")});
  s->_aiJobTags[personal.jobId] = QStringLiteral("personal:variante");
  DesignScreenAiThumbs(*s)._aggiungiSorelleRisultato(personal);
  EXPECT_EQ(AiJobsRecord::of(*s)->_aiJobs.size(), 4u);
}

TEST_F(AiResultsTest, SavedResultsComeBackAsPersonalItemsOrJobsAndOneWithNothingToShowIsKept) {
  auto first = editor();
  AiResultRecord mine;
  mine.id = QStringLiteral("p 1");
  mine.tag = QStringLiteral("personal:stencil");
  mine.label = QStringLiteral("Mine");
  mine.file = QStringLiteral("ai/p_1.png");
  mine.remoteUrl = QStringLiteral("https://results.example/p1.png");
  first->_aiResultRecords.put(*mine.remoteUrl, mine);
  AiJobsRecord::of(*first)->_personalReadyItems = {
      {QStringLiteral("stencil_p_1"), QStringLiteral("Mine"), *mine.remoteUrl}};
  AiResultRecord blind;
  blind.id = QStringLiteral("blind");
  blind.file = QStringLiteral("ai/blind.png");
  first->_aiResultRecords.put(blind.file, blind);
  first->_aiRecordsNotShown.add(blind.file);
  AiResultRecord outside = blind;
  outside.id = QStringLiteral("outside");
  outside.file = QStringLiteral("../outside.png");
  first->_aiResultRecords.put(QStringLiteral("x"), outside);
  first->_aiRecordsNotShown.add(QStringLiteral("x"));
  DesignScreenDrafts(*first).scheduleDraftAutoSave();
  save(*first);

  auto again = reopened();
  ASSERT_EQ(AiJobsRecord::of(*again)->_personalReadyItems.size(), 1u);
  EXPECT_EQ(AiJobsRecord::of(*again)->_personalReadyItems[0],
            (PersonalReadyItem{QStringLiteral("stencil_p_1"), QStringLiteral("Mine"), *mine.remoteUrl}));
  EXPECT_TRUE(AiJobsRecord::of(*again)->_aiJobs.empty()) << "a personal result is no job";
  const Json saved = aiResultsSaved(*again);
  std::vector<std::string> ids;
  for (const Json& r : saved) ids.push_back(r["id"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"p 1", "blind"}))
      << "the one with nothing to show is saved again; a file outside the blob folders is not read back";
}

TEST_F(AiResultsTest, DismissingAResultKeptUnderItsLocalAndRemoteUrlForgetsBothAndItsThumbnail) {
  auto first = editor();
  const QString url = served("/d.png");
  finish(*first, succeeded("d", {url}));
  ASSERT_TRUE(inFolder("ai/d.thumb.png"));
  // A second result that stays.
  finish(*first, succeeded("e", {served("/e.png")}));
  save(*first);

  auto again = reopened();
  const QString local = _localBlobFileUrl(folder(), QStringLiteral("ai/d.png"));
  ASSERT_TRUE(again->_aiResultRecords.find(local));
  // The first editor's session is forgotten, as a new mount does; the reopened one binds its own commands.
  const auto bridge = container->read(designScreenBridgeProvider);
  bridge->dimenticaSessione();
  DesignScreenBridgeSelectionSync(*again)._syncUnifiedSelectionBridge();
  ASSERT_TRUE(bridge->dismissAiJob);
  bridge->dismissAiJob(QStringLiteral("d"));
  EXPECT_FALSE(again->_aiResultRecords.find(local));
  EXPECT_FALSE(AiJobsRecord::of(*again)->_aiPreviews.count(local));
  EXPECT_FALSE(inFolder("ai/d.thumb.png"));
  ASSERT_EQ(AiJobsRecord::of(*again)->_aiJobs.size(), 1u);
  EXPECT_EQ(bridge->projectReadyItems.size(), 1u);
  const Json saved = aiResultsSaved(*again);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["id"], "e");

  // A result kept under two keys, the remote and the local one: both go.
  auto s = editor();
  AiResultRecord twice;
  twice.id = QStringLiteral("t");
  twice.file = QStringLiteral("ai/t.png");
  s->_aiResultRecords.put(QStringLiteral("file:///p/ai/t.png"), twice);
  s->_aiResultRecords.put(QStringLiteral("https://r/t.png"), twice);
  s->_aiRecordsNotShown.add(QStringLiteral("file:///p/ai/t.png"));
  AiJobsRecord::of(*s)->_aiPreviews[QStringLiteral("file:///p/ai/t.png")] =
      QStringLiteral("file:///p/ai/t.thumb.png");
  DesignScreenAiThumbs(*s)._rimuoviRisultatoAiPersistito(QStringLiteral("https://r/t.png"));
  EXPECT_TRUE(s->_aiResultRecords.empty());
  EXPECT_TRUE(s->_aiRecordsNotShown.keys().empty());
  EXPECT_TRUE(AiJobsRecord::of(*s)->_aiPreviews.empty());
}

TEST_F(AiResultsTest, AResultWhoseSourceIsGoneSaysSoAndAnyOtherFailureIsAnErrorNotice) {
  const std::shared_ptr<const S> strings = S::current();
  S::makeCurrent(std::make_shared<S>(
      QStringLiteral("en"), Json{{"design", {{"ai_result_gone", "Gone"}}}, {"common", {{"error", "Error"}}}},
      std::vector<Json>{}));
  auto s = editor();
  PortaAvvisi host;
  auto* screen = new QWidget;
  host.setChild(screen);
  host.show();
  s->_screenWidget = screen;
  HttpReply gone;
  gone.statusCode = 410;
  DesignScreenAiThumbs(*s)._snackSorgenteAiPersa(HttpFailure(HttpFailureKind::badResponse, QString(), gone));
  EXPECT_EQ(host.testo(), QStringLiteral("Gone"));
  EXPECT_TRUE(host.errore());
  HttpReply broken;
  broken.statusCode = 500;
  DesignScreenAiThumbs(*s)._snackSorgenteAiPersa(
      HttpFailure(HttpFailureKind::badResponse, QString(), broken));
  EXPECT_NE(host.testo(), QStringLiteral("Gone"));
  EXPECT_TRUE(host.testo().startsWith(QStringLiteral("Error")));
  S::makeCurrent(strings);
}

}  // namespace
}  // namespace orv::ui
