#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/file_picker.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "tools/backend_standin/local_http_server.h"

namespace orv::ui {
namespace {

// A back end whose posts answer one set reply and whose font job polls answer the queued
// replies in turn ("running" once they run out).
class ScriptedApi : public testing::LocalCanvasApi {
 public:
  ScriptedApi() : LocalCanvasApi(QStringLiteral("http://127.0.0.1:9/canvas/v1")) {}
  QCoro::Task<Json> post(QString path, Json body) override {
    posts.emplace_back(path, body);
    co_return postReply;
  }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray, QString path, CanvasApiRawOptions) override {
    polled.push_back(path);
    if (polls.empty()) co_return CanvasApiRawResponse{200, Json{{"status", "running"}}, std::nullopt};
    CanvasApiRawResponse reply = polls.front();
    polls.pop_front();
    co_return reply;
  }
  void queue(int status, Json body) {
    polls.push_back(CanvasApiRawResponse{status, std::move(body), std::nullopt});
  }

  Json postReply = Json{{"job_id", "f1"}};
  std::vector<std::pair<QString, Json>> posts;
  std::deque<CanvasApiRawResponse> polls;
  std::vector<QString> polled;
};

CanvasHostConfig hostWith(std::shared_ptr<CanvasApi> api) {
  CanvasHostConfig host;
  host.api = std::move(api);
  return host;
}

// An editor on hand-driven time with its notices on a host, talking to the scripted back end.
struct FontJobs {
  FontJobs() {
    PortfolioNamespace::install({QStringLiteral("dev:jobs"), CanvasPrincipalKind::device});
    notices.setChild(screen);
    state = std::make_unique<DesignScreenState>(
        DesignScreenServices{.container = &app.container, .timers = &timers});
    state->_screenWidget = screen;
    // The process's font store keeps its files and list in this test's places.
    CustomFontStore::Servizi servizi;
    servizi.preferences = app.preferences;
    servizi.dataRoot = [root = app.dataRoot.path()] { return root; };
    CustomFontStore::instance().collega(servizi);
  }
  ~FontJobs() {
    state.reset();
    PortfolioNamespace::clear();
  }
  std::vector<TextFontJobBridgeItem>& jobs() { return TextAiJobsRecord::of(*state)->_textFontJobs; }
  // One poll: 3 s pass and the reply is taken.
  void beat() {
    timers.advance(3'000'000);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QString pending() {
    return TenantPrefs(*app.preferences)
        .getString(QString::fromLatin1(DesignScreenUtils::kPendingFontJobsKey))
        .value.value_or(QString());
  }
  void setPending(const QString& text) {
    ASSERT_TRUE(TenantPrefs(*app.preferences)
                    .setString(QString::fromLatin1(DesignScreenUtils::kPendingFontJobsKey), text)
                    .ok());
  }
  static QString t(const char* key) { return S::current()->t(QString::fromLatin1(key)); }
  QCoro::Task<void> submit() {
    return DesignScreenUtils(*state)._submitAndPollFontJob(QStringLiteral(" My Font "),
                                                           QByteArray("\x89PNG\r\n\x1a\n", 8));
  }

  std::shared_ptr<ScriptedApi> api = std::make_shared<ScriptedApi>();
  AppContainer app{hostWith(api)};
  ManualTimerService timers{1'000'000'000};
  PortaAvvisi notices;
  QWidget* screen = new QWidget;
  std::unique_ptr<DesignScreenState> state;
};

TEST(TextFontJobs, TheRequestNamesTheFontAndTheTileFollowsThePollsProgress) {
  FontJobs c;
  QCoro::Task<void> running = c.submit();
  ASSERT_EQ(c.api->posts.size(), 1u);
  const auto& [path, body] = c.api->posts[0];
  EXPECT_EQ(path, QStringLiteral("/tools/generate-font-job"));
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"reference_image_base64", "font_name", "charset", "image_model",
                                            "image_size", "image_quality", "image_style", "image_n"}));
  EXPECT_EQ(body["font_name"], "My Font");
  EXPECT_EQ(body["charset"], "full");
  EXPECT_TRUE(body["reference_image_base64"].get<std::string>().starts_with("data:image/png;base64,"));
  ASSERT_EQ(c.jobs(), (std::vector<TextFontJobBridgeItem>{{"f1", "My Font", 2}}));
  EXPECT_EQ(c.pending(), QStringLiteral(R"([{"job_id":"f1","label":"My Font"}])"))
      << "kept as soon as it has an id";

  const struct {
    int status;
    Json reply;
    int progress;
  } polls[] = {{200, Json{{"status", "running"}}, 10},
               {200, Json{{"status", "queued"}}, 2},
               {200, Json{{"status", "running"}, {"done", 1}, {"total", 3}}, 33},
               {200, Json{{"status", "running"}, {"done", 0}, {"total", 50}}, 1},
               {200, Json{{"status", "running"}, {"done", 50}, {"total", 50}}, 99},
               {503, Json{{"error", "busy"}}, 99},
               {0, Json::object(), 99}};
  for (const auto& p : polls) {
    c.api->queue(p.status, p.reply);
    c.beat();
    ASSERT_EQ(c.jobs().size(), 1u) << p.reply.dump() << " " << p.status;
    EXPECT_EQ(c.jobs()[0].progress, p.progress) << p.reply.dump() << " " << p.status;
  }
  EXPECT_FALSE(c.pending().isEmpty()) << "the server's trouble and a lost reply keep the paid job";

