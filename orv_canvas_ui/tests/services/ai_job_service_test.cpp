#include "orv_canvas_ui/src/services/ai_job_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kSec = 1'000'000;
constexpr std::int64_t kStart = 1'800'000'000LL * kSec;

template <typename Done>
bool pumpUntil(Done done) {
  QDeadlineTimer deadline(30000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return done();
}

AiJobState jobWith(const char* id) {
  AiJobState state;
  state.jobId = QString::fromLatin1(id);
  state.label = QStringLiteral("Rosa");
  return state;
}

TEST(AiJobMerge, ReplyFieldsMergeIntoTheState) {
  struct Row {
    const char* reply;
    QStringList urls;
    std::optional<QString> main;
  };
  const std::vector<Row> rows{
      {R"({"status":"succeeded","image_url":"A","image_urls":["B","A"]})", {"B", "A"}, "B"},
      {R"({"status":"succeeded","image_url":"A","image_urls":["B"]})", {"A", "B"}, "A"},
      {R"({"status":"running","image_urls":[null,"",7]})", {"7"}, "7"},
      {R"({"status":"running","image_url":""})", {}, ""},
  };
  for (const Row& row : rows) {
    const AiJobState merged = AiJobService::_fondi(jobWith("m"), Json::parse(row.reply));
    EXPECT_EQ(merged.imageUrls, row.urls) << row.reply;
    EXPECT_EQ(merged.imageUrl, row.main) << row.reply;
  }
  AiJobState old = jobWith("m");
  old.error = QStringLiteral("earlier");
  old.progress = 40;
  old.imageUrl = QStringLiteral("kept");
  const AiJobState failed = AiJobService::_fondi(old, Json::parse(R"({"status":"failed"})"));
  EXPECT_EQ(failed.status, AiJobStatus::failed);
  EXPECT_EQ(failed.error, QStringLiteral("earlier")) << "the classifier's code is not written into the state";
  EXPECT_EQ(failed.progress, 40);
  EXPECT_EQ(failed.imageUrl, QStringLiteral("kept"));
  EXPECT_EQ(AiJobService::_fondi(old, Json::parse(R"({"status":"weird","progress":55.9})")).progress, 55);
  EXPECT_EQ(AiJobService::_fondi(old, Json::object()).status, AiJobStatus::queued);
  EXPECT_THROW(AiJobService::_fondi(old, Json::parse(R"({"progress":"half"})")), std::exception);
  const AiJobState turn = AiJobService::_fondi(
      old, Json::parse(
               R"({"status":"running","result":{"refs":[{"id":""},{"name":"x"},{"id":"r1","thumb_url":"t"}],
                         "session_id":"s1","turn":2}})"));
  ASSERT_EQ(turn.refs.size(), 1u);
  EXPECT_EQ(turn.refs[0].thumb, QStringLiteral("t"));
  EXPECT_EQ(turn.refs[0].role, QStringLiteral("free"));
  EXPECT_EQ(turn.sessionId, QStringLiteral("s1"));
  EXPECT_EQ(turn.turn, 2);
}

TEST(AiJobMerge, FinalStateOfAnOutcome) {
  AiJobState state = jobWith("c");
  state.progress = 30;
  state.error = QStringLiteral("old");
  const AiJobState suspended = AiJobService::_conStato(state, StatoManiglia::sospeso);
  EXPECT_EQ(suspended.status, AiJobStatus::sospeso);
  EXPECT_EQ(suspended.error, QStringLiteral("sospeso"));
  EXPECT_EQ(suspended.progress, 30);
  const AiJobState lost = AiJobService::_conStato(state, StatoManiglia::perso);
  EXPECT_EQ(lost.error, QStringLiteral("job_not_found"));
  EXPECT_EQ(lost.progress, 100);
  EXPECT_EQ(AiJobService::_conStato(state, StatoManiglia::fallito).error, QStringLiteral("old"));
  EXPECT_EQ(AiJobService::_conStato(state, StatoManiglia::nonAutorizzato, QStringLiteral("forbidden")).error,
            QStringLiteral("forbidden"));
}

