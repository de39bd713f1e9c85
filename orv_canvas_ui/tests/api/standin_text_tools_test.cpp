#include <gtest/gtest.h>

#include <QImage>

#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

using ::orv::testing::waitTask;

// The stand-in's text tools as the studio reaches them: lettering at once, font jobs over
// three polls, and the pictures on the second origin.
struct StandinTextTools : ::testing::Test {
  StandinTextTools() {
    session.setBaseUrl(QString::fromStdString(backend.baseUrl()));
    session.setSslConfiguration(standin::trusting(backend));
    // Signed in as a new device, as the studio is at its first start.
    const Json device = send("POST", QStringLiteral("/canvas/v1/auth/device"), Json::object());
    token = QByteArray("Bearer ") + QByteArray::fromStdString(device.value("token", std::string()));
  }
  ~StandinTextTools() override { HttpSession::closeIdleConnections(); }
  Json send(const char* method, const QString& path, std::optional<Json> body = std::nullopt) {
    HttpRequest request =
        httpRequest(method, path,
                    body ? std::optional<QByteArray>(QByteArray::fromStdString(body->dump())) : std::nullopt);
    request.headers.emplace_back("Content-Type", "application/json");
    if (!token.isEmpty()) request.headers.emplace_back("Authorization", token);
    request.acceptAnyStatus = true;
    const HttpReply reply = waitTask(session.send(std::move(request)));
    return Json::parse(reply.body.toStdString(), nullptr, false);
  }
  QImage picture(const std::string& url) {
    HttpRequest request = httpRequest("GET", QString::fromStdString(url));
    return QImage::fromData(waitTask(session.send(std::move(request))).body);
  }
  standin::BackendStandin backend;
  HttpSession session;
  QByteArray token;
};

TEST_F(StandinTextTools, AStylePromptIsWrittenFromExamplePicturesOnly) {
  const Json asked =
      send("POST", "/canvas/v1/tools/style-prompt",
           Json{{"images_base64", {"data:image/jpeg;base64,/9j/", "data:image/png;base64,iVBO"}},
                {"style", "blackwork"}});
  ASSERT_TRUE(asked.contains("prompt")) << asked.dump();
  EXPECT_NE(asked["prompt"].get<std::string>().find("blackwork"), std::string::npos);
  EXPECT_NE(asked["prompt"].get<std::string>().find("2 examples"), std::string::npos);
  EXPECT_TRUE(
      send("POST", "/canvas/v1/tools/style-prompt", Json{{"images_base64", Json::array()}, {"style", "x"}})
          .contains("error"));
  EXPECT_TRUE(send("POST", "/canvas/v1/tools/style-prompt",
                   Json{{"images_base64", {"not a data url"}}, {"style", "x"}})
                  .contains("error"));
}

TEST_F(StandinTextTools, LetteringAnswersAPictureAndAFontJobEndsWithAGlyphPerCharacter) {
  const Json reference = {{"reference_image_base64", "data:image/png;base64,iVBORw0KGgo="}};
  Json lettering = reference;
  lettering["text"] = "Amore";
  const Json drawn = send("POST", "/canvas/v1/tools/generate-lettering", lettering);
  ASSERT_TRUE(drawn.contains("image_url")) << drawn.dump();
  EXPECT_FALSE(picture(drawn["image_url"].get<std::string>()).isNull());
  EXPECT_TRUE(send("POST", "/canvas/v1/tools/generate-lettering", reference).contains("error")) << "no text";

  Json font = reference;
  font["font_name"] = "My Font";
  font["charset"] = "full";
  const Json started = send("POST", "/canvas/v1/tools/generate-font-job", font);
  ASSERT_TRUE(started.contains("job_id")) << started.dump();
  const QString poll = QStringLiteral("/canvas/v1/tools/font-jobs/") +
                       QString::fromStdString(started["job_id"].get<std::string>());
  EXPECT_EQ(send("GET", poll)["status"], "queued");
  const Json running = send("GET", poll);
  EXPECT_EQ(running["status"], "running");
  EXPECT_LT(running["done"].get<int>(), running["total"].get<int>());
  const Json done = send("GET", poll);
  ASSERT_EQ(done["status"], "done");
  ASSERT_EQ(done["characters"].size(), 62u);
  EXPECT_EQ(done["characters"][0]["char"], "A");
  EXPECT_FALSE(picture(done["characters"][0]["image_url"].get<std::string>()).isNull());
  EXPECT_TRUE(send("GET", QStringLiteral("/canvas/v1/tools/font-jobs/nope")).contains("error"));
}

