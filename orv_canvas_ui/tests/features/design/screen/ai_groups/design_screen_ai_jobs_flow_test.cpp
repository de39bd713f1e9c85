#include <gtest/gtest.h>

#include <filesystem>

#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"
#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_analizza_forme.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_foto_finale.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/png_data_url.h"
#include "platform/src/json/json.h"
#include "platform/src/text_edit_controller.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using testing::waitUntil;

// The editor against the stand-in, on hand-driven timers: each poll waits for `step`.
class AiJobsFlowTest : public testing::AiEditorTest {
 protected:
  AiJobsFlowTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<testing::StandinDeviceApi>(backend);
        }) {}

  std::unique_ptr<DesignScreenState> editor() { return draftEditor(services(), kDraft); }
  std::size_t polls(const char* id) const {
    return backend.requestsTo("GET", std::string("/canvas/v1/jobs/") + id).size();
  }
  // The timers of poll loops: all but the editor's autosave.
  int loopTimers() const {
    return timers.pendingCount() - (current && current->_autosaveTimer.isActive() ? 1 : 0);
  }
  // One poll's wait, then its reply handled: the loop waits again, or has ended. Every
  // other loop whose wait ended with this one's is let to the same point, so none is still
  // on its way to its next wait when the next step moves the clock.
  void step(const char* id) {
    const std::size_t before = polls(id);
    const auto held = [] { return int(AiJobService::maniglieInCorso().ids().size()); };
    const int waiting = loopTimers();
    const int polling = held();
    timers.advance(2'000'000);
    waitUntil([&] { return polls(id) > before; });
    waitUntil([&] { return loopTimers() + (polling - held()) >= waiting; });
  }
  AiJobState listed(const char* id) {
    for (const AiJobState& job : AiJobsRecord::of(*current)->_aiJobs) {
      if (job.jobId == QString::fromLatin1(id)) return job;
    }
    return AiJobState{};
  }
  std::size_t storedPending() {
    const std::optional<OrvCanvasProjectLoad> load = reopen(kDraft);
    return load ? load->pendingJobs.size() : 0;
  }
  fs::path folder() const { return drafts.draftDirectory(kDraft); }
  // A 300 x 200 photo of these pixels on the active layer, selected.
  static void selectPhoto(DesignScreenState& s, const QImage& pixels) {
    CanvasStateAccessors a(s);
    auto photo = std::make_shared<ImageElement>();
    photo->size = QSizeF(300, 200);
    photo->image = pixels;
    a._activeLayer()->images.push_back(photo);
    a._selectedImageId(photo->id);
  }

  static inline const QString kDraft = QStringLiteral("1766100000000000");
  static constexpr std::int64_t kNowUs = 1'766'100'000'000'000;
  DesignScreenState* current = nullptr;
};

TEST_F(AiJobsFlowTest, ASelectedPhotoGoesAsTheReferenceShrunkToTheLongSideOnlyWhenAsked) {
  auto s = editor();
  current = s.get();
  CanvasStateAccessors a(*s);
  ASSERT_TRUE(a._activeLayer());
  QImage pixels(3000, 2000, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  selectPhoto(*s, pixels);
  const DesignScreenSettingsAiCapture capture(*s);
  EXPECT_TRUE(capture._generaUsaRiferimento());

  const auto bridge = container->read(designScreenBridgeProvider);
  const struct {
    bool riferimento;
    bool sent;
  } cases[] = {{true, true}, {false, false}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    bridge->generaOpzioni.setValue(GeneraOpzioni{}.copyWith(std::nullopt, cases[i].riferimento));
    const std::optional<Json> payload = DesignScreenSettingsAiApply(*s)._applyCanvasAiGenerate(
        QStringLiteral("una rosa"), QStringLiteral("fineline"));
    ASSERT_TRUE(payload);
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo("POST", "/canvas/v1/jobs").size() == i + 1; }));
    const Json posted = Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(i).body)["payload"];
    EXPECT_EQ(posted.contains("reference_image_base64"), cases[i].sent) << i;
    if (cases[i].sent) {
      EXPECT_EQ(
          testing::fromPngDataUrl(QString::fromStdString(posted["reference_image_base64"].get<std::string>()))
              .size(),
          QSize(1024, 683));
    }
  }

  // On white the transparent photo turns white; a small picture keeps its size.
  const QImage white =
      testing::fromPngDataUrl(*DesignScreenSettingsAiCapture::_downscaledImageBase64(pixels, true));
  ASSERT_EQ(white.size(), QSize(1024, 683));
  EXPECT_EQ(white.pixel(500, 300), qRgb(255, 255, 255));
  EXPECT_EQ(testing::fromPngDataUrl(*DesignScreenSettingsAiCapture::_downscaledImageBase64(
                                        QImage(pixels.copy(0, 0, 40, 30)), false))
                .size(),
            QSize(40, 30));

  a._selectedImageId(std::nullopt);
  EXPECT_FALSE(capture._generaUsaRiferimento()) << "nothing selected and no contour drawn";
  // The pollers are process-wide: both jobs run to their end before the next test.
  for (const char* id : {"job-1", "job-2"}) {
    while (AiJobService::maniglieInCorso().contiene(QString::fromLatin1(id))) step(id);
  }
}