TEST(AiJobBackoffTable, WaitsGrowWithPolledTime) {
  struct Row {
    double seconds;
    int image, mesh;
  };
  for (const Row& row : {Row{0, 2, 3}, Row{59.9, 2, 3}, Row{60, 4, 6}, Row{299.9, 4, 6}, Row{300, 8, 20}}) {
    const auto at = static_cast<std::int64_t>(row.seconds * kSec);
    EXPECT_EQ(AiJobBackoff::attesa(TipoLavoro::jobImmagine, at), row.image * kSec) << row.seconds;
    EXPECT_EQ(AiJobBackoff::attesa(TipoLavoro::meshTesto, at), row.mesh * kSec) << row.seconds;
    EXPECT_EQ(AiJobBackoff::attesa(TipoLavoro::meshImmagine, at), row.mesh * kSec) << row.seconds;
  }
}

TEST(AiJobClassifiers, StatusesAndErrorCodes) {
  EXPECT_EQ(classificaStatoJob(QStringLiteral("failed"), QStringLiteral("null")).codice,
            QStringLiteral("job_failed"));
  EXPECT_EQ(classificaStatoJob(QStringLiteral("failed"), QStringLiteral("nsfw")).codice,
            QStringLiteral("nsfw"));
  EXPECT_EQ(classificaStatoJob(std::nullopt, std::nullopt).stato, StatoManiglia::inCorso);
  EXPECT_EQ(classificaStatoMeshy(QStringLiteral("canceled")).codice, QStringLiteral("meshy_canceled"));
  EXPECT_EQ(classificaStatoMeshy(QStringLiteral("SUCCEEDED")).stato, StatoManiglia::riuscito);
  struct Row {
    const char* code;
    LetturaErrore lettura;
  };
  for (const Row& row :
       {Row{"upstream_timeout", LetturaErrore::riprovabile}, Row{"task_not_found", LetturaErrore::perso},
        Row{"unauthorized_device", LetturaErrore::nonAutorizzato},
        Row{"payload_too_large", LetturaErrore::terminale}, Row{"whatever", LetturaErrore::riprovabile}}) {
    EXPECT_EQ(_dalCodice(QString::fromLatin1(row.code)).lettura, row.lettura) << row.code;
  }
  const auto diagnose = [](auto error) { return leggiErroreSondaggio(std::make_exception_ptr(error)); };
  EXPECT_EQ(diagnose(HttpFailure(HttpFailureKind::badResponse, "status 403", HttpReply{403, {}, {}})),
            (DiagnosiErrore{LetturaErrore::nonAutorizzato, QStringLiteral("unauthorized")}));
  EXPECT_EQ(diagnose(HttpFailure(HttpFailureKind::badResponse, "status 404", HttpReply{404, {}, {}})),
            (DiagnosiErrore{LetturaErrore::perso, QStringLiteral("job_not_found")}));
  EXPECT_EQ(diagnose(HttpFailure(HttpFailureKind::badResponse, "status 413",
                                 HttpReply{413, R"({"error":"payload_too_large"})", {}})),
            (DiagnosiErrore{LetturaErrore::terminale, QStringLiteral("payload_too_large")}));
  EXPECT_EQ(diagnose(HttpFailure(HttpFailureKind::connectionError, "connection error")).codice,
            QStringLiteral("http_0"));
  EXPECT_EQ(diagnose(std::runtime_error("x")).codice, QStringLiteral("runtime_error"));
}

class AiJobPollTest : public ::testing::Test {
 protected:
  AiJobPollTest() : api(std::make_shared<testing::StandinDeviceApi>(backend)), timers(kStart) {}
  ~AiJobPollTest() override { HttpSession::closeIdleConnections(); }

