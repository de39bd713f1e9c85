#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/provider_container.h"
#include "platform/testing/wait_task.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using namespace orv::ui;

CanvasHostConfig hostConfig(std::shared_ptr<ApiClient> client) {
  CanvasHostConfig config;
  config.api = std::move(client);
  return config;
}

// An editor over the stand-in's back end, saving lessons into a temporary documents folder.
struct LessonEditor : testing::StandinClient {
  LessonEditor() { testing::fixedAppVersion(); }

  QTemporaryDir documents;
  std::shared_ptr<ApiClient> client = makeClient();
  orv::ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(hostConfig(client))}};
  orv::ManualTimerService timers{1'767'225'600'000'000};
  DesignScreenState state{DesignScreenServices{
      .container = &container, .timers = &timers, .documentsFolder = documents.path().toStdU16String()}};
  std::vector<QString> notices;
  DesignScreenTechniqueHud hud{state, [this](const QString& text, bool) { notices.push_back(text); }};

  std::filesystem::path lessons() const {
    return std::filesystem::path(documents.path().toStdU16String()) / "zr_technique_lessons";
  }
  void recordStroke() {
    state._techniqueRecorder.recording = true;
    for (int i = 0; i < 3; ++i)
      state._techniqueRecorder.sample(timers.nowMicros() + i * 10'000, i, 0, 0.5, 1, 300, 0);
    state._techniqueRecorder.finishStroke(std::nullopt);
  }
};

TEST(TechniqueLessonStandin, ASavedLessonIsPostedAndMovedToSent) {
  LessonEditor e;
  waitTask(e.client->init());
  e.recordStroke();
  waitTask(e.hud._saveTechniqueLesson());
  const auto posts = e.server.requestsTo("POST", "/canvas/v1/dev/technique-lesson");
  ASSERT_EQ(posts.size(), 1u);
  const orv::Json body = orv::Json::parse(posts[0].body);
  EXPECT_EQ(body["version"], 2);
  EXPECT_EQ(body["technique"], "linea");
  EXPECT_EQ(body["strokes"].size(), 1u);
  EXPECT_TRUE(posts[0].hasHeader("authorization"));
  EXPECT_EQ(e.notices, std::vector<QString>{QStringLiteral("Lezione salvata e inviata: 1 tratti · Linea")});
  EXPECT_EQ(e.state._techniqueLessonStatus.value(),
            QStringLiteral("Sull'iPad: 0 da inviare · 1 arrivate al server"));
  EXPECT_TRUE(std::filesystem::is_empty(e.lessons() / "inviate") == false);
  EXPECT_TRUE(e.state._techniqueRecorder.strokes.empty());
}

TEST(TechniqueLessonStandin, ARefusedLessonStaysPendingWithTheBackEndsReason) {
  LessonEditor e;
  waitTask(e.client->init());
  e.server.setReply("POST", "/canvas/v1/dev/technique-lesson",
                    standin::CannedReply{200, R"({"ok": false, "error": "quota"})"});
  e.recordStroke();
  waitTask(e.hud._saveTechniqueLesson());
  EXPECT_EQ(e.notices.back(),
            QStringLiteral("Lezione salvata: 1 tratti · Linea. Non è partita: la invio appena c'è rete"));
  EXPECT_EQ(e.state._techniqueLessonStatus.value(),
            QStringLiteral("Sull'iPad: 1 da inviare · 0 arrivate al server\n"
                           "Ultimo invio non riuscito: technique lesson rejected: quota"));

  e.server.clearReplies();
  const auto sent = waitTask(e.hud._sendTechniqueLessons());
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->sent, 1);
  EXPECT_EQ(e.notices.back(), QStringLiteral("Lezioni inviate: 1"));
  EXPECT_EQ(e.server.requestsTo("POST", "/canvas/v1/dev/technique-lesson").size(), 2u);
}

}  // namespace
}  // namespace zr