TEST_F(AiJobsFlowTest, AGenerateRunFillsItsFourCellsAndKeepsItsJobInTheProjectUntilItEnds) {
  auto s = editor();
  current = s.get();
  const auto bridge = container->read(designScreenBridgeProvider);
  bridge->generaOpzioni.setValue(GeneraOpzioni{}.copyWith(0.505));
  ASSERT_TRUE(DesignScreenSettingsAiApply(*s)._applyCanvasAiGenerate(QStringLiteral("una rosa"),
                                                                     QStringLiteral("fineline")));
  EXPECT_TRUE(bridge->generaRisultati.value().flag);
  ASSERT_TRUE(waitUntil([&] { return s->_pendingJobs.size() == 1; }));
  const Json posted = Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(0).body)["payload"];
  EXPECT_EQ(posted["n"], 4);
  EXPECT_EQ(posted["image_n"], 4);
  EXPECT_FALSE(posted.contains("genera_fantasia")) << "0.505 is neutral";
  EXPECT_EQ(s->_pendingJobs[0].jobId, QStringLiteral("job-1"));
  EXPECT_EQ(s->_pendingJobs[0].tier, QStringLiteral("draft"));
  EXPECT_EQ(s->_pendingJobs[0].startedAtMs, kNowUs / 1000);
  ASSERT_TRUE(waitUntil([&] { return storedPending() == 1; }))
      << "the first report writes the project at once";

  // Later reports change nothing in the record: no save is asked for them.
  saveNow(*s);
  s->_autosaveTimer.cancel();
  step("job-1");
  step("job-1");
  EXPECT_EQ(listed("job-1").status, AiJobStatus::running);
  EXPECT_FALSE(s->_autosaveTimer.isActive());
  EXPECT_EQ(storedPending(), 1u);

  step("job-1");
  ASSERT_TRUE(waitUntil([&] { return !bridge->generaRisultati.value().flag; }));
  const std::vector<QString> urls = bridge->generaRisultati.value().imageUrls;
  ASSERT_EQ(urls.size(), 4u);
  EXPECT_TRUE(urls[0].startsWith(QString::fromStdString(backend.filesBaseUrl())));
  EXPECT_TRUE(s->_pendingJobs.empty());
  EXPECT_EQ(AiJobsRecord::of(*s)->_aiJobs.size(), 4u) << "a generate job stays, its further images beside it";
  EXPECT_EQ(DesignScreenAiJobs(*s)._aiBarKindOf(listed("job-1")), QStringLiteral("genera"));
  ASSERT_TRUE(waitUntil([&] { return fs::exists(folder() / "ai/job-1.png"); }));
  ASSERT_TRUE(waitUntil([&] { return storedPending() == 0; }));
  for (const standin::RecordedRequest& request : backend.fileRequests())
    EXPECT_FALSE(request.hasHeader("authorization")) << "the credential stays with the back end";
}

TEST_F(AiJobsFlowTest, EachEndOfAJobReachesItsCallbacksAndItsRecord) {
  struct Row {
    const char* tag;
    std::vector<std::pair<int, std::string>> replies;
    AiJobStatus end;
    bool listed;
    bool pendingKept;
    const char* error;
  };
  const std::string done =
      R"({"ok":true,"status":"succeeded","image_url":")" + backend.filesBaseUrl() + R"(/ai/none/0.png"})";
  const std::vector<Row> rows{
      {"personal:reference", {{200, done}}, AiJobStatus::succeeded, false, false, nullptr},
      {"", {{200, done}}, AiJobStatus::succeeded, true, false, nullptr},
      {"", {{200, R"({"ok":true,"status":"failed"})"}}, AiJobStatus::failed, true, false, "job_failed"},
      {"", std::vector<std::pair<int, std::string>>(10, {500, ""}), AiJobStatus::sospeso, true, true,
       nullptr},
  };
  int n = 0;
  for (const Row& row : rows) {
    auto s = editor();
    current = s.get();
    const std::string id = "job-" + std::to_string(++n);
    for (const auto& [status, body] : row.replies)
      backend.queueReply("GET", "/canvas/v1/jobs/" + id, standin::CannedReply{status, body});
    std::vector<AiJobState> finished;
    std::vector<QString> errors;
    AiJobSubmit submit;
    if (*row.tag) submit.tag = QString::fromLatin1(row.tag);
    submit.onDone = [&](const AiJobState& job) { finished.push_back(job); };
    submit.onError = [&](const AiJobErrore& error) { errors.push_back(error.codice); };
    submit.onStatoSospeso = [&](const AiJobState& job) { finished.push_back(job); };
    orv::testing::waitTask(DesignScreenAiJobs(*s)._submitAiJobBackground(QStringLiteral("Rosa"),
                                                                         Json::object(), std::move(submit)));
    while (AiJobService::maniglieInCorso().contiene(QString::fromStdString(id))) step(id.c_str());
    ASSERT_TRUE(waitUntil([&] { return !finished.empty() || !errors.empty(); })) << n;
    if (row.error) {
      EXPECT_EQ(errors, (std::vector<QString>{QString::fromLatin1(row.error)})) << n;
    } else {
      EXPECT_EQ(finished.back().status, row.end) << n;
    }
    EXPECT_EQ(listed(id.c_str()).jobId == QString::fromStdString(id), row.listed) << n;
    EXPECT_EQ(s->_pendingJobs.size(), row.pendingKept ? 1u : 0u) << n;
    saveNow(*s);
  }
}

