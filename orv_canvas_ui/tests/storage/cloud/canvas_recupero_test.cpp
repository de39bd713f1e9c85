#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/tests/api/fake_canvas_api.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

// Answers the claim routes from a queue, one answer per request, and records them.
class ScriptedApi final : public FakeCanvasApi {
 public:
  struct Sent {
    QByteArray method;
    QString path;
    Json body;
  };
  std::deque<CanvasApiRawResponse> answers;
  std::vector<Sent> sent;
  void answer(int status, const char* body) {
    CanvasApiRawResponse reply;
    reply.statusCode = status;
    reply.json = JsonBox(Json::parse(body));
    answers.push_back(std::move(reply));
  }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                            CanvasApiRawOptions options) override {
    sent.push_back({method, path, options.jsonBody ? **options.jsonBody : Json()});
    if (answers.empty()) co_return CanvasApiRawResponse{};
    CanvasApiRawResponse next = std::move(answers.front());
    answers.pop_front();
    co_return next;
  }
};

QCoro::Task<std::optional<QString>> hopFrom(std::map<QString, QString> hops, QString principal) {
  const auto it = hops.find(principal);
  co_return it == hops.end() ? std::nullopt : std::optional(it->second);
}

QCoro::Task<QString> chainOf(QString start, std::map<QString, QString> hops) {
  CanvasClaimCatena::Passo step = [hops](QString principal) { return hopFrom(hops, std::move(principal)); };
  auto chain = CanvasClaimCatena::insegui(std::move(start), std::move(step));
  co_return co_await std::move(chain);
}

TEST(CanvasClaimTest, AChainStopsAtACycleOrAfterEightHops) {
  EXPECT_EQ(waitTask(chainOf("a", {{"a", "b"}, {"b", "c"}, {"c", "b"}})), "c");
  std::map<QString, QString> longChain;
  for (int i = 0; i < 12; ++i) longChain[QString::number(i)] = QString::number(i + 1);
  EXPECT_EQ(waitTask(chainOf("0", longChain)), "8");
  const auto failing = [](QString principal) -> QCoro::Task<std::optional<QString>> {
    if (principal == "b") throw std::runtime_error("probe failed");
    co_return QStringLiteral("b");
  };
  EXPECT_EQ(waitTask(CanvasClaimCatena::insegui("a", failing)), "b")
      << "a failing step ends at what was reached";
}

TEST(CanvasClaimTest, WhatAFailedClaimSays) {
  struct Case {
    int status;
    const char* code;
    bool retriable;
  } const cases[] = {{0, "transport", true},      {429, "x", true},      {503, "x", true},
                     {500, "claim_failed", true}, {500, "other", false}, {410, "claimed_into", false},
                     {418, "http_418", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasClaimException(c.code, c.status).riprovabile(), c.retriable) << c.status << c.code;
  }
  CanvasApiRawResponse teapot;
  teapot.statusCode = 418;
  EXPECT_EQ(CanvasClaimClient::_erroreDa(teapot).codice, "http_418");
  EXPECT_TRUE(CanvasClaimException("email_not_verified", 403).chiedeVerificaEmail());
  EXPECT_EQ(CanvasClaimClient::destinazioneDa(Json::parse(R"({"error":"claimed_into","principal":"usr:z"})")),
            "usr:z");
  EXPECT_EQ(CanvasClaimClient::destinazioneDa(Json::parse(R"({"claimed_into":"../../etc"})")), std::nullopt)
      << "a server principal that is no valid principal never becomes a folder name";
}

TEST(CanvasClaimTest, AClaimRunsUntilDoneAndTheProbeUsesTheProofOnlyWhenItHasOne) {
  auto api = std::make_shared<ScriptedApi>();
  api->answer(200, R"({"state":"migrating"})");
  api->answer(
      200,
      R"({"state":"done","principal_from":"dev:a","principal_to":"usr:x","moved":"3","renamed_total":1.9})");
  const CanvasClaimEsito claim = waitTask(CanvasClaimClient(api).avvia({"tok"}));
  EXPECT_EQ(claim.text(), "CanvasClaimEsito(dev:a → usr:x, 3 progetti, 1 rinomine, 2 giri)");
  EXPECT_EQ(api->sent[0].body, Json::parse(R"({"from_device_token":"tok"})"));

  const auto proof = [](QString principal) -> QCoro::Task<std::optional<QString>> {
    co_return principal.startsWith("dev:") ? std::optional<QString>("tok") : std::nullopt;
  };
  api->answer(200, R"({"subject":"dev:a","claimed":true,"principal":"usr:x"})");
  EXPECT_EQ(waitTask(CanvasClaimCatena::sondaServer(api, proof, "dev:a")), "usr:x");
  EXPECT_EQ(api->sent.back().method, "POST");
  api->answer(200, R"({"subject":"usr:other","claimed":true,"principal":"usr:x"})");
  EXPECT_EQ(waitTask(CanvasClaimCatena::sondaServer(api, proof, "usr:y")), std::nullopt)
      << "about another subject";
  EXPECT_EQ(api->sent.back().method, "GET");
}

