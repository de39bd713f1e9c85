#include "orv_canvas_ui/src/storage/cloud/drive_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/drive_fake/fake_drive.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

class DriveClientTest : public ::testing::Test {
 protected:
  // The fake's threads end at once when the client's idle connections close.
  ~DriveClientTest() override { HttpSession::closeIdleConnections(); }
  DriveHosts hosts() const {
    DriveHosts out;
    out.api = QString::fromStdString(drive.baseUrl());
    return out;
  }
  DriveClient client(std::optional<QString> token) {
    return DriveClient(
        [token]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(token); },
        hosts());
  }
  // The failure of a call, or none.
  template <typename T>
  std::optional<DriveException> failure(QCoro::Task<T> task) {
    try {
      waitTask(std::move(task));
    } catch (const DriveException& error) {
      return error;
    }
    return std::nullopt;
  }

  drivefake::FakeDrive drive;
  QString token = QString::fromStdString(drive.emettiAccesso());
};

TEST_F(DriveClientTest, NamesAreEscapedInQueriesAndFoldersFoundOrMade) {
  DriveClient c = client(token);
  const DriveFile folder = waitTask(c.cartella(QStringLiteral("ZR Design")));
  EXPECT_TRUE(folder.eCartella);
  EXPECT_EQ(waitTask(c.cartella(QStringLiteral("ZR Design"))).id, folder.id) << "found, not made twice";
  int created = 0;
  waitTask(c.cartella(QStringLiteral("O'Brien\\x"), folder.id, [&] { ++created; }));
  EXPECT_EQ(created, 1);
  bool searched = false;
  for (const drivefake::Richiesta& r : drive.registro()) {
    const auto q = r.params.find("q");
    if (q != r.params.end() && q->second.find("name='O\\'Brien\\\\x'") != std::string::npos) searched = true;
  }
  EXPECT_TRUE(searched) << "O'Brien is searched as O\\'Brien, the backslash doubled first";
  EXPECT_EQ(DriveClient::_scappa("a\\'b"), "a\\\\\\'b");
  const std::optional<DriveFile> child = waitTask(c.figlio(folder.id, QStringLiteral("O'Brien\\x")));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->nome, "O'Brien\\x");
  for (const drivefake::Richiesta& r : drive.registro()) {
    EXPECT_EQ(r.authorization, "Bearer " + token.toStdString());
    EXPECT_FALSE(r.params.count("access_token")) << "the token never travels in the address";
  }
}

TEST_F(DriveClientTest, UploadsCreateThenUpdateOnlyTheContentAndDownloadsGiveItBack) {
  DriveClient c = client(token);
  const DriveFile folder = waitTask(c.cartella(QStringLiteral("ZR Design")));
  const DriveFile made = waitTask(c.scrivi("one", folder.id, std::nullopt, QStringLiteral("a.bin")));
  EXPECT_EQ(made.nome, "a.bin");
  const DriveFile updated = waitTask(
      c.scrivi("two", folder.id, made.id, QStringLiteral("ignored"), QStringLiteral("application/json")));
  EXPECT_EQ(updated.id, made.id);
  EXPECT_GT(updated.versione, made.versione);
  EXPECT_EQ(drive.nodo(made.id.toStdString())->name, "a.bin") << "an update sends only the mime type";
  EXPECT_EQ(waitTask(c.scarica(made.id)), std::optional<QByteArray>("two"));
  EXPECT_EQ(waitTask(c.meta(made.id))->versione, updated.versione);
  waitTask(c.cancella(made.id));
  waitTask(c.cancella(made.id));  // already gone: no error
  EXPECT_EQ(waitTask(c.meta(made.id)), std::nullopt);
  EXPECT_EQ(waitTask(c.scarica(made.id)), std::nullopt);
  const std::string trashed = drive.scriviA("ZR Design/t.bin", "x");
  drive.cestina(trashed);
  EXPECT_EQ(waitTask(c.meta(QString::fromStdString(trashed))), std::nullopt) << "a trashed file is missing";

  const QByteArray body = DriveClient::corpoMultipart({{"mimeType", "text/plain"}}, "abc");
  EXPECT_EQ(body,
            "--zr-design-drive-boundary\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n"
            "{\"mimeType\":\"text/plain\"}\r\n--zr-design-drive-boundary\r\nContent-Type: text/plain\r\n\r\n"
            "abc\r\n--zr-design-drive-boundary--\r\n");
  // The same body read straight from a file; a file that cannot be read sends nothing.
  QTemporaryDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path().toStdU16String()) / "a.txt";
  for (const QByteArray& content : {QByteArray("abc"), QByteArray()}) {
    QFile out(qPath(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content);
    out.close();
    EXPECT_EQ(DriveClient::corpoMultipartDaFile({{"mimeType", "text/plain"}}, file),
              DriveClient::corpoMultipart({{"mimeType", "text/plain"}}, content));
  }
  EXPECT_THROW(DriveClient::corpoMultipartDaFile({}, file.parent_path() / "missing"), std::runtime_error);
}