// Cancels the job posts while `decline` holds, as the AI-provider notice does when the
// user declines it.
struct DeclinedNotice : HttpInterceptor {
  bool decline = true;
  QCoro::Task<> onRequest(HttpRequest& request) override {
    if (decline && request.method == "POST" && request.url.endsWith(QStringLiteral("/jobs")))
      throw HttpFailure(HttpFailureKind::cancel, QStringLiteral("avviso_fornitori_rifiutato"));
    co_return;
  }
};

TEST_F(AiJobsFlowTest, AnImageJobTheUserDeclinedEndsWithoutAnErrorNoticeAndARefusedOneSaysWhy) {
  auto s = editor();
  current = s.get();
  PortaAvvisi notices;
  auto* screen = new QWidget;
  notices.setChild(screen);
  notices.resize(800, 600);
  s->_screenWidget = screen;
  const auto declined = std::make_shared<DeclinedNotice>();
  container->read(canvasApiProvider)->mainSession().addInterceptor(declined);
  backend.queueReply("POST", "/canvas/v1/jobs",
                     standin::CannedReply{402, R"({"ok":false,"error":"quota_exceeded"})"});
  for (const bool decline : {true, false}) {
    declined->decline = decline;
    int errors = 0;
    AiImageJobSubmit submit;
    submit.onErrore = [&](const AiJobErrore&) { ++errors; };
    orv::testing::waitTask(
        DesignScreenAiJobs(*s)._submitImageJob(QStringLiteral("Rosa"), Json::object(), std::move(submit)));
    EXPECT_EQ(errors, 1) << decline;
    EXPECT_EQ(notices.pill() != nullptr, !decline) << decline;
    if (!decline) {
      EXPECT_TRUE(notices.testo().startsWith(S::current()->t(QStringLiteral("common.error"))));
    }
  }
  EXPECT_TRUE(AiJobsRecord::of(*s)->_aiJobs.empty()) << "neither run became a job";
  PortaAvvisi::nascondi();
}

TEST_F(AiJobsFlowTest, AProjectClosedWhileItsJobRunsResumesItWhenItOpensAgain) {
  auto s = editor();
  current = s.get();
  AiJobSubmit submit;
  orv::testing::waitTask(DesignScreenAiJobs(*s)._submitAiJobBackground(QStringLiteral("Rosa"), Json::object(),
                                                                       std::move(submit)));
  step("job-1");
  step("job-1");
  ASSERT_EQ(s->_pendingJobs.size(), 1u);
  saveNow(*s);
  s->_killAlive();
  s.reset();

  auto again = reopenedDraft(services(), kDraft);
  current = again.get();
  EXPECT_EQ(listed("job-1").status, AiJobStatus::running) << "the latest state of the loop that runs on";
  EXPECT_EQ(polls("job-1"), 2u);
  EXPECT_EQ(timers.pendingCount(), 1) << "no second loop";
  step("job-1");
  ASSERT_TRUE(waitUntil([&] { return listed("job-1").status == AiJobStatus::succeeded; }));
  EXPECT_EQ(polls("job-1"), 3u);
  EXPECT_TRUE(again->_pendingJobs.empty());
  EXPECT_TRUE(waitUntil([&] { return fs::exists(folder() / "ai/job-1.png"); }));
}

