#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <set>

#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::readFileBytes;
using orv::testing::writeFileBytes;

class SessionSentinelTest : public ::testing::Test {
 protected:
  SessionSentinelTest() { SessionSentinel::_resetForTests(); }
  ~SessionSentinelTest() override { SessionSentinel::_resetForTests(); }

  fs::path folder() const { return dir.path() / "zr_telemetry"; }
  Json session() {
    SessionSentinel::_flushPending();
    return *parseJson(readFileBytes(folder() / "session_current.json"));
  }
  std::vector<Json> tombstones() const {
    std::vector<Json> out;
    if (!fs::exists(folder() / "tombstones.jsonl")) return out;
    const std::string text = readFileBytes(folder() / "tombstones.jsonl");
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts))
      out.push_back(*parseJson(line.toStdString()));
    return out;
  }
  static std::vector<std::string> phases(const Json& session) {
    std::vector<std::string> out;
    for (const Json& crumb : session["breadcrumbs"]) out.push_back(crumb["phase"]);
    return out;
  }
  // A stored session of an earlier run.
  void previousSession(bool clean, int crumbs) {
    Json list = Json::array();
    for (int i = 1; i <= crumbs; ++i)
      list.push_back({{"phase", "step." + std::to_string(i)}, {"ts", "2026-12-01T10:00:00.000Z"}});
    fs::create_directories(folder());
    writeFileBytes(folder() / "session_current.json", dumpJson(Json{{"sessionId", "old-1"},
                                                                    {"clean", clean},
                                                                    {"platform", "windows 10"},
                                                                    {"appVersion", "1.2.3"},
                                                                    {"breadcrumbs", list}}));
  }

  orv::testing::TempDir dir;
};

TEST_F(SessionSentinelTest, StartsASessionFileWithItsKeysInOrder) {
  SessionSentinel::init(dir.path());
  const Json s = session();
  std::vector<std::string> keys;
  for (const auto& [key, value] : s.items()) keys.push_back(key);
  EXPECT_EQ(keys.front(), "sessionId");
  EXPECT_EQ(keys[1], "clean");
  EXPECT_EQ(keys[2], "platform");
  EXPECT_EQ(keys.back(), "breadcrumbs");
  EXPECT_EQ(s["clean"], false);
  EXPECT_EQ(phases(s), std::vector<std::string>{"sentinel.start"});
  const QString id = QString::fromStdString(s["sessionId"]);
  EXPECT_TRUE(id.contains(QRegularExpression(QStringLiteral("^[0-9a-z]+-[0-9a-f]{4}$")))) << id.toStdString();
  EXPECT_TRUE(tombstones().empty());

  // A second start keeps the session and marks it running again.
  SessionSentinel::cleanExit();
  ASSERT_EQ(session()["clean"], true);
  SessionSentinel::init(dir.path());
  SessionSentinel::breadcrumb(QStringLiteral("strumento"), QStringLiteral("pen"));
  const Json again = session();
  EXPECT_EQ(again["sessionId"], s["sessionId"]);
  EXPECT_EQ(again["clean"], false);
  EXPECT_EQ(phases(again), (std::vector<std::string>{"sentinel.start", "sentinel.cleanExit",
                                                     "sentinel.resume", "strumento"}));
}

TEST_F(SessionSentinelTest, KeepsTheLastFiftyBreadcrumbsWithShortDetails) {
  SessionSentinel::init(dir.path());
  for (int i = 0; i < 60; ++i) SessionSentinel::breadcrumb(QStringLiteral("test.step"), QString::number(i));
  SessionSentinel::breadcrumb(QStringLiteral("test.long"), QString(250, QLatin1Char('x')));
  const Json s = session();
  ASSERT_EQ(s["breadcrumbs"].size(), 50u);
  EXPECT_EQ(s["breadcrumbs"][0]["detail"], "11");
  EXPECT_EQ(s["breadcrumbs"][49]["detail"].get<std::string>().size(), 200u);
  const QDateTime ts =
      QDateTime::fromString(QString::fromStdString(s["breadcrumbs"][49]["ts"]), Qt::ISODateWithMs);
  EXPECT_TRUE(ts.isValid());
  EXPECT_EQ(ts.timeSpec(), Qt::UTC);
}