TEST_F(DriveClientTest, ListingsArePagedPastAThousand) {
  for (int i = 0; i < 1005; ++i) drive.scriviA("big/f" + std::to_string(i), "");
  DriveClient c = client(token);
  const std::string big = drive.aPercorso("big")->id;
  EXPECT_EQ(waitTask(c.figli(QString::fromStdString(big))).size(), 1005u);
  EXPECT_EQ(drive.conta("GET", "/drive/v3/files"), 2);
}

TEST_F(DriveClientTest, FailuresAreClassified) {
  DriveClient c = client(token);
  struct Case {
    drivefake::Guasto guasto;
    int stato;
    QString codice;
    bool riprovabile, limite, frequenza;
  };
  const std::vector<Case> cases = {
      {{.status = 403,
        .body = R"({"error":{"errors":[{"reason":"storageQuotaExceeded"}],"code":403,"message":"full"}})"},
       403,
       "storageQuotaExceeded",
       false,
       true,
       false},
      {{.status = 403, .body = R"({"error":{"code":403,"status":"PERMISSION_DENIED"}})"},
       403,
       "PERMISSION_DENIED",
       false,
       false,
       false},
      {{.status = 502, .body = "<html><body>Bad Gateway</body></html>"}, 502, "http_502", true, false, false},
      {{.status = 429, .body = "{}"}, 429, "http_429", true, false, true},
      {{.status = 403, .body = R"({"error":{"errors":[{"reason":"userRateLimitExceeded"}]}})"},
       403,
       "userRateLimitExceeded",
       true,
       false,
       true},
      {{.drop = true}, 0, "transport", true, false, false},
  };
  for (const Case& one : cases) {
    drive.aggiungiGuasto(one.guasto);
    const std::optional<DriveException> error = failure(c.figli(QStringLiteral("root")));
    ASSERT_TRUE(error) << one.codice.toStdString();
    EXPECT_EQ(error->stato(), one.stato) << one.codice.toStdString();
    EXPECT_EQ(error->codice(), one.codice);
    EXPECT_EQ(error->riprovabile(), one.riprovabile) << one.codice.toStdString();
    EXPECT_EQ(error->eLimite(), one.limite) << one.codice.toStdString();
    EXPECT_EQ(error->eLimiteDiFrequenza(), one.frequenza) << one.codice.toStdString();
  }
  EXPECT_EQ(DriveException(404, "x").text(), "DriveException(404, x)");
  EXPECT_TRUE(DriveException(400, "notFound").nonTrovato());
}

TEST_F(DriveClientTest, WithoutATokenNothingIsSentAndARevokedOneIsUnauthorised) {
  const std::optional<DriveException> none = failure(client(std::nullopt).figli(QStringLiteral("root")));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->codice(), "no_credential");
  EXPECT_EQ(none->stato(), 0);
  EXPECT_TRUE(drive.registro().empty());
  drive.revocaAccessi();
  const std::optional<DriveException> revoked = failure(client(token).figli(QStringLiteral("root")));
  ASSERT_TRUE(revoked);
  EXPECT_TRUE(revoked->eNonAutorizzato());
  EXPECT_EQ(revoked->codice(), "authError");
}

TEST_F(DriveClientTest, AStalledRequestEndsAsATransportFailure) {
  DriveHosts quick = hosts();
  quick.connectTimeoutMs = 300;
  quick.idleTimeoutMs = 300;
  DriveClient c([this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(token); },
                quick);
  drive.aggiungiGuasto({.hang = true});
  const std::optional<DriveException> error = failure(c.figli(QStringLiteral("root")));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->stato(), 0);
  EXPECT_EQ(error->codice(), "transport");
  EXPECT_TRUE(error->riprovabile());
}

}  // namespace
}  // namespace orv::ui