// Resumes count when they start: an image job's loop, a mesh task the application's controller
// now follows; a mesh record 24 hours old is dropped, one a minute younger resumed.
TEST_F(AiJobsFlowTest, OnlyResumesThatStartCountAndAStaleMeshRecordIsDropped) {
  auto s = editor();
  current = s.get();
  const std::int64_t nowMs = kNowUs / 1000;
  PendingJobRecord image;
  image.jobId = QStringLiteral("resumed-1");
  image.tier = QStringLiteral("final");
  image.startedAtMs = nowMs;
  PendingJobRecord stale;
  stale.jobId = QStringLiteral("mesh-old");
  stale.kind = QStringLiteral("mesh");
  stale.startedAtMs = nowMs - 24LL * 3600 * 1000;
  PendingJobRecord fresh = stale;
  fresh.jobId = QStringLiteral("mesh-new");
  fresh.startedAtMs = nowMs - (24LL * 3600 - 60) * 1000;
  PendingJobRecord second = fresh;
  second.jobId = QStringLiteral("mesh-other");
  s->_pendingJobs = {image, stale, fresh, second};
  EXPECT_EQ(DesignScreenAiJobs(*s)._resumePersistedJobs(), 2) << "one mesh job runs at a time";
  EXPECT_EQ(listed("resumed-1").tier, ImageGenTier::finalDrawing) << "\"final\" reads as a final drawing";
  const std::shared_ptr<AiMeshJobController> mesh = container->notifier(aiMeshJobProvider);
  EXPECT_EQ(mesh->state().status, AiMeshJobStatus::running);
  EXPECT_EQ(mesh->state().kind, AiMeshJobKind::scan) << "no phase: photos to 3D";
  EXPECT_EQ(mesh->state().idManiglia, QStringLiteral("mesh-new"));
  std::vector<QString> left;
  for (const PendingJobRecord& r : s->_pendingJobs) left.push_back(r.jobId);
  EXPECT_EQ(left, (std::vector<QString>{QStringLiteral("resumed-1"), QStringLiteral("mesh-new"),
                                        QStringLiteral("mesh-other")}));
  backend.queueReply("GET", "/canvas/v1/jobs/resumed-1", standin::CannedReply{404, "{}"});
  timers.advance(2'000'000);
  ASSERT_TRUE(waitUntil([&] { return listed("resumed-1").status == AiJobStatus::perso; }));
  EXPECT_EQ(s->_pendingJobs.size(), 2u);

  // A task a minute short of a day old is polled once, after 20 s; the stand-in knows no such
  // task, so the controller closes its handle and the record goes.
  timers.advance(20'000'000);
  ASSERT_TRUE(waitUntil([&] { return mesh->state().status == AiMeshJobStatus::failed; }));
  EXPECT_EQ(mesh->state().error, AiMeshError::perso);
  ASSERT_EQ(s->_pendingJobs.size(), 1u);
  EXPECT_EQ(s->_pendingJobs.front().jobId, QStringLiteral("mesh-other"));
}

// A mesh task that opens its handle is the project's one mesh record, written at once; its
// closing removes it; an editor that goes away unhooks only the hooks still its own.
TEST_F(AiJobsFlowTest, TheOpenMeshHandleIsTheProjectsOneMeshRecordWhileTheEditorHoldsTheHooks) {
  auto s = editor();
  current = s.get();
  const std::shared_ptr<AiMeshJobController> mesh = DesignScreenAiJobs(*s)._installaGanciManigliaMesh();
  ASSERT_TRUE(mesh && mesh->onManigliaAperta);
  PendingJobRecord old;
  old.jobId = QStringLiteral("mesh-before");
  old.kind = QStringLiteral("mesh");
  PendingJobRecord image;
  image.jobId = QStringLiteral("job-9");
  s->_pendingJobs = {old, image};
  mesh->onManigliaAperta(ManigliaLavoro{QStringLiteral("task-2"), TipoLavoro::meshTesto, kNowUs,
                                        FaseLavoro::refine, QString(), false});
  ASSERT_EQ(s->_pendingJobs.size(), 2u);
  const PendingJobRecord& kept = s->_pendingJobs.back();
  EXPECT_EQ(s->_pendingJobs.front().jobId, QStringLiteral("job-9"));
  EXPECT_EQ(kept.jobId, QStringLiteral("task-2"));
  EXPECT_EQ(kept.taskId, QStringLiteral("task-2"));
  EXPECT_EQ(kept.fase, QStringLiteral("refine"));
  EXPECT_EQ(kept.startedAtMs, kNowUs / 1000);
  EXPECT_FALSE(kept.label.isEmpty()) << "a handle without a label takes the mannequin's";
  saveNow(*s);
  EXPECT_EQ(storedPending(), 2u);
  mesh->onManigliaChiusa(QStringLiteral("task-2"));
  EXPECT_EQ(s->_pendingJobs.size(), 1u);

  auto other = editor();
  DesignScreenAiJobs(*other)._installaGanciManigliaMesh();
  EXPECT_EQ(mesh->ganciDi.lock(), other->_identity()) << "the newer editor took the hooks";
  DesignScreenAiJobs(*s)._sganciaGanciManigliaMesh();
  EXPECT_TRUE(mesh->onManigliaAperta) << "the older editor leaves the newer one's hooks";
  DesignScreenAiJobs(*other)._sganciaGanciManigliaMesh();
  EXPECT_FALSE(mesh->onManigliaAperta);
  EXPECT_FALSE(mesh->onManigliaChiusa);
}

