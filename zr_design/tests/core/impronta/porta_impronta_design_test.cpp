#include "zr_design/src/core/impronta/porta_impronta_design.h"

#include <gtest/gtest.h>

#include "orv_impronta/src/errore_impronta.h"
#include "orv_impronta/src/servizio_impronta_accesso.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/impronta/archivio_portachiavi_design.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::impronta::ErroreImpronta;
using orv::testing::waitTask;

class PortaImprontaDesignTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    testing::fixedAppVersion();
    server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
    waitTask(api->init());
    waitTask(api->setDashSession(QStringLiteral("studio-ada"), QStringLiteral("dash-ada"),
                                 QStringLiteral("ada@inchiostro.it")));
  }
  // The error code an operation fails with, or "none".
  template <typename T>
  static QString codeOf(QCoro::Task<T> task) {
    try {
      waitTask(std::move(task));
    } catch (const ErroreImpronta& error) {
      return error.codice();
    }
    return QStringLiteral("none");
  }
  orv::impronta::RichiestaAllinea ada() const {
    return {true, true, QStringLiteral("ada@inchiostro.it"), QStringLiteral("Ada Ink"),
            QStringLiteral("studio-ada")};
  }

  std::shared_ptr<ApiClient> api{makeClient()};
  std::shared_ptr<PortaImprontaDesign> porta = std::make_shared<PortaImprontaDesign>(api);
  orv::ManualClock clock{1'700'000'000'000'000};
};

// The stand-in checks the signature as the back end would, so a sign-in only passes with
// the registered key, the challenge it gave and the exact signed text.
TEST_F(PortaImprontaDesignTest, RegistersAndSignsInWithTheDeviceKey) {
  orv::impronta::ServizioImprontaAccesso servizio(porta, std::make_shared<ArchivioPortachiaviDesign>(secure),
                                                  clock);
  waitTask(servizio.allinea(ada()));
  ASSERT_EQ(server.improntaKeyIds().size(), 1u);
  const QString stored = secure->values().value(ArchivioPortachiaviDesign::kChiave);
  EXPECT_TRUE(stored.startsWith(QStringLiteral("{\"v\":2,\"account\":[{\"key_id\":\"ik-1\",\"seme\":\"")))
      << stored.toStdString();
  for (const QString& key : prefs->keys()) {
    EXPECT_FALSE(prefs->getString(key).value_or(QString()).contains(servizio.account()[0].seme))
        << "seed in " << key.toStdString();
  }

  orv::Json reply;
  auto accedi = [&reply](orv::Json r) -> QCoro::Task<bool> {
    reply = r;
    co_return true;
  };
  auto passa = []() -> QCoro::Task<bool> { co_return true; };
  EXPECT_EQ(waitTask(servizio.entra(accedi, QStringLiteral("ik-1"), passa)),
            orv::impronta::EsitoEntraImpronta::entrato);
  EXPECT_EQ(reply.value("token", std::string()), "dash-ada");
  EXPECT_EQ(reply.value("email", std::string()), "ada@inchiostro.it");

  const auto registra = server.requestsTo("POST", "/dash/auth/impronta/registra");
  ASSERT_EQ(registra.size(), 1u);
  EXPECT_EQ(registra[0].header("x-dash-token"), "dash-ada");
  const orv::Json body = *orv::parseJson(registra[0].body);
  EXPECT_EQ(body.value("etichetta", std::string()), "zr-design-windows");
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(body.value("public_key", std::string()))).size(),
            32);
  const auto sfida = server.requestsTo("POST", "/dash/auth/impronta/sfida");
  ASSERT_EQ(sfida.size(), 1u);
  EXPECT_FALSE(sfida[0].hasHeader("x-dash-token")) << "the challenge is asked without a session";
}

TEST_F(PortaImprontaDesignTest, FailuresBecomeShortCodes) {
  const std::string registra = "/dash/auth/impronta/registra";
  const std::string sfida = "/dash/auth/impronta/sfida";
  server.queueReply("POST", registra, {200, R"({"ok": true})"});
  EXPECT_EQ(codeOf(porta->registra(QStringLiteral("AAAA"))), "key_id_missing");
  server.queueReply("POST", sfida, {200, R"({"ok": true, "sfida": ""})"});
  EXPECT_EQ(codeOf(porta->sfida(QStringLiteral("ik-9"))), "sfida_missing");
  EXPECT_EQ(codeOf(porta->sfida(QStringLiteral("ik-9"))), "key_unknown") << "the back end's own code";
  server.queueReply("POST", sfida, {502, "bad gateway"});
  EXPECT_EQ(codeOf(porta->sfida(QStringLiteral("ik-9"))), "http_502");
  EXPECT_EQ(codeOf(porta->togli(QStringLiteral("ik-9"))), "none");
}

TEST_F(PortaImprontaDesignTest, NoReplyAtAllIsHttp0) {
  auto lost = std::make_shared<ApiClient>(
      ApiClientOptions{QStringLiteral("https://127.0.0.1:1"), prefs, tokens, standin::trusting(server), {}});
  try {
    waitTask(lost->init());
  } catch (...) {
    // Nothing listens there on purpose: what counts is the code the gate answers below.
  }
  PortaImprontaDesign nowhere(lost);
  EXPECT_EQ(codeOf(nowhere.sfida(QStringLiteral("ik-1"))), "http_0");
}

}  // namespace
}  // namespace zr
