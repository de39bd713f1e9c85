#include "platform/src/http_session.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/local_http_server.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv {
namespace {

using orv::testing::waitTask;

struct SeenRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;

  bool has(const std::string& name) const { return headers.count(name) > 0; }
};

// A local server that records every request before its route answers, so a reply the
// client holds means a record here.
class LocalServer {
 public:
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes)
      : server_([this, &routes](httplib::Server& server) {
          server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            const std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back({request.method, request.path, request.headers});
            return httplib::Server::HandlerResponse::Unhandled;
          });
          routes(server);
        }) {}
  ~LocalServer() { HttpSession::closeIdleConnections(); }

  QString url(const std::string& path) const { return QString::fromStdString(server_.url(path)); }
  std::vector<SeenRequest> seen() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  standin::LocalHttpServer server_;  // last: it starts answering once the rest exists
};

void echoRoute(httplib::Server& server) {
  const auto echo = [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.method + " " + request.body, "text/plain");
  };
  server.Get("/to", echo);
  server.Post("/to", echo);
}

HttpSession sessionWithCredential() {
  HttpSession session(HttpSessionOptions{{}, 5'000, 5'000, 5'000, {{"Authorization", "Bearer device-1"}}});
  return session;
}

HttpRequest requestOf(QByteArray method, QString url, std::optional<QByteArray> body = std::nullopt) {
  HttpRequest request =
      httpRequest(std::move(method), std::move(url), std::move(body), {{"X-Dash-Token", "dash-1"}});
  if (request.body) request.headers.emplace_back("Content-Type", "application/json");
  return request;
}

TEST(HttpSessionRedirects, AnotherOriginGetsNoneOfTheRequestsHeaders) {
  LocalServer target(echoRoute);
  LocalServer origin([&](httplib::Server& server) {
    echoRoute(server);
    server.Get(R"(/r/(\d+)/(same|other))", [&](const httplib::Request& request, httplib::Response& response) {
      response.status = std::stoi(request.matches[1]);
      const std::string base = request.matches[2] == "same" ? "" : target.url("").toStdString();
      response.set_header("Location", base + "/to");
    });
    server.Post(R"(/r/(\d+)/(same|other))",
                [&](const httplib::Request& request, httplib::Response& response) {
                  response.status = std::stoi(request.matches[1]);
                  const std::string base = request.matches[2] == "same" ? "" : target.url("").toStdString();
                  response.set_header("Location", base + "/to");
                });
  });
  struct Case {
    int status;
    const char* where;
    QByteArray method;
    std::string answer;  // what the last hop was asked
  };
  const std::vector<Case> cases{
      {302, "same", "GET", "GET "},
      {302, "other", "GET", "GET "},
      {301, "same", "POST", "GET "},
      {303, "other", "POST", "GET "},
      {307, "other", "POST", "POST {\"a\":1}"},
      {308, "same", "POST", "POST {\"a\":1}"},
  };
  HttpSession session = sessionWithCredential();
  for (const Case& c : cases) {
    const std::string path = "/r/" + std::to_string(c.status) + "/" + c.where;
    const std::optional<QByteArray> body =
        c.method == "POST" ? std::optional<QByteArray>("{\"a\":1}") : std::nullopt;
    const HttpReply reply = waitTask(session.send(requestOf(c.method, origin.url(path), body)));
    EXPECT_EQ(reply.body.toStdString(), c.answer) << path;
  }

  for (const SeenRequest& request : origin.seen()) {
    EXPECT_EQ(request.headers.find("Authorization")->second, "Bearer device-1") << request.path;
    EXPECT_EQ(request.headers.find("X-Dash-Token")->second, "dash-1") << request.path;
  }
  const std::vector<SeenRequest> elsewhere = target.seen();
  ASSERT_EQ(elsewhere.size(), 3u);
  for (const SeenRequest& request : elsewhere) {
    EXPECT_FALSE(request.has("Authorization")) << request.method;
    EXPECT_FALSE(request.has("X-Dash-Token")) << request.method;
  }
  // The repeated request keeps what describes its body.
  EXPECT_EQ(elsewhere[2].headers.find("Content-Type")->second, "application/json");
}

TEST(HttpSessionRedirects, LoopsAndStepsDownFromHttpsFail) {
  LocalServer plain([](httplib::Server& server) {
    echoRoute(server);
    server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", "/loop");
    });
  });
  HttpSession session = sessionWithCredential();
  try {
    waitTask(session.send(requestOf("GET", plain.url("/loop"))));
    FAIL() << "a redirect loop ended";
  } catch (const HttpFailure& failure) {
    EXPECT_EQ(failure.kind(), HttpFailureKind::badResponse);
    EXPECT_NE(std::string(failure.what()).find("too many redirects"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(plain.seen().size(), size_t(kHttpMaxRedirects) + 1);

  standin::BackendStandin secure;
  standin::CannedReply down(302);
  down.headers.emplace("Location", plain.url("/to").toStdString());
  secure.setReply("GET", "/down", down);
  session.setSslConfiguration(standin::trusting(secure));
  const QString from = QString::fromStdString(secure.baseUrl()) + "/down";
  EXPECT_THROW(waitTask(session.send(requestOf("GET", from))), HttpFailure);
  HttpRequest anyStatus = requestOf("GET", from);
  anyStatus.acceptAnyStatus = true;
  EXPECT_THROW(waitTask(session.send(anyStatus)), HttpFailure);
  EXPECT_EQ(plain.seen().size(), size_t(kHttpMaxRedirects) + 1) << "the plain server was reached";
  HttpSession::closeIdleConnections();  // so the stand-in stops at once
}

// The child of the test below: one request over TLS on the main thread, its connection left
// open, as the studio leaves its connections when it closes.
TEST(HttpSessionAtExitChild, LeavesAnEncryptedConnectionOpen) {
  if (qEnvironmentVariableIsEmpty("ORV_HTTP_AT_EXIT_CHILD")) GTEST_SKIP() << "run by the test below";
  // Never stopped: a server that is still there when the process ends.
  static auto* const secure = new standin::BackendStandin;
  HttpSession session;
  session.setSslConfiguration(standin::trusting(*secure));
  HttpRequest health = requestOf("GET", QString::fromStdString(secure->baseUrl()) + "/canvas/v1/health");
  health.acceptAnyStatus = true;
  waitTask(session.send(health));
}

// A process whose main thread spoke TLS ends without Qt warning that closing that connection
// asked for its TLS back end after the application was gone.
TEST(HttpSessionAtExit, AnEncryptedConnectionOpenAtExitClosesWhileTheApplicationExists) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORV_HTTP_AT_EXIT_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=HttpSessionAtExitChild.LeavesAnEncryptedConnectionOpen")});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  const QByteArray out = child.readAllStandardOutput();
  ASSERT_TRUE(out.contains("[       OK ] HttpSessionAtExitChild")) << out.toStdString();
  const QByteArray errors = child.readAllStandardError();
  EXPECT_FALSE(errors.contains("invalid nullptr parameter")) << errors.toStdString();
}

TEST(HttpSessionHeaders, AHeaderThatWouldEndItsLineIsNeverSent) {
  LocalServer server(echoRoute);
  for (const QByteArray& value :
       {QByteArray("x\r\nX-Injected: 1"), QByteArray("x\nX-Injected: 1"), QByteArray("x\0y", 3)}) {
    HttpSession session = sessionWithCredential();
    session.setHeader("X-Dash-Token", value);
    EXPECT_THROW(waitTask(session.send(httpRequest("GET", server.url("/to")))), HttpFailure);
    HttpSession clean = sessionWithCredential();
    EXPECT_THROW(
        waitTask(clean.send(httpRequest("GET", server.url("/to"), std::nullopt, {{"X-Token", value}}))),
        HttpFailure);
  }
  EXPECT_TRUE(server.seen().empty());
}

// Sends `size` bytes of 'x' in pieces, declaring the length first or not at all.
void sizedRoutes(httplib::Server& server) {
  server.Get(R"(/(sized|chunked)/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const size_t size = std::stoull(request.matches[2]);
    const auto piece = [size](size_t offset, httplib::DataSink& sink) {
      const std::string chunk(std::min<size_t>(64 * 1024, size - offset), 'x');
      return sink.write(chunk.data(), chunk.size());
    };
    if (request.matches[1] == "sized") {
      response.set_content_provider(
          size, "application/octet-stream",
          [piece](size_t offset, size_t, httplib::DataSink& sink) { return piece(offset, sink); });
    } else {
      auto sent = std::make_shared<size_t>(0);
      response.set_chunked_content_provider(
          "application/octet-stream", [piece, size, sent](size_t, httplib::DataSink& sink) {
            if (*sent >= size) {
              sink.done();
              return true;
            }
            const std::string chunk(std::min<size_t>(64 * 1024, size - *sent), 'x');
            *sent += chunk.size();
            return sink.write(chunk.data(), chunk.size());
          });
    }
  });
  // Declares 100,000 bytes, sends 5,000 and closes the connection.
  server.Get("/short", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(100'000, "application/octet-stream",
                                  [](size_t, size_t, httplib::DataSink& sink) {
                                    const std::string chunk(5'000, 'x');
                                    sink.write(chunk.data(), chunk.size());
                                    return false;
                                  });
  });
}

TEST(HttpSessionBodies, ARepliesBodyStaysWithinItsLimit) {
  LocalServer server(sizedRoutes);
  HttpSession session;
  HttpSessionOptions own;
  own.ownThread = true;
  HttpSession onItsOwnThread(own);
  struct Case {
    std::string path;
    std::optional<qint64> limit;
    bool fits;
  };
  const qint64 mib = 1024 * 1024;
  const std::vector<Case> cases{
      {"/sized/1000", 1000, true},
      {"/sized/1001", 1000, false},
      {"/chunked/1000", 1000, true},
      {"/chunked/300000", 200'000, false},
      {"/sized/" + std::to_string(kHttpReplyBodyLimit), std::nullopt, true},
      {"/chunked/" + std::to_string(kHttpReplyBodyLimit + 1), std::nullopt, false},
      // Refused on its declared length: the server never has to send it all.
      {"/sized/" + std::to_string(512 * mib), std::nullopt, false},
      {"/sized/" + std::to_string(512 * mib), 64 * mib, false},
  };
  for (const Case& c : cases) {
    HttpRequest request = httpRequest("GET", server.url(c.path));
    request.maxBodyBytes = c.limit;
    for (const auto& [anyStatus, sender] :
         {std::pair(false, &session), std::pair(true, &session), std::pair(false, &onItsOwnThread),
          std::pair(true, &onItsOwnThread)}) {
      request.acceptAnyStatus = anyStatus;
      try {
        const HttpReply reply = waitTask(sender->send(request));
        EXPECT_TRUE(c.fits) << c.path;
        EXPECT_EQ(reply.body.size(), std::stoll(c.path.substr(c.path.rfind('/') + 1))) << c.path;
      } catch (const HttpFailure& failure) {
        EXPECT_FALSE(c.fits) << c.path << ": " << failure.what();
        EXPECT_FALSE(failure.reply().has_value()) << c.path;
      }
    }
  }
}

// A chunked reply that never ends stops at the call's limit with the same failure as a
// declared length over it, on either thread. The server gives up after 30 s or 256 MiB (eight
// times the default limit) at the latest, so a client that takes it all still ends.
TEST(HttpSessionBodies, AChunkedReplyThatNeverEndsStopsAtItsLimit) {
  const auto started = std::chrono::steady_clock::now();
  LocalServer server([started](httplib::Server& routes) {
    routes.Get("/endless", [started](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/octet-stream", [started](size_t offset, httplib::DataSink& sink) {
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30) ||
                offset > 8 * std::size_t(kHttpReplyBodyLimit))
              return false;
            const std::string piece(64 * 1024, 'x');
            return sink.write(piece.data(), piece.size());
          });
    });
  });
  HttpSession session;
  HttpSessionOptions own;
  own.ownThread = true;
  HttpSession onItsOwnThread(own);
  for (const std::optional<qint64> limit : {std::optional<qint64>(1024 * 1024), std::optional<qint64>()}) {
    for (HttpSession* sender : {&session, &onItsOwnThread}) {
      HttpRequest request = httpRequest("GET", server.url("/endless"));
      request.maxBodyBytes = limit;
      request.receiveTimeoutMs = 20'000;
      try {
        waitTask(sender->send(request));
        ADD_FAILURE() << "an endless body was taken";
      } catch (const HttpFailure& failure) {
        EXPECT_EQ(failure.kind(), HttpFailureKind::badResponse) << failure.what();
        EXPECT_TRUE(QString::fromUtf8(failure.what()).contains("reply body over its limit"))
            << failure.what();
      }
    }
  }
}