  AiJobService service() { return AiJobService(api, timers); }
  AiJobService::OnUpdate recorder(std::vector<AiJobState>& into) {
    return [&into](const AiJobState& state) { into.push_back(state); };
  }
  std::size_t pollsOf(const QString& id) const {
    return backend.requestsTo("GET", "/canvas/v1/jobs/" + id.toStdString()).size();
  }
  // Moves the clock by one wait and lets the poll it starts come back: the loop then waits
  // again or has ended.
  void step(std::int64_t micros, const std::vector<AiJobState>& reports) {
    timers.advance(micros);
    pumpUntil([&] { return timers.pendingCount() > 0 || isTerminalAiJobStatus(reports.back().status); });
  }
  AiJobResume resumed(const char* id, std::int64_t ageMicros) {
    return AiJobResume{QString::fromLatin1(id),
                       AiJobKind::image,
                       QStringLiteral("Rosa"),
                       std::nullopt,
                       std::nullopt,
                       kStart - ageMicros,
                       ImageGenTier::finalDrawing};
  }
  void queue(const char* id, int status, const char* body, int times = 1) {
    for (int i = 0; i < times; ++i)
      backend.queueReply("GET", std::string("/canvas/v1/jobs/") + id, standin::CannedReply{status, body});
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::shared_ptr<testing::StandinDeviceApi> api;
  ManualTimerService timers;
};

TEST_F(AiJobPollTest, ASubmittedJobIsPolledToItsPicturesAndReleased) {
  std::vector<AiJobState> reports;
  Json payload = Json::parse(R"({"prompt":"rosa","image_quality":"LOW","image_size":"64x32","image_n":4})");
  const AiJobState first = orv::testing::waitTask(
      service().submitBackground(QStringLiteral("Rosa"), recorder(reports), payload, AiJobSubmitOptions{}));
  EXPECT_EQ(first.status, AiJobStatus::queued);
  EXPECT_EQ(first.tier, ImageGenTier::draft) << "\"LOW\" in capitals is a draft";
  EXPECT_EQ(first.startedAt, kStart);
  EXPECT_TRUE(AiJobService::maniglieInCorso().contiene(first.jobId));
  const auto posted = backend.requestsTo("POST", "/canvas/v1/jobs");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(Json::parse(posted[0].body)["type"], "image_generate");
  EXPECT_EQ(Json::parse(posted[0].body)["payload"], payload);
  for (int i = 0; i < 3 && !isTerminalAiJobStatus(reports.back().status); ++i) step(2 * kSec, reports);
  ASSERT_TRUE(pumpUntil([&] { return reports.back().status == AiJobStatus::succeeded; }));
  EXPECT_EQ(pollsOf(first.jobId), 3u);
  const AiJobState& done = reports.back();
  ASSERT_EQ(done.imageUrls.size(), 4);
  EXPECT_TRUE(done.imageUrls[0].startsWith(QString::fromStdString(backend.filesBaseUrl())));
  EXPECT_EQ(done.imageUrl, done.imageUrls[0]);
  EXPECT_EQ(done.progress, 100);
  EXPECT_EQ(done.tier, ImageGenTier::draft) << "fields of the first state are kept";
  EXPECT_FALSE(AiJobService::maniglieInCorso().contiene(first.jobId));
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(AiJobPollTest, AnAcceptedJobWithoutIdFailsAndNothingIsPolled) {
  backend.queueReply("POST", "/canvas/v1/jobs", standin::CannedReply{200, R"({"ok":true})"});
  std::vector<AiJobState> reports;
  try {
    orv::testing::waitTask(
        service().submitBackground(QStringLiteral("Rosa"), recorder(reports), Json::object(), {}));
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "missing_job_id");
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(AiJobService::maniglieInCorso().ids().empty());
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(AiJobPollTest, AResumedJobTwoHoursOldIsPolledOnceThenSuspended) {
  queue("old-2h", 200, R"({"ok":true,"status":"running","progress":35})");
  std::vector<AiJobState> reports;
  const AiJobState first = service().resumeBackground(resumed("old-2h", 2 * 3600 * kSec), recorder(reports));
  EXPECT_EQ(first.status, AiJobStatus::queued);
  ASSERT_EQ(reports.size(), 1u);
  timers.advance(8 * kSec - 1);
  EXPECT_EQ(pollsOf("old-2h"), 0u) << "the first wait of a job polled for 2 h is 8 s";
  timers.advance(1);
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 3; }));
  EXPECT_EQ(pollsOf("old-2h"), 1u);
  EXPECT_EQ(reports[1].progress, 35);
  EXPECT_EQ(reports[2].status, AiJobStatus::sospeso);
  EXPECT_EQ(reports[2].error, QStringLiteral("sospeso"));
  EXPECT_EQ(reports[2].progress, 35);
  EXPECT_FALSE(AiJobService::maniglieInCorso().contiene(QStringLiteral("old-2h")));
}

