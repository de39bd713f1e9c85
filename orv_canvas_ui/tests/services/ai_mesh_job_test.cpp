#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <vector>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/services/ai_mesh_generation_service.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_design_core/src/corpo/geometria_metro.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

constexpr std::int64_t kNowUs = 1'766'100'000'000'000;
constexpr std::int64_t kSecondUs = 1'000'000;

// Mesh runs against the stand-in on a hand-driven clock, with a documents folder of their own
// (or none) and the credits counted in memory preferences.
class AiMeshTest : public ::testing::Test {
 protected:
  AiMeshTest() { AiUsageTracker::instance().reset(tenant); }
  ~AiMeshTest() override {
    AiUsageTracker::instance().reset(tenant);
    HttpSession::closeIdleConnections();
  }

  AiMeshServices services(bool withDocuments = true) {
    AiMeshServices s;
    s.api = api;
    s.timers = &timers;
    s.prefs = [this] { return &tenant; };
    const fs::path folder = documents.path();
    if (withDocuments) s.documentsFolder = [folder] { return std::optional<fs::path>(folder); };
    return s;
  }
  // A service whose waits pass at once and are noted.
  std::unique_ptr<AiMeshGenerationService> service(bool withDocuments = true) {
    auto made = std::make_unique<AiMeshGenerationService>(services(withDocuments));
    made->_attesaVera = [this](std::int64_t micros) -> QCoro::Task<> {
      waits.push_back(micros);
      timers.advance(micros);
      co_return;
    };
    return made;
  }
  std::vector<std::string> posted(const char* path) const {
    std::vector<std::string> bodies;
    for (const auto& r : backend.requestsTo("POST", std::string("/canvas/v1") + path))
      bodies.push_back(r.body);
    return bodies;
  }
  static QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
  }
  int credits() { return AiUsageTracker::instance().getMeshyCredits(tenant); }
  static QString documentPath(const fs::path& folder, const char* name) {
    return QString::fromStdU16String(folder.generic_u16string()) + QStringLiteral("/orv_canvas_scan3d/") +
           QString::fromLatin1(name);
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::shared_ptr<testing::StandinDeviceApi> api = std::make_shared<testing::StandinDeviceApi>(backend);
  ManualTimerService timers{kNowUs};
  MemoryPreferences prefs;
  TenantPrefs tenant{prefs, [] { return std::optional<QString>("ns"); }};
  orv::testing::TempDir documents;
  std::vector<std::int64_t> waits;
};

TEST_F(AiMeshTest, PhotosBecomeAMeshOnDiskWithItsCreditsCountedAndFilesFetchedWithoutCredentials) {
  QList<QByteArray> photos;
  for (int i = 0; i < 5; ++i) photos.push_back(QByteArray("photo-") + QByteArray::number(i));
  std::vector<ManigliaLavoro> opened;
  std::vector<double> progress;
  auto s = service();
  const std::optional<QString> usdz = waitTask(s->generate(
      photos, [&](const ManigliaLavoro& h) { opened.push_back(h); }, [&](double p) { progress.push_back(p); },
      [] { return false; }));

  const Json sent = Json::parse(posted("/mesh/generate").at(0));
  ASSERT_EQ(sent["images"].size(), 4u) << "at most four photos go";
  EXPECT_EQ(sent["images"][3], QByteArray("photo-3").toBase64().toStdString());
  EXPECT_EQ(sent["texture"], true);
  EXPECT_EQ(sent["model"], "meshy-6");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].id, QStringLiteral("scan-1"));
  EXPECT_EQ(opened[0].tipo, TipoLavoro::meshImmagine);
  EXPECT_TRUE(opened[0].multi);
  EXPECT_EQ(progress, (std::vector<double>{0.4, 1.0}));
  EXPECT_EQ(waits, (std::vector<std::int64_t>{3 * kSecondUs, 3 * kSecondUs}));

  const fs::path folder = documents.path();
  ASSERT_EQ(usdz, documentPath(folder, "ai_mesh_scan-1.usdz"));
  EXPECT_EQ(s->glbPath(), documentPath(folder, "ai_mesh_scan-1.glb"));
  EXPECT_TRUE(read(*usdz).startsWith(QStringLiteral("PK")));
  EXPECT_TRUE(read(*s->glbPath()).startsWith(QStringLiteral("glTF")));
  EXPECT_EQ(s->errore(), AiMeshError::none);
  EXPECT_EQ(s->stato(), StatoManiglia::riuscito);
  EXPECT_EQ(credits(), 20);
  EXPECT_EQ(AiUsageTracker::instance().getCounts(tenant)[QStringLiteral("mesh_3d")], 1);
  ASSERT_EQ(backend.fileRequests().size(), 2u);
  for (const standin::RecordedRequest& r : backend.fileRequests())
    EXPECT_FALSE(r.hasHeader("authorization")) << r.path << " carries no back-end credential";
}

