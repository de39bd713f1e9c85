#include "orv_canvas_ui/src/storage/cloud/orv_cloud_client.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <functional>
#include <memory>
#include <string>

#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

const std::string kRoot = "/canvas/v1/library/v1";

QString sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What the error mapping made of one reply.
struct Mapped {
  std::string type;
  QString code;
  int status = -1;
  std::optional<QString> message;
  qint64 number = -1;  // the revision, the size, or the count of missing hashes
  QString principal;
};

Mapped mapped(int status, const char* body) {
  try {
    OrvCloudClient::_lanciaErrore(status, body[0] ? Json::parse(body) : Json::object());
  } catch (const OrvCloudRevConflict& e) {
    return {"rev_conflict", e.code(), e.status(), e.message(), e.rev, {}};
  } catch (const OrvCloudBlobsMissing& e) {
    return {"blobs_missing", e.code(), e.status(), e.message(), e.missing.size(), {}};
  } catch (const OrvCloudQuotaExceeded& e) {
    return {"quota", e.code(), e.status(), e.message(), e.used + e.max + e.incoming, {}};
  } catch (const OrvCloudBlobTooLarge& e) {
    return {"too_large", e.code(), e.status(), e.message(), e.bytes, {}};
  } catch (const OrvCloudClaimedInto& e) {
    return {"claimed_into", e.code(), e.status(), e.message(), -1, e.principal};
  } catch (const OrvCloudException& e) {
    return {"plain", e.code(), e.status(), e.message(), -1, {}};
  }
  return {};
}

TEST(OrvCloudClientErrors, EveryRefusalBecomesItsTypedErrorWithTheFixedCodeAndStatus) {
  struct Case {
    int status;
    const char* body;
    const char* type;
    const char* code;
    int mappedStatus;
    qint64 number;
  } const cases[] = {
      {409, R"({"error":"rev_conflict","rev":"7"})", "rev_conflict", "rev_conflict", 409, 7},
      {409, R"({"error":"rev_conflict","rev":7.9})", "rev_conflict", "rev_conflict", 409, 7},
      {409, R"({"error":"rev_conflict"})", "rev_conflict", "rev_conflict", 409, 0},
      {409, R"({"error":"blobs_missing","missing":["a",2,"c"]})", "blobs_missing", "blobs_missing", 409, 3},
      {409, R"({"error":"blobs_missing","missing":"a"})", "blobs_missing", "blobs_missing", 409, 0},
      {413, R"({"error":"library_quota_exceeded","used":1,"max":2,"incoming":"4"})", "quota",
       "library_quota_exceeded", 413, 7},
      {404, R"({"error":"blob_too_large","bytes":99,"hash":"x"})", "too_large", "blob_too_large", 413, 99},
      {410, R"({"principal":"usr:z"})", "claimed_into", "claimed_into", 410, -1},
      {410, R"({"error":"claimed_into"})", "claimed_into", "claimed_into", 410, -1},
      {410, R"({"error":"gone"})", "plain", "gone", 410, -1},
      {500, "", "plain", "http_500", 500, -1},
      {0, "", "plain", "transport", 0, -1},
      {401, R"({"ok":false})", "plain", "unauthorized", 401, -1},
      {403, "", "plain", "principal_unresolved", 403, -1},
      {404, "", "plain", "not_found", 404, -1},
      {501, "", "plain", "library_disabled", 501, -1},
      {503, "", "plain", "federation_unavailable", 503, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
    const Mapped m = mapped(c.status, c.body);
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.code, c.code);
    EXPECT_EQ(m.status, c.mappedStatus);
    EXPECT_EQ(m.number, c.number);
  }
  EXPECT_EQ(mapped(410, R"({"principal":"usr:z"})").principal, "usr:z");
  EXPECT_EQ(mapped(410, R"({"error":"gone"})").message, R"({"error":"gone"})")
      << "a plain error carries the reply as JSON text";
  EXPECT_FALSE(mapped(500, "").message) << "an empty reply carries no message";
  EXPECT_STREQ(OrvCloudException("x", 404, "m").what(), "OrvCloudException(x, http 404, m)");
  EXPECT_STREQ(OrvCloudException("transport", 0).what(), "OrvCloudException(transport, http 0)");
}