TEST(AiImagePromptsTest, VariantNotesAndReferenceSentencesFollowTheirBands) {
  EXPECT_EQ(AiImagePrompts::variant(QStringLiteral("   ")), QString());
  EXPECT_EQ(AiImagePrompts::variant(QStringLiteral(" roses "), QStringLiteral("fineline")),
            QStringLiteral("roses Keep the fineline style."));
  EXPECT_TRUE(AiImagePrompts::fotoFinaleSulCorpo(QStringLiteral("  on the forearm "))
                  .endsWith(QStringLiteral("position on the body. Notes from the artist: on the forearm")));
  EXPECT_TRUE(
      AiImagePrompts::fotoFinaleSulCorpo(QStringLiteral("  ")).endsWith(QStringLiteral("on the body.")));
  const struct {
    double line, wash;
    const char* expected;
  } bands[] = {
      {0.35, 0.7, "Use clean readable outlines. Controlled soft grey wash."},
      {0.71, 0.71,
       "Use very clean, crisp fineline outlines. Rich soft grey wash and smooth tonal transitions."},
      {0.34, -3, "Keep original line weight and detail. Minimal soft grey wash."},
  };
  for (const auto& b : bands)
    EXPECT_EQ(
        DesignScreenSettingsAiCapture::_referenceAiPromptSuffix(b.line, b.wash),
        QString::fromLatin1(b.expected) + QStringLiteral(" Preserve exact subject, pose and composition."))
        << b.line;
}

// A variant and a reference clean-up of the selected photo send their fields in order and
// put their result at the front of the personal ready list, out of the job list.
TEST_F(AiJobsFlowTest, AVariantAndAReferenceOfTheSelectionLandInTheReadyList) {
  auto s = editor();
  current = s.get();
  DesignScreenAiTools tools(*s);
  orv::testing::waitTask(tools._applyVarianteWithParams(ImageGenTier::draft, std::nullopt, 0.5));
  EXPECT_TRUE(backend.requestsTo("POST", "/canvas/v1/jobs").empty()) << "nothing selected, nothing sent";

  QImage pixels(300, 200, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::red);
  selectPhoto(*s, pixels);
  const auto posted = [&](std::size_t i) {
    EXPECT_TRUE(waitUntil([&] { return backend.requestsTo("POST", "/canvas/v1/jobs").size() > i; }));
    return Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(i).body)["payload"];
  };
  const auto keys = [](const Json& payload) {
    std::vector<std::string> names;
    for (const auto& [key, value] : payload.items()) names.push_back(key);
    return std::vector<std::string>(names.begin(), names.begin() + 5);
  };

  orv::testing::waitTask(
      tools._applyVarianteWithParams(ImageGenTier::finalDrawing, QStringLiteral("  thorns "), 1.4));
  const Json variant = posted(0);
  EXPECT_EQ(keys(variant), (std::vector<std::string>{"prompt", "mode", "variant_creativity",
                                                     "reference_image_base64", "image_model"}));
  EXPECT_EQ(variant["prompt"], "thorns");
  EXPECT_EQ(variant["mode"], "variant");
  EXPECT_EQ(variant["variant_creativity"], 1.0);
  EXPECT_EQ(variant["image_quality"], "high");
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-1"))) step("job-1");
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(*s);
  ASSERT_EQ(ai->_personalReadyItems.size(), 1u);
  EXPECT_TRUE(ai->_personalReadyItems.front().id.startsWith(QStringLiteral("var_")));
  EXPECT_EQ(ai->_personalReadyItems.front().label, QStringLiteral("Variante 1"));
  EXPECT_FALSE(ai->_personalReadyItems.front().imageUrl.isEmpty());
  EXPECT_TRUE(listed("job-1").jobId.isEmpty()) << "a personal result leaves the job list";

  orv::testing::waitTask(tools._applyReferenceWithQuality(ImageGenTier::draft));
  const Json reference = posted(1);
  EXPECT_EQ(keys(reference),
            (std::vector<std::string>{"prompt", "mode", "style", "reference_image_base64", "image_model"}));
  EXPECT_EQ(
      reference["prompt"],
      "Professional tattoo reference cleanup. Use very clean, crisp fineline outlines. Controlled soft grey "
      "wash. Preserve exact subject, pose and composition.");
  EXPECT_EQ(reference["style"], "fineline");
  EXPECT_EQ(reference["image_quality"], "low");
  EXPECT_EQ(reference["image_size"], "1024x1024");
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-2"))) step("job-2");
  ASSERT_EQ(ai->_personalReadyItems.size(), 2u);
  EXPECT_TRUE(ai->_personalReadyItems.front().id.startsWith(QStringLiteral("ref_"))) << "newest first";
}