// Save, replay and "app." steps are on disk when the call returns; others ride on one
// write 400 ms later.
TEST_F(SessionSentinelTest, SaveStepsAreWrittenAtOnceAndOthersLater) {
  SessionSentinel::init(dir.path());
  const auto onDisk = [&] { return phases(*parseJson(readFileBytes(folder() / "session_current.json"))); };
  SessionSentinel::breadcrumb(QStringLiteral("strumento"));
  EXPECT_EQ(onDisk().back(), "sentinel.start");
  for (const char* phase : {"savex", "replay.metal.end", "app.memory.pressure"}) {
    SessionSentinel::breadcrumb(QString::fromLatin1(phase));
    EXPECT_EQ(onDisk().back(), phase);
  }
  SessionSentinel::breadcrumb(QStringLiteral("strumento"));
  QDeadlineTimer wait(5000);
  while (onDisk().back() != "strumento" && !wait.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(onDisk().back(), "strumento");
  // "savex" did not open a save: the clean exit is not deferred.
  SessionSentinel::cleanExit();
  EXPECT_EQ(session()["clean"], true);
}

TEST_F(SessionSentinelTest, ACleanExitWaitsForEveryRunningSave) {
  SessionSentinel::init(dir.path());
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.end"));  // an end without a start
  SessionSentinel::breadcrumb(QStringLiteral("save.portfolio.start"));
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.start"));
  SessionSentinel::cleanExit();
  EXPECT_EQ(session()["clean"], false);
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.end"));
  EXPECT_EQ(session()["clean"], false);
  SessionSentinel::breadcrumb(QStringLiteral("save.portfolio.error"));
  const Json s = session();
  EXPECT_EQ(s["clean"], true);
  const std::vector<std::string> p = phases(s);
  EXPECT_EQ(std::vector<std::string>(p.end() - 2, p.end()),
            (std::vector<std::string>{"save.portfolio.error", "sentinel.cleanExit"}));
}

TEST_F(SessionSentinelTest, AnUncleanPreviousSessionBecomesATombstone) {
  previousSession(false, 30);
  SessionSentinel::init(dir.path());
  const std::vector<Json> t = tombstones();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].begin().key(), "kind");
  EXPECT_EQ(t[0]["kind"], "unclean_exit");
  EXPECT_EQ(t[0]["sessionId"], "old-1");
  EXPECT_FALSE(t[0].contains("error"));
  ASSERT_EQ(t[0]["breadcrumbs"].size(), 20u);
  EXPECT_EQ(t[0]["breadcrumbs"][0]["phase"], "step.11");
  EXPECT_EQ(t[0]["lastBreadcrumb"]["phase"], "step.30");
  EXPECT_EQ(t[0]["platform"], "windows 10");
  EXPECT_EQ(t[0]["appVersion"], "1.2.3");
  EXPECT_NE(session()["sessionId"], "old-1");
}

TEST_F(SessionSentinelTest, ACleanOrUnreadablePreviousSessionGivesNoTombstone) {
  previousSession(true, 3);
  SessionSentinel::init(dir.path());
  EXPECT_TRUE(tombstones().empty());
  SessionSentinel::_resetForTests();
  writeFileBytes(folder() / "session_current.json", "{not json");
  testing::LogCapture log;
  SessionSentinel::init(dir.path());
  EXPECT_TRUE(tombstones().empty());
  EXPECT_TRUE(log.has(QStringLiteral("[SessionSentinel] sessione precedente illeggibile")));
  EXPECT_EQ(session()["clean"], false);  // the new session started all the same
}

TEST_F(SessionSentinelTest, ErrorsReportFiveTombstonesAndTheFileKeepsTwenty) {
  SessionSentinel::init(dir.path());
  for (int i = 1; i <= 6; ++i)
    SessionSentinel::error(QStringLiteral("boom %1").arg(i), QStringLiteral("stack"));
  std::vector<Json> t = tombstones();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0]["kind"], "uncaught_error");
  EXPECT_EQ(t[0]["error"], "boom 1");
  EXPECT_EQ(t[0]["stack"], "stack");
  EXPECT_EQ(t[0]["lastBreadcrumb"]["phase"], "error");
  EXPECT_EQ(t[0]["lastBreadcrumb"]["detail"], "boom 1");
  // The sixth leaves its breadcrumb only, written with the next write.
  EXPECT_EQ(SessionSentinel::recentBreadcrumbs().back().detail, QStringLiteral("boom 6"));

  // Twenty-five tombstones over several runs: the file keeps the last twenty.
  for (int run = 0; run < 4; ++run) {
    SessionSentinel::_resetForTests();
    SessionSentinel::init(dir.path());
    for (int i = 1; i <= 5; ++i)
      SessionSentinel::error(QStringLiteral("run %1 error %2").arg(run).arg(i), {});
  }
  t = tombstones();
  ASSERT_EQ(t.size(), 20u);
  EXPECT_EQ(t.back()["error"], "run 3 error 5");
}