  c.api->queue(404, Json{{"error", "job_not_found"}});
  c.beat();
  EXPECT_TRUE(c.jobs().empty());
  EXPECT_EQ(c.pending(), QStringLiteral("[]"));
  EXPECT_TRUE(running.isReady());
}

TEST(TextFontJobs, EachEndOfAJobShowsItsNoticeAndClearsItsPendingEntry) {
  standin::LocalHttpServer glyphs([](httplib::Server& s) {
    s.Get("/g.png", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(testing::pngOf(testing::filled(20, 30, Qt::black)).toStdString(), "image/png");
    });
  });
  const struct {
    const char* name;
    Json reply;
    QString notice;
  } ends[] = {
      {"done without characters", Json{{"status", "done"}, {"characters", Json::array()}},
       FontJobs::t("design.font_import_failed")},
      {"error without message", Json{{"status", "error"}}, FontJobs::t("common.error") + ": font_job_failed"},
      {"done",
       Json{{"status", "done"},
            {"characters", Json::array({Json{{"char", "A"}, {"image_url", glyphs.url("/g.png")}}})}},
       FontJobs::t("design.font_imported") + ": My_Font"},
  };
  for (const auto& e : ends) {
    FontJobs c;
    auto edited = std::make_shared<TextElement>();
    c.state->_testoInModifica = edited;
    QCoro::Task<void> running = c.submit();
    c.api->queue(200, e.reply);
    c.beat();
    for (int i = 0; i < 3000 && !running.isReady(); ++i) QTest::qWait(10);
    ASSERT_TRUE(running.isReady()) << e.name;
    EXPECT_TRUE(c.jobs().empty()) << e.name;
    EXPECT_EQ(c.pending(), QStringLiteral("[]")) << e.name;
    EXPECT_EQ(c.notices.testo(), e.notice) << e.name;
    if (QString::fromLatin1(e.name) == QLatin1String("done")) {
      const std::vector<TextFontReadyBridgeItem> ready = TextAiJobsRecord::of(*c.state)->_textFontReady;
      ASSERT_EQ(ready.size(), 1u);
      EXPECT_EQ(ready[0], (TextFontReadyBridgeItem{"ready_f1", "My_Font", "My Font"}));
      EXPECT_EQ(c.state->_textDefaultFontFamily, QStringLiteral("My_Font"));
      EXPECT_EQ(edited->fontFamily, QStringLiteral("My_Font"));
      EXPECT_TRUE(CustomFontStore::instance().isBitmapFamily(QStringLiteral("My_Font")));
    }
  }
  HttpSession::closeIdleConnections();
}

TEST(TextFontJobs, NoJobIdIsAFailureAndNineHundredSecondsWithoutAnEndGiveUp) {
  {
    FontJobs c;
    c.api->postReply = Json{{"ok", true}};
    QCoro::Task<void> running = c.submit();
    EXPECT_TRUE(running.isReady());
    EXPECT_TRUE(c.jobs().empty());
    EXPECT_TRUE(c.pending().isEmpty());
    EXPECT_EQ(c.notices.testo(), FontJobs::t("design.font_import_failed"));
  }
  FontJobs c;
  QCoro::Task<void> running = c.submit();
  for (int i = 0; i < 300 && !running.isReady(); ++i) c.beat();
  EXPECT_TRUE(running.isReady());
  EXPECT_EQ(c.api->polled.size(), 300u);
  EXPECT_TRUE(c.jobs().empty());
  EXPECT_EQ(c.pending(), QStringLiteral("[]"));
  EXPECT_EQ(c.notices.testo(), FontJobs::t("design.font_import_failed"));
}

TEST(TextFontJobs, AJobLeftRunningByAClosedEditorIsPolledAgainByTheNextOne) {
  FontJobs c;
  {
    QCoro::Task<void> running = c.submit();
    c.beat();
    c.state.reset();  // the editor closes mid-poll
    c.beat();
  }
  EXPECT_EQ(c.pending(), QStringLiteral(R"([{"job_id":"f1","label":"My Font"}])"));
  c.setPending(QStringLiteral(R"([{"job_id":"f1"},{"label":"no id"},7,{"job_id":"f1","label":"twice"}])"));
  c.state = std::make_unique<DesignScreenState>(
      DesignScreenServices{.container = &c.app.container, .timers = &c.timers});
  DesignScreenUtils(*c.state)._resumePendingFontJobs();
  ASSERT_EQ(c.jobs(), (std::vector<TextFontJobBridgeItem>{{"f1", "Font", 5}}));
  const std::size_t before = c.api->polled.size();
  c.beat();
  EXPECT_EQ(c.api->polled.size(), before + 1);
  EXPECT_EQ(c.api->polled.back(), QStringLiteral("/tools/font-jobs/f1"));
  c.setPending(QStringLiteral("not json"));
  DesignScreenUtils::_clearPendingFontJob(*c.app.preferences, QStringLiteral("f1"));
  EXPECT_EQ(c.pending(), QStringLiteral("not json")) << "an unreadable list is left as it is";
}