TEST_F(AiMeshTest, TheMannequinRunsItsPreviewThenItsRefineWithProgressThatNeverGoesBack) {
  std::vector<ManigliaLavoro> opened;
  std::vector<double> progress;
  auto s = service();
  const std::optional<QString> usdz =
      waitTask(s->generateHuman([&](const ManigliaLavoro& h) { opened.push_back(h); },
                                [&](double p) { progress.push_back(p); }, [] { return false; }));
  const std::vector<std::string> bodies = posted("/mesh/text");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(Json::parse(bodies[0]),
            Json::parse(R"({"prompt":"realistic human mannequin figure, neutral pose, clean topology",)"
                        R"("mode":"preview","model":"meshy-6","pose_mode":"a-pose"})"));
  EXPECT_EQ(Json::parse(bodies[1]),
            Json::parse(R"({"mode":"refine","preview_task_id":"preview-1","model":"meshy-6"})"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].fase, FaseLavoro::preview);
  EXPECT_EQ(opened[1].id, QStringLiteral("refine-2"));
  EXPECT_EQ(opened[1].fase, FaseLavoro::refine);
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_NEAR(progress[0], 0.18, 1e-9);
  EXPECT_NEAR(progress[1], 0.45, 1e-9);
  EXPECT_NEAR(progress[2], 0.67, 1e-9);
  EXPECT_NEAR(progress[3], 1.0, 1e-9);
  EXPECT_EQ(usdz, documentPath(documents.path(), "ai_mesh_refine-2.usdz"));
  EXPECT_EQ(credits(), 20) << "the most either phase reported: 10, then 20";
  EXPECT_EQ(AiUsageTracker::instance().getCounts(tenant)[QStringLiteral("mesh_text")], 1);
}

// What the editor does with a finished scan needs one limb: its tape must find sections
// along it, where the whole mannequin (its cuts cross several limbs) gives none.
TEST_F(AiMeshTest, APhotoScanBringsOneMeasurableLimbAndTheMannequinTheWholeBody) {
  const auto tapeSections = [](const QString& glb) {
    QFile file(glb);
    if (!file.open(QIODevice::ReadOnly)) return std::size_t(0);
    const MagliaGlbPtr mesh = leggiMagliaGlb(file.readAll());
    return geometriaMetro(*mesh->positions, *mesh->indices).sezioni.size();
  };
  auto scan = service();
  ASSERT_TRUE(waitTask(scan->generate({QByteArray("photo")}, {}, {}, [] { return false; })));
  ASSERT_TRUE(scan->glbPath());
  const MagliaGlbPtr limb = [&] {
    QFile file(*scan->glbPath());
    return file.open(QIODevice::ReadOnly) ? leggiMagliaGlb(file.readAll()) : nullptr;
  }();
  ASSERT_TRUE(limb);
  EXPECT_TRUE(limb->haTessitura() && limb->textureBytes) << "the scan carries its skin";
  EXPECT_EQ(tapeSections(*scan->glbPath()), 48u);

  auto human = service();
  ASSERT_TRUE(waitTask(human->generateHuman({}, {}, [] { return false; })));
  ASSERT_TRUE(human->glbPath());
  EXPECT_EQ(tapeSections(*human->glbPath()), 0u);
}

