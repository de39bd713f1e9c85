#include "orv_canvas_ui/src/api/canvas_api_errors.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A table that knows only these keys.
QString translate(const QString& key) {
  if (key == "design.api_error_quota") return QStringLiteral("Quota finita");
  if (key == "design.api_error_timeout") return QStringLiteral("Troppo lento");
  return key;
}

HttpFailure withBody(int status, const char* body) {
  return HttpFailure(HttpFailureKind::badResponse, QString(), HttpReply{status, QByteArray(body), {}});
}

TEST(CanvasApiErrorsTest, UserTextsForEachKindOfFailure) {
  EXPECT_EQ(formatCanvasApiError(QStringLiteral("quota"), translate), "Quota finita");
  EXPECT_EQ(formatCanvasApiError(QStringLiteral("job_lost"), translate),
            "The AI job did not complete. Please try again.");
  EXPECT_EQ(
      formatCanvasApiError(CanvasApiException(QStringLiteral("x_code"), QStringLiteral("a hint")), translate),
      "a hint");
  EXPECT_EQ(formatCanvasApiError(CanvasApiException(QStringLiteral("x_code")), translate), "x_code");
  EXPECT_EQ(formatCanvasApiError(withBody(500, R"({"error": "quota"})"), translate), "Quota finita");
  EXPECT_EQ(formatCanvasApiError(withBody(401, "not json"), translate), "Session expired or invalid");
  EXPECT_EQ(formatCanvasApiError(HttpFailure(HttpFailureKind::receiveTimeout, QString()), translate),
            "Troppo lento");
  EXPECT_EQ(formatCanvasApiError(HttpFailure(HttpFailureKind::connectionError, QString()), translate),
            "Cannot reach the server");
  EXPECT_EQ(formatCanvasApiError(std::runtime_error("upstream missing_openai_key"), translate),
            "OpenAI key required");
  const QString longText = QStringLiteral("Long message ") + QString(300, QLatin1Char('x'));
  const QString cut = formatCanvasApiError(longText, translate);
  EXPECT_EQ(cut.size(), 121);
  EXPECT_TRUE(cut.endsWith(QStringLiteral("\u2026")));
}

TEST(CanvasApiErrorsTest, RepliesAreMapsAndOkFalseThrows) {
  EXPECT_TRUE(parseCanvasApiResponse(Json::array()).empty());
  EXPECT_EQ(parseCanvasApiResponse(Json{{"ok", true}, {"a", 1}})["a"], 1);
  EXPECT_NO_THROW(parseCanvasApiResponse(Json{{"ok", 0}}));  // only exactly false refuses
  EXPECT_THROW(parseCanvasApiResponse(Json{{"ok", false}}), CanvasApiException);
  EXPECT_TRUE(sembraCodiceErrore(QStringLiteral("a.b:c-d_9")));
  EXPECT_FALSE(sembraCodiceErrore(QStringLiteral("Upper")));
  EXPECT_FALSE(sembraCodiceErrore(QStringLiteral("9starts")));
}

}  // namespace
}  // namespace orv::ui