TEST(TextFontJobs, LetteringSendsTheTrimmedTextAndItsTierAndShowsItsResultOrItsError) {
  FontJobs c;
  TextAiJobsRecord::of(*c.state)->_textAiReferenceBytes = QByteArray("\xFF\xD8\xFF\xE0", 4);
  c.api->postReply = Json{{"image_url", "https://files/l.png"}};
  QCoro::Task<void> draft =
      DesignScreenUtils(*c.state)._generateTextAiLettering(QStringLiteral("  Amore "), ImageGenTier::draft);
  ASSERT_TRUE(draft.isReady());
  const Json& body = c.api->posts.back().second;
  EXPECT_EQ(c.api->posts.back().first, QStringLiteral("/tools/generate-lettering"));
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"reference_image_base64", "text", "image_model", "image_size",
                                            "image_quality", "image_style", "image_n"}));
  EXPECT_EQ(body["text"], "Amore");
  EXPECT_TRUE(body["reference_image_base64"].get<std::string>().starts_with("data:image/jpeg;base64,"));
  EXPECT_EQ(body["image_size"], "1024x1024");
  EXPECT_EQ(body["image_quality"], "low");
  EXPECT_EQ(body["image_n"], 1);
  const std::vector<AiJobBridgeItem>& results = TextAiJobsRecord::of(*c.state)->_textAiResults;
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].jobId.startsWith(QStringLiteral("txtai_")));
  EXPECT_EQ(results[0].label, QStringLiteral("Amore"));
  EXPECT_EQ(results[0].imageUrl, QStringLiteral("https://files/l.png"));
  EXPECT_TRUE(TextAiJobsRecord::of(*c.state)->_textAiJobs.empty());

  c.api->postReply = Json::object();
  QCoro::Task<void> failed = DesignScreenUtils(*c.state)._generateTextAiLettering(QStringLiteral("Amore"),
                                                                                  ImageGenTier::finalDrawing);
  EXPECT_EQ(c.api->posts.back().second["image_quality"], "high");
  EXPECT_EQ(c.notices.testo(), FontJobs::t("common.error") + ": image_generation_failed");
  EXPECT_EQ(TextAiJobsRecord::of(*c.state)->_textAiResults.size(), 1u);
}

// A picker that hands over one photo's bytes.
class OnePhotoPicker : public FilePicker {
 public:
  QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest) override {
    ++asked;
    co_return PickedFile{QStringLiteral("lettering.png"), std::nullopt, QByteArray("\x89PNG", 4)};
  }
  int asked = 0;
};

// The photos the text AI starts from: the reference is kept, and a photo of lettering with
// the name given in the dialog starts a font job that shows its tile.
TEST(TextFontJobs, APickedPhotoBecomesTheReferenceOrWithItsNameStartsAnAiFont) {
  auto api = std::make_shared<ScriptedApi>();
  OnePhotoPicker picker;
  ::orv::testing::TempDir root;
  ManualFrameScheduler frames;
  ManualTimerService timers{1'000'000'000};
  ProviderContainer container{{frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(hostWith(api)),
                               preferencesProvider.overrideWithValue(
                                   std::shared_ptr<Preferences>(std::make_shared<MemoryPreferences>())),
                               libraryDataRootProvider.overrideWithValue(root.path()),
                               filePickerProvider.overrideWithValue(&picker)}};
  PortfolioNamespace::install({QStringLiteral("dev:photo"), CanvasPrincipalKind::device});
  QWidget screen;
  screen.resize(800, 600);
  screen.show();
  auto state =
      std::make_unique<DesignScreenState>(DesignScreenServices{.container = &container, .timers = &timers});
  state->_screenWidget = &screen;

  waitForTask(DesignScreenUtils(*state)._pickTextAiReference());
  EXPECT_EQ(TextAiJobsRecord::of(*state)->_textAiReferenceBytes, QByteArray("\x89PNG", 4));

  QCoro::Task<void> font = DesignScreenUtils(*state)._importAiFontFromGallery();
  QPushButton* start = nullptr;
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return (start = screen.findChild<QPushButton*>("font-ai-avvia")); }, 30'000));
  auto* name = screen.findChild<QLineEdit*>(QStringLiteral("font-ai-nome"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("My Font"));
  name->setText(QStringLiteral(" Gotico "));
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !api->posts.empty(); }, 30'000));
  EXPECT_EQ(api->posts[0].second["font_name"], "Gotico");
  EXPECT_EQ(TextAiJobsRecord::of(*state)->_textFontJobs,
            (std::vector<TextFontJobBridgeItem>{{"f1", "Gotico", 2}}));
  EXPECT_EQ(picker.asked, 2);
  state.reset();
  PortfolioNamespace::clear();
}

}  // namespace
}  // namespace orv::ui