TEST_F(AiMeshTest, WithoutADocumentsFolderOnlyTheGlbIsFetchedAndKeptInMemory) {
  auto s = service(false);
  const std::optional<QString> usdz = waitTask(s->generate({QByteArray("a")}, {}, {}, [] { return false; }));
  ASSERT_EQ(usdz, QStringLiteral("memoria:/orv_canvas_scan3d/ai_mesh_scan-1.usdz"));
  EXPECT_EQ(s->glbPath(), QStringLiteral("memoria:/orv_canvas_scan3d/ai_mesh_scan-1.glb"));
  EXPECT_TRUE(orv::testing::waitTask(FileDellaMaglia::leggi(*s->glbPath())).startsWith("glTF"));
  ASSERT_EQ(backend.fileRequests().size(), 1u);
  FileDellaMaglia::dimentica(*s->glbPath());

  // No GLB to hold the body: the run fails, with its credits already counted (30 when the
  // task never reported any).
  AiUsageTracker::instance().reset(tenant);
  backend.queueReply("GET", "/canvas/v1/mesh/status",
                     standin::CannedReply{200, R"({"status":"SUCCEEDED","progress":100,"usdz_url":"x"})"});
  auto again = service(false);
  EXPECT_FALSE(waitTask(again->generate({QByteArray("a")}, {}, {}, [] { return false; })));
  EXPECT_EQ(again->codice(), QStringLiteral("download_fallito"));
  EXPECT_EQ(again->errore(), AiMeshError::failed);
  EXPECT_EQ(credits(), 30);
}

TEST_F(AiMeshTest, EachWayARunEndsReachesItsStateCodeAndError) {
  const auto refused = [](int status, const char* error) {
    return standin::CannedReply{status, std::string(R"({"ok":false,"error":")") + error + "\"}"};
  };
  const struct {
    const char* what;
    std::vector<std::pair<const char*, standin::CannedReply>> replies;
    StatoManiglia stato;
    std::optional<QString> codice;
    AiMeshError errore;
  } cases[] = {
      {"failed task",
       {{"/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"FAILED","progress":10})"}}},
       StatoManiglia::fallito,
       QStringLiteral("meshy_failed"),
       AiMeshError::failed},
      {"lost task",
       {{"/canvas/v1/mesh/status", refused(404, "task_not_found")}},
       StatoManiglia::perso,
       QStringLiteral("task_not_found"),
       AiMeshError::perso},
      {"no task id",
       {{"/canvas/v1/mesh/generate", standin::CannedReply{200, R"({"ok":true})"}}},
       StatoManiglia::fallito,
       QStringLiteral("task_id_mancante"),
       AiMeshError::failed},
      {"no key",
       {{"/canvas/v1/mesh/generate", refused(400, "mesh_key_missing")}},
       StatoManiglia::fallito,
       QStringLiteral("mesh_key_missing"),
       AiMeshError::keyMissing},
      {"no usdz",
       {{"/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"SUCCEEDED","glb_url":"x"})"}}},
       StatoManiglia::fallito,
       QStringLiteral("usdz_url_mancante"),
       AiMeshError::failed},
  };
  for (const auto& c : cases) {
    for (const auto& [path, reply] : c.replies)
      backend.queueReply(path == std::string("/canvas/v1/mesh/status") ? "GET" : "POST", path, reply);
    auto s = service();
    EXPECT_FALSE(waitTask(s->generate({QByteArray("a")}, {}, {}, [] { return false; }))) << c.what;
    EXPECT_EQ(s->stato(), c.stato) << c.what;
    EXPECT_EQ(s->codice(), c.codice) << c.what;
    EXPECT_EQ(s->errore(), c.errore) << c.what;
    backend.clearReplies();
  }

  // Ten transient failures in a row suspend the task; nine and an answer start the count again.
  backend.clearRequests();
  for (int i = 0; i < 9; ++i) backend.queueReply("GET", "/canvas/v1/mesh/status", refused(500, "boom"));
  backend.queueReply("GET", "/canvas/v1/mesh/status",
                     standin::CannedReply{200, R"({"status":"IN_PROGRESS"})"});
  for (int i = 0; i < 10; ++i) backend.queueReply("GET", "/canvas/v1/mesh/status", refused(500, "boom"));
  auto s = service();
  EXPECT_FALSE(waitTask(s->generate({QByteArray("a")}, {}, {}, [] { return false; })));
  EXPECT_EQ(s->stato(), StatoManiglia::sospeso);
  EXPECT_EQ(s->errore(), AiMeshError::sospeso);
  EXPECT_EQ(backend.requestsTo("GET", "/canvas/v1/mesh/status").size(), 20u);
}