TEST_F(AiJobsFlowTest, ReportsAfterTheEditorClosedTouchNothingOfIt) {
  auto s = editor();
  current = s.get();
  int done = 0;
  AiJobSubmit submit;
  submit.tag = QStringLiteral("componi:nuova");
  submit.invio = AiComposeInvio{QStringLiteral("una rosa"), QStringLiteral("componi"), ImageGenTier::draft};
  submit.onDone = [&](const AiJobState&) { ++done; };
  orv::testing::waitTask(DesignScreenAiJobs(*s)._submitAiJobBackground(QStringLiteral("Rosa"), Json::object(),
                                                                       std::move(submit)));
  const std::shared_ptr<AiJobsRecord> kept = AiJobsRecord::of(*s);
  saveNow(*s);
  s->_killAlive();
  s.reset();
  current = nullptr;
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-1"))) step("job-1");
  EXPECT_EQ(done, 0) << "the feature of a closed editor hears nothing";
  EXPECT_EQ(kept->_aiComposeSubmissions.count(QStringLiteral("job-1")), 1u)
      << "the compose request went into the record the callback holds";
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

// The shape analysis of the selected photo against the stand-in.
class ShapeAnalysisTest : public AiJobsFlowTest {
 protected:
  AnalizzaFormeNotifier& analysis() { return *container->notifier(analizzaFormeProvider); }
  std::size_t analyses() const {
    return backend.requestsTo("POST", "/canvas/v1/tools/analyze-shapes").size();
  }
  ImageElementPtr photo(DesignScreenState& s, QColor colour) {
    QImage pixels(120, 80, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    selectPhoto(s, pixels);
    return DesignScreenImageHelpers(s)._selectedImage();
  }
};

TEST_F(ShapeAnalysisTest, OneRequestForTwoQuickStartsAndAClosedPanelDropsTheAnswer) {
  auto s = editor();
  current = s.get();
  DesignScreenAnalizzaForme shapes(*s);
  shapes._apriAnalizzaForme();
  EXPECT_FALSE(analysis().state().aperto) << "nothing selected";
  const ImageElementPtr image = photo(*s, Qt::red);
  shapes._apriAnalizzaForme();
  ASSERT_EQ(analysis().state().idImmagine, image->id);

  QCoro::Task<> first = shapes._analizzaForme();
  QCoro::Task<> second = shapes._analizzaForme();
  orv::testing::waitTask(std::move(first));
  orv::testing::waitTask(std::move(second));
  EXPECT_EQ(analyses(), 1u);
  const Json sent = Json::parse(backend.requestsTo("POST", "/canvas/v1/tools/analyze-shapes").at(0).body);
  EXPECT_EQ(sent["mode"], "analisi");
  EXPECT_FALSE(sent.contains("context"));
  ASSERT_TRUE(analysis().state().esito);
  EXPECT_FALSE(analysis().state().esito->corretto);
  EXPECT_EQ(analysis().state().esito->errori.size(), 2u);

  // Closed while the request runs: the answer lands nowhere.
  standin::CannedReply slow(200, R"({"ok": true, "errori": []})");
  slow.delay = std::chrono::milliseconds(200);
  backend.queueReply("POST", "/canvas/v1/tools/analyze-shapes", slow);
  QCoro::Task<> late = shapes._analizzaForme();
  ASSERT_EQ(analysis().state().fase, FaseAnalizzaForme::analisi);
  analysis().chiudi();
  orv::testing::waitTask(std::move(late));
  EXPECT_EQ(analysis().state(), AnalizzaFormeState{});

  // Closed and opened again on the same image while the request runs: that answer belongs
  // to the first opening and is dropped too.
  backend.queueReply("POST", "/canvas/v1/tools/analyze-shapes", slow);
  shapes._apriAnalizzaForme();
  QCoro::Task<> stale = shapes._analizzaForme();
  ASSERT_EQ(analysis().state().fase, FaseAnalizzaForme::analisi);
  analysis().chiudi();
  shapes._apriAnalizzaForme();
  orv::testing::waitTask(std::move(stale));
  EXPECT_TRUE(analysis().state().aperto);
  EXPECT_FALSE(analysis().state().esito);
  EXPECT_EQ(analysis().state().fase, FaseAnalizzaForme::pronta);

  // A refusal: its code in the state, the result kept.
  shapes._apriAnalizzaForme();
  orv::testing::waitTask(shapes._analizzaForme());
  backend.queueReply("POST", "/canvas/v1/tools/analyze-shapes",
                     standin::CannedReply(500, R"({"error": "busy"})"));
  orv::testing::waitTask(shapes._analizzaForme());
  EXPECT_EQ(analysis().state().errore, QStringLiteral("busy"));
  EXPECT_TRUE(analysis().state().esito);
}

TEST_F(ShapeAnalysisTest, TheDrawingGoesOutOnlyForTheAnalysedImageAndLandsInTheStripAndOnANewLayer) {
  auto s = editor();
  current = s.get();
  DesignScreenAnalizzaForme shapes(*s);
  photo(*s, Qt::red);
  shapes._apriAnalizzaForme();
  orv::testing::waitTask(shapes._analizzaForme());
  ASSERT_TRUE(analysis().state().esito);

  // Another image selected: asked to select, nothing sent.
  const ImageElementPtr other = photo(*s, Qt::blue);
  orv::testing::waitTask(shapes._disegnaAnalisiAi());
  EXPECT_TRUE(backend.requestsTo("POST", "/canvas/v1/jobs").empty());
  CanvasStateAccessors(*s)._selectedImageId(analysis().state().idImmagine);

  const std::size_t layersBefore = CanvasStateAccessors(*s)._layers()->length();
  orv::testing::waitTask(shapes._disegnaAnalisiAi());
  ASSERT_EQ(backend.requestsTo("POST", "/canvas/v1/jobs").size(), 1u);
  const Json payload = Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(0).body)["payload"];
  EXPECT_EQ(payload["mode"], "analyze_draw");
  EXPECT_EQ(payload["prompt"], "mano: dita troppo lunghe \u2192 accorciare; linea del braccio spezzata");
  EXPECT_EQ(payload["image_quality"], "low");
  EXPECT_TRUE(analysis().state().disegnoInviato);
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-1"))) step("job-1");
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(*s);
  ASSERT_TRUE(waitUntil([&] { return CanvasStateAccessors(*s)._layers()->length() == layersBefore + 1; }));
  ASSERT_EQ(ai->_personalReadyItems.size(), 1u);
  EXPECT_TRUE(ai->_personalReadyItems.front().id.startsWith(QStringLiteral("analisi_")));
  const DesignLayerListPtr layers = CanvasStateAccessors(*s)._layers();
  EXPECT_TRUE(std::any_of(layers->begin(), layers->end(), [&](const DesignLayerPtr& layer) {
    return layer->name == ai->_personalReadyItems.front().label;
  }));
  (void)other;

  // Corrected with the AI edit: the analysis closes and the edit panel opens on the image
  // with the analysis's correction as its words.
  CanvasStateAccessors(*s)._selectedImageId(analysis().state().idImmagine);
  const QString correction = analysis().state().esito->promptPerModifica();
  ASSERT_FALSE(correction.isEmpty());
  shapes._modificaAiDaAnalisi();
  EXPECT_FALSE(analysis().state().aperto);
  const ModificaState edit = container->notifier(modificaProvider)->state();
  EXPECT_TRUE(edit.aperto);
  EXPECT_EQ(edit.immagineId, CanvasStateAccessors(*s)._selectedImageId());
  EXPECT_EQ(DesignScreenModifica(*s)._modificaPrompt()->text(), correction);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

std::vector<Json> jobPayloads(const standin::BackendStandin& backend) {
  std::vector<Json> out;
  for (const auto& request : backend.requestsTo("POST", "/canvas/v1/jobs"))
    out.push_back(Json::parse(request.body)["payload"]);
  return out;
}

TEST_F(AiJobsFlowTest, AQuickVariantBesideOneVariantLayerIsVariante2AtHalfSizeDerivedFromTheDraftLayer) {
  auto s = editor();
  current = s.get();
  CanvasStateAccessors a(*s);
  const DesignLayerPtr draft = a._activeLayer();
  ASSERT_TRUE(draft);
  draft->layerKind = DesignLayerKind::draft;
  auto earlier = std::make_shared<DesignLayer>();
  earlier->layerKind = DesignLayerKind::variant;
  a._docLayers()->insert(0, earlier);
  a._docActiveLayerIdx(1);
  QImage pixels(300, 200, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::red);
  selectPhoto(*s, pixels);

  orv::testing::waitTask(DesignScreenAiTools(*s)._applyVariante());
  ASSERT_EQ(jobPayloads(backend).size(), 1u);
  const Json payload = jobPayloads(backend).front();
  EXPECT_EQ(payload["mode"], "variant");
  EXPECT_EQ(payload["variant_creativity"], 0.45);
  EXPECT_EQ(payload["prompt"], "");
  EXPECT_EQ(payload["image_quality"], "low") << "the draft layer's tier";
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-1"))) step("job-1");
  ASSERT_TRUE(waitUntil([&] { return a._docLayers()->length() == 3; }));
  const DesignLayerPtr added = (*a._docLayers())[2];
  EXPECT_EQ(added->name, QStringLiteral("Variante 2"));
  EXPECT_EQ(added->layerKind, DesignLayerKind::variant);
  EXPECT_EQ(added->parentLayerId, draft->id);
  ASSERT_EQ(added->images.size(), 1u);
  EXPECT_EQ(added->images.front()->position, QPointF(50, 50));
  EXPECT_EQ(added->images.front()->size, QSizeF(512, 512)) << "half of the stand-in's 1024 px";
  EXPECT_EQ(a._activeLayer(), added);
  EXPECT_FALSE(listed("job-1").jobId.isEmpty()) << "a quick variant stays a ready job";
}

TEST_F(AiJobsFlowTest, TheSplitSendsLinesGreysAndBlacksInOrderAndARefusedFirstSendsNoMore) {
  auto s = editor();
  current = s.get();
  QImage pixels(300, 200, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::black);
  selectPhoto(*s, pixels);
  backend.queueReply("POST", "/canvas/v1/jobs", standin::CannedReply(400, R"({"error": "quota"})"));
  orv::testing::waitTask(DesignScreenScomponi(*s)._scomponiInTreLivelli());
  ASSERT_EQ(jobPayloads(backend).size(), 1u);
  EXPECT_EQ(jobPayloads(backend).front()["mode"], "decompose_lines");

  backend.clearRequests();
  orv::testing::waitTask(DesignScreenScomponi(*s)._scomponiInTreLivelli());
  const std::vector<Json> sent = jobPayloads(backend);
  ASSERT_EQ(sent.size(), 3u);
  const char* modes[] = {"decompose_lines", "decompose_grays", "decompose_blacks"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i]["mode"], modes[i]);
    EXPECT_EQ(sent[i]["image_quality"], "high");
  }
  for (const char* id : {"job-2", "job-3", "job-4"})
    while (AiJobService::maniglieInCorso().contiene(QString::fromLatin1(id))) step(id);
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(*s);
  ASSERT_TRUE(waitUntil([&] { return ai->_personalReadyItems.size() == 3; }));
  for (const PersonalReadyItem& item : ai->_personalReadyItems)
    EXPECT_TRUE(item.id.startsWith(QStringLiteral("scomponi_"))) << item.id.toStdString();
}