TEST(HttpSessionBodies, AReplyCutShortOfItsDeclaredLengthFails) {
  LocalServer server(sizedRoutes);
  HttpSession session;
  for (const bool anyStatus : {false, true}) {
    HttpRequest request = httpRequest("GET", server.url("/short"));
    request.acceptAnyStatus = anyStatus;
    try {
      waitTask(session.send(request));
      FAIL() << "a body cut short counted as complete";
    } catch (const HttpFailure& failure) {
      EXPECT_EQ(failure.kind(), HttpFailureKind::connectionError) << failure.what();
      EXPECT_FALSE(failure.reply().has_value());
    }
  }
}

TEST(HttpSessionBodies, AReplyNestedTooDeepIsNoJson) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string refusal = R"({"error":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  LocalServer server([&](httplib::Server& routes) {
    routes.Get("/deep", [&](const httplib::Request&, httplib::Response& response) {
      response.set_content(deep, "application/json");
    });
    routes.Get("/refused", [&](const httplib::Request&, httplib::Response& response) {
      response.status = 400;
      response.set_content(refusal, "application/json");
    });
  });
  HttpSession session;
  const HttpReply reply = waitTask(session.send(httpRequest("GET", server.url("/deep"))));
  EXPECT_FALSE(reply.json().has_value());
  try {
    waitTask(session.send(httpRequest("GET", server.url("/refused"))));
    FAIL();
  } catch (const HttpFailure& failure) {
    EXPECT_FALSE(failure.replyJsonObject().has_value());
  }
}

