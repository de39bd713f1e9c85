#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

constexpr const char* kTraceRoute = "/canvas/v1/debug/design-trace";

class DesignRemoteTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesignRemoteTrace::_resetForTests();
    DesignRemoteTrace::setTimers(&timers);
    backend.setReply("POST", kTraceRoute, standin::CannedReply(200, "{}"));
  }
  void TearDown() override { DesignRemoteTrace::_resetForTests(); }

  void switchOn() {
    auto session = std::make_shared<HttpSession>();
    session->setSslConfiguration(standin::trusting(backend));
    session->setBaseUrl(QString::fromStdString(backend.baseUrl() + "/canvas/v1"));
    DesignRemoteTrace::setSession(session);
    DesignRemoteTrace::setEnabled(true);
  }
  void enqueue(int lines) {
    for (int i = 0; i < lines; ++i)
      DesignRemoteTrace::enqueueNumeri(QStringLiteral("misura.tratto"), Json{{"n", next_++}});
  }
  std::vector<standin::RecordedRequest> posted(std::size_t atLeast) {
    QDeadlineTimer wait(10000);
    while (backend.requestsTo("POST", kTraceRoute).size() < atLeast && !wait.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return backend.requestsTo("POST", kTraceRoute);
  }
  void waitUntilSent() {
    QDeadlineTimer wait(10000);
    while (DesignRemoteTrace::_sending() && !wait.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  ManualTimerService timers;
  standin::BackendStandin backend;
  int next_ = 0;
};

TEST_F(DesignRemoteTraceTest, NothingIsKeptUntilStartUpSwitchesItOnWithASession) {
  enqueue(1);
  EXPECT_TRUE(DesignRemoteTrace::_pending().empty());
  switchOn();
  DesignRemoteTrace::setEnabled(false);
  enqueue(1);
  EXPECT_TRUE(DesignRemoteTrace::_pending().empty());
}

TEST_F(DesignRemoteTraceTest, LinesArePostedAfterTwoSecondsOrAtOnceWhenTwentyFourWait) {
  switchOn();
  enqueue(3);
  const std::vector<Json> pending = DesignRemoteTrace::_pending();
  ASSERT_EQ(pending.size(), 3U);
  EXPECT_EQ(pending[0].begin().key(), "ts");
  EXPECT_EQ(pending[0]["where"], "misura.tratto");
  EXPECT_EQ(pending[0]["fields"], (Json{{"n", 0}}));
  timers.advance(1'999'000);
  EXPECT_EQ(DesignRemoteTrace::_pending().size(), 3U);
  timers.advance(1'000);
  auto requests = posted(1);
  ASSERT_EQ(requests.size(), 1U);
  const Json body = Json::parse(requests[0].body);
  ASSERT_EQ(body["lines"].size(), 3U);
  EXPECT_EQ(body["lines"][2]["fields"]["n"], 2);
  waitUntilSent();

  enqueue(23);
  EXPECT_EQ(DesignRemoteTrace::_pending().size(), 23U);
  enqueue(1);  // the 24th
  EXPECT_TRUE(DesignRemoteTrace::_pending().empty());
  requests = posted(2);
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(Json::parse(requests[1].body)["lines"].size(), 24U);
}

TEST_F(DesignRemoteTraceTest, AFailedPostOfAHundredLinesGivesBackFortyAndTriesAgainAfterThreeSeconds) {
  switchOn();
  enqueue(24);  // posted at once
  ASSERT_TRUE(DesignRemoteTrace::_sending());
  enqueue(100);  // waits: one post at a time
  waitUntilSent();
  EXPECT_EQ(DesignRemoteTrace::_pending().size(), 100U);
  backend.queueReply("POST", kTraceRoute, standin::CannedReply(500, R"({"error":"boom"})"));
  timers.advance(3'000'000);  // the retry after a post that left lines behind
  waitUntilSent();
  ASSERT_EQ(posted(2).size(), 2U);
  const std::vector<Json> back = DesignRemoteTrace::_pending();
  ASSERT_EQ(back.size(), 40U);
  EXPECT_EQ(back.front()["fields"]["n"], 24);
  EXPECT_EQ(back.back()["fields"]["n"], 63);
  timers.advance(3'000'000);
  ASSERT_EQ(posted(3).size(), 3U);
  EXPECT_EQ(Json::parse(posted(3)[2].body)["lines"].size(), 40U);
}

TEST_F(DesignRemoteTraceTest, AFailedPostGivesNothingBackWhileTwoHundredLinesWait) {
  switchOn();
  backend.queueReply("POST", kTraceRoute, standin::CannedReply(500, R"({"error":"boom"})"));
  enqueue(24);  // flushed at once; the post is under way
  ASSERT_TRUE(DesignRemoteTrace::_sending());
  enqueue(200);
  waitUntilSent();
  ASSERT_EQ(posted(1).size(), 1U);
  EXPECT_EQ(DesignRemoteTrace::_pending().size(), 200U);
  EXPECT_EQ(DesignRemoteTrace::_pending().front()["fields"]["n"], 24);
}

}  // namespace
}  // namespace orv::ui