// Compose turns share the job route: each opens or continues a session that keeps the
// images it was sent as references.
TEST_F(StandinTextTools, ComposeTurnsKeepASessionWhoseReferencesAreTheImagesSent) {
  const auto turn = [&](Json payload) {
    const Json started = send("POST", "/canvas/v1/jobs", Json{{"payload", std::move(payload)}});
    const QString poll =
        QStringLiteral("/canvas/v1/jobs/") + QString::fromStdString(started.value("job_id", ""));
    send("GET", poll);
    send("GET", poll);
    return send("GET", poll);
  };
  const Json image{{"role", "subject"}, {"name", "Ref 1"}, {"image_base64", "AAAA"}};
  const Json first = turn(Json{{"mode", "compose"}, {"prompt", "a rose"}, {"images", {image}}});
  ASSERT_EQ(first["status"], "succeeded") << first.dump();
  const std::string session = first["result"]["session_id"].get<std::string>();
  EXPECT_EQ(first["result"]["turn"], 1);
  ASSERT_EQ(first["result"]["refs"].size(), 1u);
  EXPECT_EQ(first["result"]["refs"][0]["name"], "Ref 1");
  EXPECT_FALSE(picture(first["image_url"].get<std::string>()).isNull());

  const Json second =
      turn(Json{{"mode", "compose"}, {"prompt", "b"}, {"session_id", session}, {"images", {image}}});
  EXPECT_EQ(second["result"]["session_id"], session);
  EXPECT_EQ(second["result"]["turn"], 2);
  const Json read =
      send("GET", QStringLiteral("/canvas/v1/compose/sessions/") + QString::fromStdString(session));
  EXPECT_EQ(read["session"]["refs"].size(), 2u) << read.dump();
  EXPECT_TRUE(send("GET", QStringLiteral("/canvas/v1/compose/sessions/none")).contains("error"));
  EXPECT_FALSE(turn(Json{{"mode", "generate"}, {"prompt", "x"}}).contains("result")) << "not a compose job";
}

// The editor's one-step image actions share the job route; each mode is refused without what
// it redraws from or is asked to draw, as the back end refuses it.
TEST_F(StandinTextTools, TheOneStepImageModesAreRefusedWithoutWhatTheyNeed) {
  const std::string reference = "iVBORw0KGgo=";
  const struct {
    Json payload;
    std::string error;  // empty: accepted
  } cases[] = {
      {{{"mode", "variant"}, {"reference_image_base64", reference}, {"variant_creativity", 0.45}}, ""},
      {{{"mode", "variant"}, {"reference_image_base64", reference}, {"variant_creativity", 1}}, ""},
      {{{"mode", "variant"}, {"reference_image_base64", reference}}, "invalid_creativity"},
      {{{"mode", "variant"}, {"reference_image_base64", reference}, {"variant_creativity", 1.4}},
       "invalid_creativity"},
      {{{"mode", "variant"}, {"reference_image_base64", reference}, {"variant_creativity", "0.4"}},
       "invalid_creativity"},
      {{{"mode", "variant"}, {"variant_creativity", 0.45}}, "reference_required"},
      {{{"mode", "reference"}, {"reference_image_base64", reference}, {"style", "fineline"}}, ""},
      {{{"mode", "reference"}, {"reference_image_base64", ""}}, "reference_required"},
      {{{"mode", "decompose_lines"}, {"reference_image_base64", reference}}, ""},
      {{{"mode", "decompose_grays"}, {"reference_image_base64", reference}}, ""},
      {{{"mode", "decompose_blacks"}, {"reference_image_base64", reference}}, ""},
      {{{"mode", "decompose_blacks"}}, "reference_required"},
      {{{"mode", "decompose_colours"}, {"reference_image_base64", reference}}, "unknown_mode"},
      {{{"mode", "mockup"}, {"reference_image_base64", reference}, {"prompt", "a photo"}}, ""},
      {{{"mode", "mockup"}, {"reference_image_base64", reference}}, "prompt_required"},
      {{{"mode", "analyze_draw"}, {"reference_image_base64", reference}, {"prompt", "fix"}}, ""},
      {{{"mode", "analyze_draw"}, {"reference_image_base64", reference}, {"prompt", ""}}, "prompt_required"},
      {{{"mode", "analyze_draw"}, {"prompt", "fix"}}, "reference_required"},
      // Modes of other features keep their own checks.
      {{{"prompt", "a rose"}}, ""},
  };
  for (const auto& c : cases) {
    const Json answer = send("POST", "/canvas/v1/jobs", Json{{"payload", c.payload}});
    if (c.error.empty()) {
      EXPECT_TRUE(answer.contains("job_id")) << c.payload.dump() << " " << answer.dump();
    } else {
      EXPECT_EQ(answer.value("error", std::string()), c.error) << c.payload.dump();
    }
  }
}

}  // namespace
}  // namespace orv::ui