// Records the thread each hook of a session runs on.
class ThreadRecorder : public HttpInterceptor {
 public:
  QCoro::Task<> onRequest(HttpRequest&) override {
    requests.push_back(QThread::currentThread());
    co_return;
  }
  void onError(const HttpRequest&, const HttpFailure&) override {
    errors.push_back(QThread::currentThread());
  }
  std::vector<QThread*> requests, errors;
};

TEST(HttpSessionOwnThread, TransfersLeaveTheCallersThreadAndHooksStayOnIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> arrived{0};
  std::promise<void> hush;
  std::shared_future<void> hushed = hush.get_future().share();
  LocalServer server([&](httplib::Server& routes) {
    routes.Post("/held", [&](const httplib::Request& request, httplib::Response& response) {
      ++arrived;
      released.wait();
      response.set_content(std::string(300'000, 'y') + std::to_string(request.body.size()), "text/plain");
    });
    routes.Get("/refused",
               [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    routes.Get("/silent", [&](const httplib::Request&, httplib::Response&) {
      hushed.wait_for(std::chrono::seconds(20));
    });
  });
  // Ends the silent answer before the server stops (it waits for its handlers).
  struct SetOnExit {
    std::promise<void>& promise;
    ~SetOnExit() { promise.set_value(); }
  } unhush{hush};
  HttpSessionOptions options;
  options.ownThread = true;
  auto session = std::make_unique<HttpSession>(options);
  auto hooks = std::make_shared<ThreadRecorder>();
  session->addInterceptor(hooks);
  QThread* const caller = QThread::currentThread();

  HttpRequest upload = httpRequest("POST", server.url("/held"), QByteArray(1'000'000, 'x'));
  std::vector<QThread*> progress;
  upload.onReceiveProgress = [&](qint64, qint64) { progress.push_back(QThread::currentThread()); };
  QCoro::Task<HttpReply> sending = session->send(upload);
  ASSERT_TRUE(orv::testing::waitUntil([&] { return arrived == 1; }));
  // The whole body went out while this thread's own manager held no request.
  EXPECT_EQ(HttpSession::repliesInFlight(), 0);
  session.reset();  // a session dropped while its request runs: the request still ends
  release.set_value();
  const HttpReply reply = waitTask(std::move(sending));
  EXPECT_EQ(reply.body.size(), 300'000 + 7);
  EXPECT_TRUE(reply.body.endsWith("1000000"));
  ASSERT_FALSE(progress.empty());
  for (QThread* thread : progress) EXPECT_EQ(thread, caller);

  HttpSession again(options);
  again.addInterceptor(hooks);
  try {
    waitTask(again.send(httpRequest("GET", server.url("/refused"))));
    FAIL() << "a 503 counted as an answer";
  } catch (const HttpFailure& failure) {
    ASSERT_TRUE(failure.reply().has_value());
    EXPECT_EQ(failure.reply()->statusCode, 503);
  }
  // The session's own time limits run on its thread.
  HttpRequest silent = httpRequest("GET", server.url("/silent"));
  silent.connectTimeoutMs = silent.sendTimeoutMs = silent.receiveTimeoutMs = 300;
  try {
    waitTask(again.send(silent));
    FAIL() << "a silent server answered";
  } catch (const HttpFailure& failure) {
    EXPECT_TRUE(failure.isTimeout()) << failure.what();
  }
  EXPECT_EQ(hooks->requests, std::vector<QThread*>(3, caller));
  EXPECT_EQ(hooks->errors, std::vector<QThread*>(2, caller));
}

}  // namespace
}  // namespace orv
