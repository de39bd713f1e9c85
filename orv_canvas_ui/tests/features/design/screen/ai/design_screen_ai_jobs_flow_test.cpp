#include <gtest/gtest.h>

#include <filesystem>

#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/screen/ai/ai_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai/png_data_url.h"
#include "platform/src/json.h"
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
  // One poll's wait, then its reply handled: the loop waits again, or has ended.
  void step(const char* id) {
    const std::size_t before = polls(id);
    timers.advance(2'000'000);
    waitUntil([&] { return polls(id) > before; });
    waitUntil([&] {
      return loopTimers() > 0 || !AiJobService::maniglieInCorso().contiene(QString::fromLatin1(id));
    });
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
