#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/local_http_server.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class AuthenticatedDownloadTest : public ::testing::Test {
 protected:
  AuthenticatedDownloadTest() {
    session.setBaseUrl(QString::fromStdString(backend.baseUrl()) + "/canvas/v1");
    session.setHeader("Authorization", "Bearer dev-secret");
    session.setSslConfiguration(standin::trusting(backend));
    other.setReply("GET", "/img.png", standin::CannedReply{200, "PNGDATA"});
    backend.setReply("GET", "/canvas/v1/results/1.png", standin::CannedReply{200, "RESULT"});
  }
  ~AuthenticatedDownloadTest() override { HttpSession::closeIdleConnections(); }

  standin::BackendStandin backend;
  standin::BackendStandin other{standin::StandinOptions{false, 0, {}}};
  HttpSession session;
};

TEST_F(AuthenticatedDownloadTest, TheCredentialGoesOnlyToTheBackEndHost) {
  EXPECT_EQ(waitTask(downloadCanvasAuthenticatedBytes(session, QStringLiteral("/results/1.png"))), "RESULT");
  const QString absolute = QString::fromStdString(backend.baseUrl()) + "/canvas/v1/results/1.png";
  EXPECT_EQ(waitTask(downloadCanvasAuthenticatedBytes(session, absolute)), "RESULT");
  for (const auto& request : backend.requestsTo("GET", "/canvas/v1/results/1.png")) {
    EXPECT_EQ(request.header("authorization"), "Bearer dev-secret");
  }

  // Another port of the same address is another server.
  const QString foreign = QString::fromStdString(other.baseUrl()) + "/img.png";
  EXPECT_FALSE(isCanvasBackendAddress(session, foreign));
  EXPECT_EQ(waitTask(downloadCanvasAuthenticatedBytes(session, foreign)), "PNGDATA");
  const auto seen = other.requestsTo("GET", "/img.png");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].hasHeader("authorization"));
  EXPECT_FALSE(isCanvasBackendAddress(session, QStringLiteral("//evil.example/x")));
}

TEST_F(AuthenticatedDownloadTest, EmptyRepliesAndForeignSchemesFail) {
  backend.setReply("GET", "/canvas/v1/empty", standin::CannedReply{200, ""});
  backend.setReply("GET", "/canvas/v1/gone", standin::CannedReply{404, "{}"});
  try {
    waitTask(downloadCanvasAuthenticatedBytes(session, QStringLiteral("/empty")));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "empty_image");
  }
  EXPECT_THROW(waitTask(downloadCanvasAuthenticatedBytes(session, QStringLiteral("/gone"))), HttpFailure);
  EXPECT_THROW(waitTask(downloadCanvasAuthenticatedBytes(session, QStringLiteral("ftp://x/y"))),
               std::runtime_error);
}

TEST_F(AuthenticatedDownloadTest, LocalFilesAreReadOnlyInsideTheAllowedFolders) {
  QTemporaryDir app, elsewhere;
  writeFile(app.filePath("r.png"), "LOCAL");
  writeFile(app.filePath("empty.png"), "");
  {
    QFile large(app.filePath("large.png"));  // sparse: it takes no room on disk
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(canvasDownloadByteLimit() + 1));
  }
  writeFile(elsewhere.filePath("secret.txt"), "SECRET");
  QFile::link(elsewhere.filePath("secret.txt"), app.filePath("link.png"));
  const QStringList allowed{app.path()};
  auto download = [&](const QString& url) {
    return waitTask(downloadCanvasAuthenticatedBytes(session, url, allowed));
  };
  EXPECT_EQ(download("file://" + app.filePath("r.png")), "LOCAL");
  struct Case {
    QString url;
    const char* error;
  } const refused[] = {
      {"file://" + app.filePath("empty.png"), "empty_image"},
      {"file://" + app.filePath("large.png"), "download_too_large"},
      {"file://" + elsewhere.filePath("secret.txt"), "file_outside_app_folders"},
      {"file://" + app.path() + "/../" + QDir(elsewhere.path()).dirName() + "/secret.txt",
       "file_outside_app_folders"},
      {"file://" + app.filePath("link.png"), "file_outside_app_folders"},
      {"file://" + app.filePath("missing.png"), "file_outside_app_folders"},
  };
  for (const Case& c : refused) {
    try {
      download(c.url);
      ADD_FAILURE() << c.url.toStdString();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error) << c.url.toStdString();
    }
  }
  EXPECT_TRUE(backend.requests().empty());
}

// Declares a body of `declared` bytes and sends `sent` of them before closing.
class PartialServer {
 public:
  PartialServer(size_t declared, size_t sent)
      : server_([declared, sent](httplib::Server& server) {
          server.Get("/picture.png", [declared, sent](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                declared, "image/png", [sent](size_t offset, size_t, httplib::DataSink& sink) {
                  if (offset >= sent) return false;
                  const std::string chunk(std::min<size_t>(64 * 1024, sent - offset), 'p');
                  return sink.write(chunk.data(), chunk.size());
                });
          });
        }) {}
  ~PartialServer() { HttpSession::closeIdleConnections(); }
  QString url() const { return QString::fromStdString(server_.url("/picture.png")); }

 private:
  standin::LocalHttpServer server_;
};

TEST_F(AuthenticatedDownloadTest, ADownloadCutShortOrOverTheLimitIsNoPicture) {
  const size_t limit = size_t(canvasDownloadByteLimit());
  struct Case {
    size_t declared, sent;
  } const cases[] = {{100'000, 5'000}, {limit + 1, limit + 1}, {size_t(1) << 32, size_t(1) << 32}};
  for (const Case& c : cases) {
    PartialServer server(c.declared, c.sent);
    EXPECT_THROW(waitTask(downloadCanvasAuthenticatedBytes(session, server.url())), HttpFailure)
        << c.declared;
  }
  PartialServer whole(100'000, 100'000);
  EXPECT_EQ(waitTask(downloadCanvasAuthenticatedBytes(session, whole.url())).size(), 100'000);
}

}  // namespace
}  // namespace orv::ui