TEST_F(AiMeshTest, AResumedTaskTooOldIsLostAtOnceAndOnePastItsLimitIsPolledOnceThenSuspended) {
  const ManigliaLavoro day{QStringLiteral("scan-9"),
                           TipoLavoro::meshImmagine,
                           kNowUs - 86'400 * kSecondUs,
                           std::nullopt,
                           QString(),
                           false};
  auto s = service();
  EXPECT_FALSE(waitTask(s->riprendiScan(day, {}, [] { return false; })));
  EXPECT_EQ(s->errore(), AiMeshError::perso);
  EXPECT_TRUE(backend.requestsTo("GET", "/canvas/v1/mesh/status").empty());

  backend.setReply("GET", "/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"IN_PROGRESS"})"});
  ManigliaLavoro late = day;
  late.startedAt = kNowUs - 1300 * kSecondUs;
  auto t = service();
  EXPECT_FALSE(waitTask(t->riprendiScan(late, {}, [] { return false; })));
  EXPECT_EQ(t->errore(), AiMeshError::sospeso);
  EXPECT_EQ(backend.requestsTo("GET", "/canvas/v1/mesh/status").size(), 1u);
  EXPECT_EQ(waits, std::vector<std::int64_t>{20 * kSecondUs});

  // The file names of a task id with a slash and a colon.
  ManigliaLavoro odd = day;
  odd.id = QStringLiteral("a/b:c");
  auto named = service();
  EXPECT_FALSE(waitTask(named->riprendiScan(odd, {}, [] { return false; })));
  EXPECT_EQ(named->_nomeFile(QStringLiteral("glb")), QStringLiteral("ai_mesh_a_b_c.glb"));
}

TEST(AiMeshJobOutcome, TheOutcomeTextFollowsTheFirstMatchingCondition) {
  const auto with = [](AiMeshJobStatus status, AiMeshError error, std::optional<QString> code) {
    AiMeshJobState s;
    s.status = status;
    s.error = error;
    s.codice = std::move(code);
    return s;
  };
  const struct {
    AiMeshJobState state;
    const char* key;
    StringParams params;
  } cases[] = {
      {with(AiMeshJobStatus::sospeso, AiMeshError::sospeso, QStringLiteral("http_500")),
       "design.ai_mesh_sospeso",
       {}},
      {with(AiMeshJobStatus::failed, AiMeshError::keyMissing, QStringLiteral("mesh_key_missing")),
       "design.ai_mesh_key_missing",
       {}},
      {with(AiMeshJobStatus::failed, AiMeshError::unauthorized, QStringLiteral("unauthorized")),
       "design.api_error_unauthorized_dash_token",
       {}},
      {with(AiMeshJobStatus::failed, AiMeshError::perso, std::nullopt), "design.ai_mesh_perso", {}},
      {with(AiMeshJobStatus::failed, AiMeshError::failed, QStringLiteral("meshy_failed")),
       "design.ai_mesh_failed_code",
       {{QStringLiteral("code"), QStringLiteral("meshy_failed")}}},
      {with(AiMeshJobStatus::failed, AiMeshError::failed, QString()), "design.ai_mesh_failed", {}},
  };
  for (const auto& c : cases) {
    const auto [key, params] = messaggioEsitoMesh(c.state);
    EXPECT_EQ(key, QString::fromLatin1(c.key));
    EXPECT_EQ(params, c.params) << c.key;
  }
}

// The controller over runs whose waits are the hand-driven clock's.
class AiMeshControllerTest : public AiMeshTest {
 protected:
  std::shared_ptr<AiMeshJobController> controller() {
    auto made = std::make_shared<AiMeshJobController>(services());
    made->onManigliaAperta = [this](const ManigliaLavoro& h) {
      events.push_back("open " + h.id.toStdString());
    };
    made->onManigliaChiusa = [this](const QString& id) { events.push_back("close " + id.toStdString()); };
    return made;
  }
  // One back-off wait of a mesh task, then its poll answered.
  void step() {
    const std::size_t before = backend.requests().size();
    timers.advance(3 * kSecondUs);
    testing::waitUntil([&] { return backend.requests().size() > before; });
    testing::waitUntil([&] { return timers.pendingCount() > 0; }, 2000);
  }
  std::vector<std::string> events;
};