TEST(OrvCloudClientRecords, RepliesAreReadLeniently) {
  const OrvCloudIndexPage page = OrvCloudIndexPage::fromJson(Json::parse(R"({
    "rows": [{"project_id": 12, "kind": "draft", "rev": "3", "deleted": 1, "seq": 4},
             "not a row",
             {"project_id": "b", "deleted": "true", "title": null}],
    "server_seq": 9, "has_more": "true", "next_since": 4.5})"));
  ASSERT_EQ(page.rows.size(), 2u);
  EXPECT_EQ(page.rows[0].projectId, "12");
  EXPECT_EQ(page.rows[0].rev, 3);
  EXPECT_TRUE(page.rows[0].deleted);
  EXPECT_FALSE(page.rows[1].deleted) << "the text \"true\" is not deleted";
  EXPECT_EQ(page.rows[1].title, "");
  EXPECT_EQ(page.serverSeq, 9);
  EXPECT_FALSE(page.hasMore) << "only JSON true has more";
  EXPECT_EQ(page.nextSince, 4);

  const OrvCloudProject project = OrvCloudProject::fromJson(Json::parse(
      R"({"rev": 2, "manifest": [1], "blobs": [{"rel": "thumb.png", "hash": "h", "bytes": "5"}, 3]})"));
  EXPECT_FALSE(project.manifest) << "a manifest that is not an object is none";
  ASSERT_EQ(project.blobs.size(), 1u);
  EXPECT_EQ(project.blobs[0], (OrvCloudBlobRef{"thumb.png", "h", 5}));
  EXPECT_EQ(dumpJson(project.blobs[0].toJson()), R"({"rel":"thumb.png","hash":"h","bytes":5})");
  EXPECT_EQ(OrvCloudIndexPage::fromJson(Json::parse(R"({"rows": {}})")).rows.size(), 0u);
}

TEST(OrvCloudClientChecks, IdsAndRelativePathsThatCouldLeaveTheFolderAreRefused) {
  EXPECT_TRUE(OrvCloudClient::idAccettabile("Abc_1.2-x"));
  EXPECT_TRUE(OrvCloudClient::idAccettabile(QString(100, 'a')));
  EXPECT_TRUE(OrvCloudClient::idAccettabile(".a"));
  for (const QString& id : {QStringLiteral("..."), QStringLiteral(".."), QString(), QString(101, 'a'),
                            QStringLiteral("a b"), QStringLiteral("a/b"), QStringLiteral("a\\b")})
    EXPECT_FALSE(OrvCloudClient::idAccettabile(id)) << id.toStdString();
  // Names Windows reads as devices, or cuts short at a trailing dot.
  for (const char* id : {"con", "NUL", "nul.txt", "Com1", "LPT3.x", "a.", "a..", " .."})
    EXPECT_FALSE(OrvCloudClient::idAccettabile(QString::fromLatin1(id))) << id;

  EXPECT_EQ(OrvCloudClient::normalizzaRel(" ./a\\b//c "), "a/b/c");
  EXPECT_EQ(OrvCloudClient::normalizzaRel("././/images/x.png"), "images/x.png");
  EXPECT_TRUE(OrvCloudClient::relAccettabile("images/ab.png"));
  for (const char* rel : {"..", "images/../x", ".manifest", "a/.manifest/b", "  ", "/"})
    EXPECT_FALSE(OrvCloudClient::relAccettabile(rel)) << rel;
  // Each part is a name a file system can create: 200 bytes at most, no device, no drive.
  EXPECT_TRUE(OrvCloudClient::relAccettabile("images/" + QString(200, 'a')));
  for (const QString& rel :
       {"images/" + QString(201, 'a'), QString(5000, 'b'), QStringLiteral("images/CON.png"),
        QStringLiteral("c:/x.png"), QStringLiteral("images/x.png.")})
    EXPECT_FALSE(OrvCloudClient::relAccettabile(rel)) << rel.left(40).toStdString();
}

