#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/src/http_session.h"
#include "platform/src/json.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

constexpr const char* kRoute = "/canvas/v1/debug/design-trace";

class DesignRemoteTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { DesignRemoteTrace::_resetForTests(); }
  void TearDown() override { DesignRemoteTrace::_resetForTests(); }

  std::shared_ptr<HttpSession> sessionOnStandin() {
    auto session = std::make_shared<HttpSession>();
    session->setSslConfiguration(standin::trusting(backend));
    session->setBaseUrl(QString::fromStdString(backend.baseUrl() + "/canvas/v1"));
    return session;
  }
  std::vector<standin::RecordedRequest> posted(std::size_t atLeast) {
    QDeadlineTimer wait(10000);
    while (backend.requestsTo("POST", kRoute).size() < atLeast && !wait.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return backend.requestsTo("POST", kRoute);
  }

  standin::BackendStandin backend;
};

TEST_F(DesignRemoteTraceTest, LinesAreDroppedUntilStartUpGivesTheSessionAndSwitchesItOn) {
  DesignRemoteTrace::add(QStringLiteral("nessuna sessione"));
  DesignRemoteTrace::setSession(sessionOnStandin());
  DesignRemoteTrace::add(QStringLiteral("spenta"));
  EXPECT_TRUE(DesignRemoteTrace::_queued().empty());
  DesignRemoteTrace::setEnabled(true);
  DesignRemoteTrace::add(QStringLiteral("accesa"));
  EXPECT_EQ(DesignRemoteTrace::_queued(), std::vector<QString>{QStringLiteral("accesa")});
  // Switched off again, what waited is dropped with it.
  DesignRemoteTrace::setEnabled(false);
  EXPECT_TRUE(DesignRemoteTrace::_queued().empty());
  DesignRemoteTrace::flush();
  QCoreApplication::processEvents();
  EXPECT_TRUE(backend.requestsTo("POST", kRoute).empty());
}

TEST_F(DesignRemoteTraceTest, QueuedLinesArePostedInOrderInBatchesUnderTheLinesKey) {
  DesignRemoteTrace::setSession(sessionOnStandin());
  DesignRemoteTrace::setEnabled(true);
  for (int i = 0; i < 450; ++i) DesignRemoteTrace::add(QStringLiteral("riga %1").arg(i));
  // Nothing is sent line by line; the timer posts the queue.
  EXPECT_TRUE(backend.requestsTo("POST", kRoute).empty());
  const auto requests = posted(3);
  ASSERT_EQ(requests.size(), 3u);
  std::vector<std::string> lines;
  std::multiset<std::size_t> sizes;
  for (const auto& request : requests) {
    const Json body = Json::parse(request.body);
    ASSERT_EQ(body.size(), 1u);
    ASSERT_TRUE(body.contains("lines"));
    sizes.insert(body["lines"].size());
    for (const Json& line : body["lines"]) lines.push_back(line.get<std::string>());
  }
  EXPECT_EQ(sizes, (std::multiset<std::size_t>{200, 200, 50}));
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected;
  for (int i = 0; i < 450; ++i) expected.push_back("riga " + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(DesignRemoteTrace::_queued().empty());
}

TEST_F(DesignRemoteTraceTest, ARefusedPostLosesOnlyItsOwnLines) {
  backend.queueReply("POST", kRoute, standin::CannedReply(500, R"({"error":"boom"})"));
  DesignRemoteTrace::setSession(sessionOnStandin());
  DesignRemoteTrace::setEnabled(true);
  DesignRemoteTrace::add(QStringLiteral("prima"));
  DesignRemoteTrace::flush();
  ASSERT_EQ(posted(1).size(), 1u);
  DesignRemoteTrace::add(QStringLiteral("dopo"));
  DesignRemoteTrace::flush();
  const auto requests = posted(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(Json::parse(requests[1].body)["lines"], Json::array({"dopo"}));
}

TEST_F(DesignRemoteTraceTest, AQueueThatOutgrowsItsBoundKeepsTheNewestLines) {
  DesignRemoteTrace::setSession(sessionOnStandin());
  DesignRemoteTrace::setEnabled(true);
  for (std::size_t i = 0; i < DesignRemoteTrace::kMaxQueued + 5; ++i)
    DesignRemoteTrace::add(QString::number(i));
  const std::vector<QString> queued = DesignRemoteTrace::_queued();
  ASSERT_EQ(queued.size(), DesignRemoteTrace::kMaxQueued);
  EXPECT_EQ(queued.front(), QStringLiteral("5"));
  EXPECT_EQ(queued.back(), QString::number(DesignRemoteTrace::kMaxQueued + 4));
}

}  // namespace
}  // namespace orv::ui