// Tombstones wait for the route and are posted there, in order, once it is known.
TEST_F(SessionSentinelTest, TombstonesBeforeTheRouteArePostedOnceItIsSet) {
  standin::BackendStandin backend;
  previousSession(false, 3);
  SessionSentinel::init(dir.path());
  for (int i = 1; i <= 6; ++i) SessionSentinel::error(QStringLiteral("queued %1").arg(i), {});
  auto session = std::make_shared<HttpSession>();
  session->setSslConfiguration(standin::trusting(backend));
  session->setHeader("Content-Type", "application/json");
  const std::string route = "/canvas/v1/telemetry/tombstone";
  SessionSentinel::configureUpload(QString::fromStdString(backend.baseUrl() + route), session);
  QDeadlineTimer wait(10000);
  while (backend.requestsTo("POST", route).size() < 6 && !wait.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const auto posted = backend.requestsTo("POST", route);
  ASSERT_EQ(posted.size(), 6u);  // the unclean exit and five of the six errors, sent side by side
  std::multiset<std::string> sent;
  for (const auto& request : posted) {
    const Json body = Json::parse(request.body);
    EXPECT_EQ(body.begin().key(), "kind");
    sent.insert(body["kind"] == "unclean_exit" ? std::string("unclean") : body["error"].get<std::string>());
  }
  EXPECT_EQ(sent, (std::multiset<std::string>{"unclean", "queued 1", "queued 2", "queued 3", "queued 4",
                                              "queued 5"}));
}

// The studio's run in a process of its own, for the test below: it starts the sentinel in
// the folder it is given, steps through a save, then keeps writing steps at once until it
// is killed, or ends cleanly when asked.
TEST(SessionSentinelChild, RunsUntilKilledOrEndsCleanly) {
  const QByteArray folder = qgetenv("ORV_SENTINEL_CHILD_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of the test below";
  SessionSentinel::init(fs::path(folder.toStdString()));
  SessionSentinel::breadcrumb(QStringLiteral("strumento"), QStringLiteral("pen"));
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.start"));
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.end"));
  if (qgetenv("ORV_SENTINEL_CHILD_END") == "clean") {
    SessionSentinel::cleanExit();
    return;
  }
  for (int step = 1;; ++step) {
    SessionSentinel::breadcrumb(QStringLiteral("app.step"), QString::number(step));
    if (step == 30) {
      std::puts("running");
      std::fflush(stdout);
    }
  }
}

// A run killed while it writes its session file is reported once at the next start, with
// that run's last steps; a run that ended cleanly is not.
TEST_F(SessionSentinelTest, ARunKilledWhileWritingIsReportedAtTheNextStartAndACleanOneIsNot) {
  for (const bool killed : {true, false}) {
    SessionSentinel::_resetForTests();
    orv::testing::TempDir runs;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORV_SENTINEL_CHILD_DIR"), QString::fromStdString(runs.path().string()));
    env.insert(QStringLiteral("ORV_SENTINEL_CHILD_END"),
               killed ? QStringLiteral("kill") : QStringLiteral("clean"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SessionSentinelChild.RunsUntilKilledOrEndsCleanly")});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (killed) {
      QDeadlineTimer wait(30000);
      while (!child.readAllStandardOutput().contains("running") && !wait.hasExpired())
        child.waitForReadyRead(100);
      child.kill();
    }
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);

    SessionSentinel::init(runs.path());
    std::vector<Json> found;
    const fs::path file = runs.path() / "zr_telemetry" / "tombstones.jsonl";
    if (fs::exists(file)) {
      for (const QString& line : QString::fromStdString(readFileBytes(file)).split('\n', Qt::SkipEmptyParts))
        found.push_back(*parseJson(line.toStdString()));
    }
    if (!killed) {
      EXPECT_TRUE(found.empty()) << "a clean end is no tombstone";
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["kind"], "unclean_exit");
    EXPECT_EQ(found[0]["lastBreadcrumb"]["phase"], "app.step");
    EXPECT_EQ(found[0]["breadcrumbs"].size(), 20u);
    EXPECT_EQ(found[0]["breadcrumbs"].back(), found[0]["lastBreadcrumb"]);
  }
}

}  // namespace
}  // namespace orv::ui