TEST_F(AiJobsFlowTest, TheFinalPhotoSendsTheBodyCroppedToTheSheetAndANarrowViewGivesTheNotice) {
  auto s = editor();
  current = s.get();
  CanvasStateAccessors a(*s);
  DesignScreenFotoFinale finale(*s);
  EXPECT_FALSE(finale._corpoColTatuaggio());
  auto body = std::make_shared<DesignLayer>();
  body->layerKind = DesignLayerKind::corpo3d;
  auto view = std::make_shared<ImageElement>();
  view->corpo3d = std::make_shared<const Corpo3d>();
  QImage grey(100, 100, QImage::Format_ARGB32_Premultiplied);
  grey.fill(Qt::gray);
  view->image = grey;
  view->size = QSizeF(100, 100);
  body->images.push_back(view);
  a._docLayers()->insert(0, body);
  a._docActiveLayerIdx(1);
  EXPECT_FALSE(finale._corpoColTatuaggio()) << "a body without a tattoo above it";
  selectPhoto(*s, grey);  // the active layer, above the body, now holds a picture
  ASSERT_TRUE(finale._corpoColTatuaggio());

  s->_activeCanvasSize = QSizeF(400, 560);
  const QSizeF paint =
      DesignScreenFloatingSheets(*s)._sheetPaintSize(0, s->_activeCanvasSize.value_or(QSizeF(400, 560)));
  view->position = QPointF(paint.width() - 7, 0);
  orv::testing::waitTask(finale._fotoFinaleDalCorpo(ImageGenTier::draft, QStringLiteral("pelle scura")));
  EXPECT_TRUE(jobPayloads(backend).empty()) << "7 px of the view inside the sheet";

  view->position = QPointF(paint.width() - 40, -20);
  orv::testing::waitTask(finale._fotoFinaleDalCorpo(ImageGenTier::draft, QStringLiteral("  pelle scura ")));
  ASSERT_EQ(jobPayloads(backend).size(), 1u);
  const Json payload = jobPayloads(backend).front();
  EXPECT_EQ(payload["mode"], "mockup");
  EXPECT_TRUE(payload["prompt"].get<std::string>().ends_with("Notes from the artist: pelle scura"));
  EXPECT_EQ(payload["image_quality"], "low");
  EXPECT_EQ(
      testing::fromPngDataUrl(QString::fromStdString(payload["reference_image_base64"].get<std::string>()))
          .size(),
      QSize(40, 80));
  while (AiJobService::maniglieInCorso().contiene(QStringLiteral("job-1"))) step("job-1");
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(*s);
  ASSERT_TRUE(waitUntil([&] { return ai->_personalReadyItems.size() == 1; }));
  EXPECT_TRUE(ai->_personalReadyItems.front().id.startsWith(QStringLiteral("foto_finale_")));
}

}  // namespace
}  // namespace orv::ui