TEST_F(AiMeshControllerTest, ACancelledRunClosesItsHandleAtOnceAndGoesIdleWhenItsCycleEnds) {
  auto c = controller();
  QCoro::Task<> empty = c->runScan({});
  EXPECT_EQ(c->state().status, AiMeshJobStatus::idle) << "no photos, no run";
  QCoro::Task<> run = c->runScan({QByteArray("a")});
  ASSERT_TRUE(testing::waitUntil([&] { return c->state().idManiglia.has_value(); }));
  EXPECT_EQ(c->state().status, AiMeshJobStatus::running);
  EXPECT_EQ(events, std::vector<std::string>{"open scan-1"});
  QCoro::Task<> second = c->runHuman();
  EXPECT_EQ(c->state().kind, AiMeshJobKind::scan) << "one job at a time";

  c->annulla();
  EXPECT_EQ(events.back(), "close scan-1");
  EXPECT_EQ(c->state().status, AiMeshJobStatus::running);
  timers.advance(3 * kSecondUs);
  ASSERT_TRUE(testing::waitUntil([&] { return c->state().status != AiMeshJobStatus::running; }));
  EXPECT_EQ(c->state(), AiMeshJobState{});
}

TEST_F(AiMeshControllerTest, ASuspendedJobKeepsItsHandleAndResumesFromItUntilDone) {
  backend.setReply("GET", "/canvas/v1/mesh/status",
                   standin::CannedReply{500, R"({"ok":false,"error":"boom"})"});
  auto c = controller();
  QCoro::Task<> run = c->runScan({QByteArray("a")});
  for (int i = 0; i < 30 && c->state().status == AiMeshJobStatus::running; ++i) step();
  ASSERT_TRUE(testing::waitUntil([&] { return c->state().status == AiMeshJobStatus::sospeso; }));
  EXPECT_EQ(c->state().idManiglia, QStringLiteral("scan-1"));
  EXPECT_EQ(c->state().codice, QStringLiteral("boom"));
  EXPECT_TRUE(c->haManigliaDaRiprendere());
  EXPECT_EQ(events, std::vector<std::string>{"open scan-1"}) << "the handle stays open";

  backend.clearReplies();
  QCoro::Task<bool> resumed = c->riprendi();
  EXPECT_EQ(c->state().status, AiMeshJobStatus::running);
  step();
  step();
  ASSERT_TRUE(testing::waitUntil([&] { return c->state().status == AiMeshJobStatus::done; }));
  EXPECT_TRUE(waitTask(std::move(resumed)));
  EXPECT_DOUBLE_EQ(c->state().progress, 1.0);
  EXPECT_TRUE(c->state().glbPath.has_value());
  EXPECT_FALSE(waitTask(c->riprendi())) << "done blocks a resume until reset";
  c->reset();
  EXPECT_EQ(events.back(), "close scan-1");
  EXPECT_EQ(c->state(), AiMeshJobState{});
}