class OrvCloudClientTest : public ::testing::Test {
 protected:
  OrvCloudClientTest() : api(std::make_shared<testing::StandinDeviceApi>(backend)), client(api) {
    waitTask(api->ensureCanvasApiAuth());
    backend.clearRequests();
  }
  ~OrvCloudClientTest() override { HttpSession::closeIdleConnections(); }

  std::vector<standin::RecordedRequest> library() const {
    std::vector<standin::RecordedRequest> out;
    for (standin::RecordedRequest& r : backend.requests()) {
      if (r.path.rfind(kRoot, 0) == 0) out.push_back(std::move(r));
    }
    return out;
  }
  template <typename E>
  E thrown(const std::function<void()>& call) {
    try {
      call();
    } catch (const E& e) {
      return e;
    }
    ADD_FAILURE() << "nothing thrown";
    throw std::logic_error("nothing thrown");
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}, true}};
  std::shared_ptr<testing::StandinDeviceApi> api;
  OrvCloudClient client;
};

TEST_F(OrvCloudClientTest, AProjectGoesUpWithItsBlobsAndComesBackPagedWithConflictsTyped) {
  const QByteArray png = "png bytes";
  const QString hash = sha(png);
  EXPECT_EQ(waitTask(client.batchCheck({hash})), QStringList{hash});
  waitTask(client.putBlob(hash, png));
  EXPECT_TRUE(waitTask(client.batchCheck({hash})).isEmpty());

  OrvCloudProjectWrite write{"p1",
                             0,
                             "draft",
                             "Rosa",
                             "2026-12-01T10:00:00.000Z",
                             Json{{"title", "Rosa"}},
                             {{"thumb.png", hash, png.size()}}};
  EXPECT_EQ(waitTask(client.putProject(write)).rev, 1);
  const standin::RecordedRequest put = library().back();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.path, kRoot + "/projects/p1");
  EXPECT_EQ(put.body,
            R"({"base_rev":0,"kind":"draft","title":"Rosa","updated_at":"2026-12-01T10:00:00.000Z",)"
            R"("manifest":{"title":"Rosa"},"blobs":[{"rel":"thumb.png","hash":")" +
                hash.toStdString() + R"(","bytes":9}]})");
  EXPECT_EQ(waitTask(client.getBlob(hash)), png);

  EXPECT_EQ(thrown<OrvCloudRevConflict>([&] { waitTask(client.putProject(write)); }).rev, 1);
  write.id = "p2";
  write.blobs.push_back({"images/a.png", QString(64, 'a'), 1});
  EXPECT_EQ(thrown<OrvCloudBlobsMissing>([&] { waitTask(client.putProject(write)); }).missing,
            QStringList{QString(64, 'a')});

  const OrvCloudIndexPage first = waitTask(client.index(0, 1));
  ASSERT_EQ(first.rows.size(), 1u);
  EXPECT_EQ(first.rows[0].projectId, "p1");
  EXPECT_FALSE(first.hasMore);
  EXPECT_EQ(first.serverSeq, 1);
  const OrvCloudProject stored = waitTask(client.project("p1"));
  EXPECT_EQ(stored.rev, 1);
  EXPECT_EQ(stored.title, "Rosa");
  ASSERT_TRUE(stored.manifest);
  EXPECT_EQ(dumpJson(**stored.manifest), R"({"title":"Rosa"})");

  EXPECT_EQ(thrown<OrvCloudRevConflict>([&] { waitTask(client.deleteProject("p1", 0)); }).rev, 1);
  EXPECT_EQ(waitTask(client.deleteProject("p1", 1)).rev, 2);
  EXPECT_EQ(library().back().params.find("base_rev")->second, "1");
  EXPECT_EQ(thrown<OrvCloudException>([&] { waitTask(client.deleteProject("nope", 0)); }).code(),
            "not_found");
  EXPECT_TRUE(waitTask(client.index(0)).rows[0].deleted);
}