TEST_F(AiJobPollTest, AResumedJobADayOldIsLostWithoutARequest) {
  std::vector<AiJobState> reports;
  service().resumeBackground(resumed("old-25h", 25 * 3600 * kSec), recorder(reports));
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 2; }));
  EXPECT_EQ(reports[1].status, AiJobStatus::perso);
  EXPECT_EQ(reports[1].error, QStringLiteral("job_not_found"));
  EXPECT_EQ(pollsOf("old-25h"), 0u);
}

TEST_F(AiJobPollTest, PollFailuresEndOrRetryByTheirDiagnosis) {
  struct Row {
    const char* id;
    int status;
    const char* body;
    int times;
    AiJobStatus end;
    const char* error;
    int progress;
  };
  const std::vector<Row> rows{
      {"tr-10", 500, "", 10, AiJobStatus::sospeso, "http_500", 0},
      {"tr-9", 500, "", 9, AiJobStatus::succeeded, nullptr, 0},
      {"lost", 404, "{}", 1, AiJobStatus::perso, "job_not_found", 100},
      {"big", 413, R"({"ok":false,"error":"payload_too_large"})", 1, AiJobStatus::failed, "payload_too_large",
       100},
      {"no", 401, "", 1, AiJobStatus::nonAutorizzato, "unauthorized", 100},
  };
  for (const Row& row : rows) {
    queue(row.id, row.status, row.body, row.times);
    if (row.end == AiJobStatus::succeeded)
      queue(row.id, 200, R"({"ok":true,"status":"succeeded","image_url":"u"})");
    std::vector<AiJobState> reports;
    service().resumeBackground(resumed(row.id, 0), recorder(reports));
    for (int i = 0; i < 12 && !isTerminalAiJobStatus(reports.back().status); ++i) step(2 * kSec, reports);
    ASSERT_TRUE(pumpUntil([&] { return isTerminalAiJobStatus(reports.back().status); })) << row.id;
    EXPECT_EQ(reports.back().status, row.end) << row.id;
    EXPECT_EQ(reports.back().error, row.error ? std::optional(QString::fromLatin1(row.error)) : std::nullopt)
        << row.id;
    EXPECT_EQ(reports.back().progress, row.progress) << row.id;
    EXPECT_EQ(reports.size(), 2u) << row.id << ": transient failures are not reported";
    EXPECT_EQ(pollsOf(row.id), std::size_t(row.times + (row.end == AiJobStatus::succeeded ? 1 : 0)))
        << row.id;
  }
}

TEST_F(AiJobPollTest, AResumeOfAPolledIdTakesOverItsReportsWithoutASecondLoop) {
  queue("shared", 200, R"({"ok":true,"status":"running","progress":60})");
  queue("shared", 200, R"({"ok":true,"status":"succeeded","image_url":"done"})");
  std::vector<AiJobState> first, second;
  service().resumeBackground(resumed("shared", 0), recorder(first));
  step(2 * kSec, first);
  ASSERT_EQ(first.size(), 2u);
  const AiJobState latest = service().resumeBackground(resumed("shared", 0), recorder(second));
  EXPECT_EQ(latest.status, AiJobStatus::running) << "the latest state, not a new queued one";
  EXPECT_EQ(latest.progress, 60);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(timers.pendingCount(), 1) << "one loop only";
  timers.advance(2 * kSec);
  ASSERT_TRUE(pumpUntil([&] { return second.size() == 2; }));
  EXPECT_EQ(second.back().status, AiJobStatus::succeeded);
  EXPECT_EQ(first.size(), 2u) << "the old subscriber hears no more";
  EXPECT_EQ(pollsOf("shared"), 2u);
}

}  // namespace
}  // namespace orv::ui