// A project's teardown detaches the job and lets the controller go: the running cycle keeps
// it until it notices, and the kept handle resumes the same task later.
TEST_F(AiMeshControllerTest, ADetachedJobKeepsItsControllerUntilItsCycleEndsAndResumesItsTask) {
  backend.setReply("GET", "/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"IN_PROGRESS"})"});
  std::weak_ptr<AiMeshJobController> weak;
  {
    auto c = controller();
    weak = c;
    QCoro::Task<> run = c->runScan({QByteArray("a")});
    ASSERT_TRUE(testing::waitUntil([&] { return c->maniglia().has_value() && timers.pendingCount() > 0; }));
    c->distacca();
  }
  ASSERT_FALSE(weak.expired()) << "the running cycle keeps its controller";
  const auto c = weak.lock();
  timers.advance(3 * kSecondUs);
  ASSERT_TRUE(testing::waitUntil([&] { return c->state().status == AiMeshJobStatus::idle; }));
  EXPECT_TRUE(backend.requestsTo("GET", "/canvas/v1/mesh/status").empty())
      << "the detached cycle polled no more";
  EXPECT_EQ(events, std::vector<std::string>{"open scan-1"}) << "the handle stays for a later resume";
  ASSERT_TRUE(c->haManigliaDaRiprendere());

  QCoro::Task<bool> resumed = c->riprendi();
  EXPECT_EQ(c->state().status, AiMeshJobStatus::running);
  EXPECT_EQ(c->state().idManiglia, QStringLiteral("scan-1"));
  EXPECT_FALSE(c->haManigliaDaRiprendere());
  step();
  EXPECT_EQ(backend.requestsTo("GET", "/canvas/v1/mesh/status").size(), 1u);
  c->annulla();
  timers.advance(20 * kSecondUs);
  EXPECT_TRUE(waitTask(std::move(resumed)));
  EXPECT_EQ(c->state(), AiMeshJobState{});
}

// A resume asked for while a cancelled or detached cycle of the same task winds down answers
// false and starts by itself once that cycle has ended.
TEST_F(AiMeshControllerTest, AResumeAskedForWhileTheCancelledCycleOfItsTaskEndsStartsAfterIt) {
  backend.setReply("GET", "/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"IN_PROGRESS"})"});
  for (const bool detach : {false, true}) {
    SCOPED_TRACE(detach ? "detached" : "cancelled");
    auto c = controller();
    std::vector<AiMeshJobStatus> seen;
    c->addListener([&] { seen.push_back(c->state().status); });
    QCoro::Task<> run = c->runScan({QByteArray("a")});
    ASSERT_TRUE(testing::waitUntil([&] { return c->maniglia().has_value() && timers.pendingCount() > 0; }));
    const ManigliaLavoro handle = *c->maniglia();
    if (detach) {
      c->distacca();
    } else {
      c->annulla();
    }
    EXPECT_FALSE(waitTask(c->riprendi(handle)));
    seen.clear();
    timers.advance(3 * kSecondUs);
    ASSERT_TRUE(testing::waitUntil([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen[0], AiMeshJobStatus::idle) << "the old cycle ended";
    EXPECT_EQ(seen[1], AiMeshJobStatus::running) << "then the resume ran";
    EXPECT_EQ(c->state().idManiglia, handle.id);
    EXPECT_FALSE(c->haManigliaDaRiprendere());
    c->annulla();
    timers.advance(20 * kSecondUs);
    ASSERT_TRUE(testing::waitUntil([&] { return c->state().status == AiMeshJobStatus::idle; }));
    events.clear();
  }
}

// A reset while a cycle runs stops its polling at the next check; the finished task it would
// have reported does not overwrite the reset state or the next run.
TEST_F(AiMeshControllerTest, AResetStopsTheRunningCycleWhichThenPublishesNothing) {
  backend.setReply("GET", "/canvas/v1/mesh/status", standin::CannedReply{200, R"({"status":"IN_PROGRESS"})"});
  auto c = controller();
  QCoro::Task<> run = c->runScan({QByteArray("a")});
  ASSERT_TRUE(testing::waitUntil([&] { return c->maniglia().has_value() && timers.pendingCount() > 0; }));
  c->reset();
  EXPECT_EQ(events, (std::vector<std::string>{"open scan-1", "close scan-1"}));
  EXPECT_EQ(c->state(), AiMeshJobState{});
  backend.setReply("GET", "/canvas/v1/mesh/status",
                   standin::CannedReply{200, R"({"status":"SUCCEEDED","progress":100})"});
  const std::size_t polls = backend.requestsTo("GET", "/canvas/v1/mesh/status").size();
  timers.advance(3 * kSecondUs);
  ASSERT_TRUE(testing::waitUntil([&] { return run.isReady(); }));
  EXPECT_EQ(backend.requestsTo("GET", "/canvas/v1/mesh/status").size(), polls) << "no poll after the reset";
  EXPECT_EQ(c->state(), AiMeshJobState{});
  EXPECT_EQ(events.size(), 2u) << "the stopped cycle opened and closed nothing more";
}

}  // namespace
}  // namespace orv::ui