TEST_F(OrvCloudClientTest, RefusedIdsKindsAndSizesNeverReachTheServer) {
  OrvCloudProjectWrite write{"..", 0, "draft", "", "", Json::object(), {}};
  EXPECT_EQ(thrown<OrvCloudException>([&] { waitTask(client.putProject(write)); }).code(),
            "invalid_project_id");
  write.id = "ok";
  write.kind = "_index";
  const OrvCloudException kind = thrown<OrvCloudException>([&] { waitTask(client.putProject(write)); });
  EXPECT_EQ(kind.code(), "invalid_kind");
  EXPECT_EQ(kind.status(), 0);
  EXPECT_EQ(kind.message(), "_index");

  const QByteArray largest(OrvCloudClient::kMaxBlobBytes, 'x');
  waitTask(client.putBlob(sha(largest), largest));
  EXPECT_EQ(library().size(), 1u) << "exactly 25 MiB is sent";
  const QByteArray over(OrvCloudClient::kMaxBlobBytes + 1, 'x');
  const OrvCloudBlobTooLarge tooLarge =
      thrown<OrvCloudBlobTooLarge>([&] { waitTask(client.putBlob(sha(over), over)); });
  EXPECT_EQ(tooLarge.bytes, OrvCloudClient::kMaxBlobBytes + 1);
  EXPECT_EQ(tooLarge.status(), 413);
  EXPECT_EQ(library().size(), 1u) << "one byte more is refused unsent";
}

TEST_F(OrvCloudClientTest, AManyHashCheckGoesInChunksOfAThousandInOrder) {
  QStringList hashes;
  for (int i = 0; i < 2500; ++i) hashes << QStringLiteral("h%1").arg(i, 4, 10, QChar('0'));
  EXPECT_TRUE(waitTask(client.batchCheck({})).isEmpty());
  EXPECT_TRUE(library().empty()) << "no hash, no request";
  EXPECT_EQ(waitTask(client.batchCheck(hashes)), hashes);
  const std::vector<standin::RecordedRequest> sent = library();
  ASSERT_EQ(sent.size(), 3u);
  const std::size_t sizes[] = {1000, 1000, 500};
  const char* firsts[] = {"h0000", "h1000", "h2000"};
  for (std::size_t i = 0; i < 3; ++i) {
    const Json body = Json::parse(sent[i].body);
    EXPECT_EQ(body["hashes"].size(), sizes[i]);
    EXPECT_EQ(body["hashes"][0], firsts[i]);
  }
}

TEST_F(OrvCloudClientTest, ScriptedRepliesReachTheCallerTyped) {
  backend.queueReply("GET", kRoot + "/index", standin::CannedReply(500, ""));
  EXPECT_EQ(thrown<OrvCloudException>([&] { waitTask(client.index(0)); }).code(), "http_500");
  backend.queueReply("GET", kRoot + "/index",
                     standin::CannedReply(410, R"({"error":"claimed_into","claimed_into":"usr:b"})"));
  EXPECT_EQ(thrown<OrvCloudClaimedInto>([&] { waitTask(client.index(0)); }).principal, "usr:b");
  backend.queueReply("GET", kRoot + "/blobs/abc", standin::CannedReply(401, R"({"error":"unauthorized"})"));
  EXPECT_EQ(thrown<OrvCloudException>([&] { waitTask(client.getBlob("abc")); }).status(), 401);
}

}  // namespace
}  // namespace orv::ui