class CanvasRecuperoTest : public ::testing::Test {
 protected:
  CanvasRecuperoTest() {
    CloudProvider::setCartellaDocumenti(root());
    NamespaceMigration::usaPreferenze(prefs);
    CloudProviderRegistry::instance()._azzera();
    PortfolioNamespace::forgetSeals();
    PortfolioNamespace::install({"usr:x", CanvasPrincipalKind::studioUser});
    CanvasRecupero::reset();
  }
  ~CanvasRecuperoTest() override {
    CanvasRecupero::reset();
    NamespaceMigration::setPossessionProof({});
    NamespaceMigration::usaPreferenze(nullptr);
    CloudProviderRegistry::instance()._azzera();
    PortfolioNamespace::clear();
    PortfolioNamespace::forgetSeals();
    CloudProvider::setCartellaDocumenti({});
  }
  fs::path root() const { return dir.path().toStdU16String(); }
  void draft(const fs::path& folder) {
    fs::create_directories(folder);
    QFile(qPath(folder / "p.json")).open(QIODevice::WriteOnly);
  }
  fs::path drafts(const QString& ns) const {
    return NamespaceMigration::sorgentePer(root(), "orv_canvas_drafts", ns);
  }

  QTemporaryDir dir;
  std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<ScriptedApi> api = std::make_shared<ScriptedApi>();
};

TEST_F(CanvasRecuperoTest, ARefusedProposalGivesWayToTheNextUntilNoneIsLeft) {
  draft(drafts("dev.a") / "1");
  draft(drafts("legacy") / "old");
  NamespaceMigration::registraPossesso("dev.a");
  NamespaceMigration::setPossessionProof([](QString ns) { return provaPossessoDispositivo(true, ns); });
  const std::optional<CanvasRecuperoProposta> first = waitTask(CanvasRecupero::cerca("usr.x"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "CanvasRecuperoProposta(dev.a → usr.x)");
  EXPECT_EQ(first->etichettaSorgente(), "dev:a");
  CanvasRecupero::rifiuta(*first);
  EXPECT_FALSE(CanvasRecupero::proposta().value());
  const std::optional<CanvasRecuperoProposta> second = waitTask(CanvasRecupero::cerca("usr.x"));
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->legacy);
  EXPECT_EQ(second->etichettaSorgente(), "legacy");
  CanvasRecupero::rifiuta(*second);
  EXPECT_FALSE(waitTask(CanvasRecupero::cerca("usr.x")));
  EXPECT_FALSE(CanvasRecupero::proposta().value());
  CanvasRecupero::reset();
  EXPECT_TRUE(waitTask(CanvasRecupero::cerca("usr.x"))) << "a refusal holds until the reset";

  EXPECT_FALSE(waitTask(provaPossessoDispositivo(false, "dev.a"))) << "no device token, no possession";
}

TEST_F(CanvasRecuperoTest, AcceptingMovesLocallyWithoutAClaimWhereNoneApplies) {
  draft(drafts("legacy") / "old");
  const CanvasRecuperoProposta legacy{"legacy", "usr.x", true};
  CanvasRecupero::proposta().setValue(legacy);
  const CanvasRecuperoEsito moved =
      waitTask(CanvasRecupero::accetta(legacy, api, CanvasClaimSorgente{"tok"}));
  EXPECT_EQ(moved.motivo, "sorgente_legacy");
  EXPECT_EQ(moved.migrazione.cartelle, 1);
  EXPECT_TRUE(fs::exists(drafts("usr.x") / "old"));
  EXPECT_FALSE(CanvasRecupero::proposta().value());

  draft(drafts("dev.a") / "1");
  const CanvasRecuperoEsito local =
      waitTask(CanvasRecupero::accetta({"dev.a", "usr.x", false}, api, {{"tok"}}));
  EXPECT_EQ(local.motivo, "nessuna_libreria_sul_server") << "the local provider is current";
  draft(drafts("dev.b") / "1");
  EXPECT_EQ(waitTask(CanvasRecupero::accetta({"dev.b", "usr.x", false}, api, std::nullopt)).motivo,
            "nessuna_credenziale_sorgente");
  EXPECT_TRUE(api->sent.empty()) << "no request to the server";
}

TEST_F(CanvasRecuperoTest, AClaimedIntoReportOffersTheOldNamespaceIntoTheMountedOne) {
  EXPECT_FALSE(waitTask(CanvasRecupero::dalSigilloDelServer(api, "", "usr:x")));
  api->answer(200, R"({"subject":"usr:x","claimed":false})");
  const std::optional<CanvasRecuperoProposta> offered =
      waitTask(CanvasRecupero::dalSigilloDelServer(api, "dev.old", "usr:x"));
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->text(), "CanvasRecuperoProposta(dev.old → usr.x)");
  EXPECT_TRUE(CanvasRecupero::ammessi().contains("dev.old"));
  CanvasRecupero::rifiuta(*offered);
  api->answer(200, R"({"subject":"usr:x","claimed":false})");
  EXPECT_FALSE(waitTask(CanvasRecupero::dalSigilloDelServer(api, "dev.old", "usr:x")));
}

}  // namespace
}  // namespace orv::ui
