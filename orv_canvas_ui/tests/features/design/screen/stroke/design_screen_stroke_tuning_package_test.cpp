#include <gtest/gtest.h>
#include <httplib.h>

#include <QClipboard>
#include <QGuiApplication>
#include <atomic>
#include <thread>

#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/share_sheet.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// The canvas API over a plain session to a local server, answering raw calls and counting
// sign-in checks.
class TuningCanvasApi final : public testing::LocalCanvasApi {
 public:
  explicit TuningCanvasApi(int port)
      : LocalCanvasApi(QStringLiteral("http://127.0.0.1:%1/canvas/v1").arg(port)) {}

  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                            CanvasApiRawOptions options) override {
    HttpRequest request;
    request.method = method;
    request.url = resolve(path);
    request.headers = {{"Content-Type", "application/json"}};
    if (options.jsonBody) request.body = QByteArray::fromStdString((*options.jsonBody)->dump());
    request.acceptAnyStatus = true;
    try {
      const HttpReply reply = co_await session_.send(request);
      co_return CanvasApiRawResponse{reply.statusCode, reply.json().value_or(Json::object()), std::nullopt};
    } catch (const HttpFailure&) {
      co_return CanvasApiRawResponse{};
    }
  }
  QCoro::Task<> ensureCanvasApiAuth() override {
    ++authCalls;
    co_return;
  }

  int authCalls = 0;
};

// A back end on 127.0.0.1 whose tuning route answers from a script of replies.
struct TuningServer {
  httplib::Server server;
  std::vector<std::pair<int, std::string>> replies;
  std::atomic<int> posts{0};
  std::string lastBody;
  int port = 0;
  std::thread thread;

  explicit TuningServer(std::vector<std::pair<int, std::string>> script) : replies(std::move(script)) {
    server.Post("/canvas/v1/dev/stroke-preset", [this](const httplib::Request& req, httplib::Response& res) {
      const int n = posts++;
      lastBody = req.body;
      const auto& [status, body] = replies[std::min<size_t>(static_cast<size_t>(n), replies.size() - 1)];
      res.status = status;
      res.set_content(body, "application/json");
    });
    server.set_keep_alive_max_count(1);  // each request on its own connection, so stop() is quick
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~TuningServer() {
    server.stop();
    thread.join();
  }
};

struct TuningEditor {
  ManualFrameScheduler frames;
  ManualTimerService timers;
  std::shared_ptr<TuningCanvasApi> api;
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<DesignScreenState> state;

  explicit TuningEditor(int port, bool devTools = false) : api(std::make_shared<TuningCanvasApi>(port)) {
    CanvasHostConfig config;
    config.api = api;
    config.chrome.devTools = devTools;
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{frameSchedulerProvider.overrideWithValue(&frames),
                                      canvasHostConfigProvider.overrideWithValue(config)});
    state = std::make_unique<DesignScreenState>(
        DesignScreenServices{.container = container.get(), .timers = &timers});
  }
};

TEST(DesignScreenStrokeTuningHud, OfferedOnlyWithDeveloperToolsAndTheEngine) {
  for (const bool devTools : {false, true}) {
    TuningEditor noEngine(1, devTools);
    noEngine.state->_machineSimulationOn = true;
    EXPECT_FALSE(DesignScreenStrokeTuningHud(*noEngine.state)._strokeTuningHudAvailable());
    InProcessEngine engine;
    TuningEditor e(1, devTools);
    giveGpuClient(*e.state);
    EXPECT_EQ(DesignScreenStrokeTuningHud(*e.state)._strokeTuningHudAvailable(), devTools) << devTools;
  }
}

TEST(DesignScreenStrokeTuningPackage, KeysInOrderWithEmptyDebugSamples) {
  TuningEditor e(1);
  const Json package = DesignScreenStrokeTuningHud(*e.state)._buildStrokeTuningPackage(
      QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
  std::vector<std::string> keys;
  for (const auto& item : package.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "exportedAt", "buildNote", "pipelinePath", "calibration",
                                            "pen", "simulation", "liveSession", "styles"}));
  EXPECT_EQ(package["type"], "zr_design_stroke_tuning_submit");
  EXPECT_EQ(package["exportedAt"], "2026-01-02T03:04:05.006");
  EXPECT_TRUE(package["pen"]["debugSamples"].empty());
  EXPECT_TRUE(package["simulation"]["debugSamples"].empty());
  EXPECT_EQ(package["calibration"]["stylusTipOffset"], (Json{{"x", 0.0}, {"y", 0.0}}));
  EXPECT_EQ(package["styles"]["catalogStyles"].size(), 7u);
}

TEST(DesignScreenStrokeTuningPackage, UploadAndFallbackToTheClipboard) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> replies;
    int posts;
    QString message;
    bool onClipboard;
  };
  const QString failed = QStringLiteral("Upload fallito \u2014 JSON in appunti / share sheet");
  const std::vector<Case> cases{
      {"ok",
       {{200, R"({"ok": true})"}},
       1,
       QStringLiteral("Preset salvato sul server \u2014 il dev legge zr-design-preset.json"),
       false},
      {"refused", {{200, R"({"ok": false})"}}, 1, failed, true},
      {"session recovered once",
       {{401, "{}"}, {200, R"({"ok": true})"}},
       2,
       QStringLiteral("Preset salvato sul server \u2014 il dev legge zr-design-preset.json"),
       false},
      {"server error",
       {{500, "{}"}},
       1,
       QStringLiteral("Upload fallito (status 500) \u2014 JSON in appunti / share sheet"),
       true},
  };
  QStringList shared;
  ShareSheet::setSharerForTest([&shared](const QString& text, const QString& subject) {
    shared = {text, subject};
    return false;
  });
  for (const Case& c : cases) {
    TuningServer server(c.replies);
    TuningEditor e(server.port);
    shared.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QString message =
        orv::testing::waitTask(DesignScreenStrokeTuningHud(*e.state)._submitStrokeTuningPackage());
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(server.posts.load(), c.posts) << c.name;
    const std::optional<Json> sent = parseJson(server.lastBody);
    ASSERT_TRUE(sent) << c.name;
    EXPECT_EQ((*sent)["type"], "zr_design_stroke_tuning_submit") << c.name;
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_EQ(clip != QStringLiteral("before"), c.onClipboard) << c.name;
    if (c.onClipboard) {
      EXPECT_EQ(parseJson(clip.toStdString()), sent) << c.name;
    }
    // The share sheet is offered the same text whenever the upload did not succeed.
    ASSERT_EQ(shared.size(), c.onClipboard ? 2 : 0) << c.name;
    if (c.onClipboard) {
      EXPECT_EQ(shared[0], clip) << c.name;
      EXPECT_TRUE(shared[1].startsWith(QStringLiteral("Velmora Design stroke tuning 20")))
          << shared[1].toStdString();
    }
  }
  ShareSheet::setSharerForTest({});
}

}  // namespace
}  // namespace orv::ui
