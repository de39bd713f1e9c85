#include "orv_impronta/src/servizio_impronta_accesso.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QFuture>
#include <QPromise>
#include <map>

#include "orv_impronta/src/errore_impronta.h"
#include "orv_impronta/src/firma_ed25519.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::impronta {
namespace {

using orv::testing::waitTask;

class ArchivioInMemoria final : public ArchivioChiaveImpronta {
 public:
  QCoro::Task<std::optional<QString>> leggi() override {
    if (rotto) throw std::runtime_error("archivio rotto");
    co_return testo;
  }
  QCoro::Task<> scrivi(QString value) override {
    if (rotto) throw std::runtime_error("archivio rotto");
    testo = value;
    co_return;
  }
  QCoro::Task<> cancella() override {
    if (rotto) throw std::runtime_error("archivio rotto");
    testo.reset();
    co_return;
  }
  std::optional<QString> testo;
  bool rotto = false;
};

// A back end that keeps public keys, checks signatures like the real one, and can hold
// a registration open.
class PortaDiProva final : public PortaImpronta {
 public:
  QCoro::Task<QString> registra(QString chiavePubblica) override {
    calls.push_back(QStringLiteral("registra"));
    if (gate) {
      const QFuture<void> wait = gate->future();
      co_await wait;
    }
    if (!rifiutaRegistra.isEmpty()) throw ErroreImpronta(rifiutaRegistra);
    const QString keyId = QStringLiteral("key-%1").arg(++next);
    keys[keyId] = QByteArray::fromBase64(chiavePubblica.toLatin1());
    co_return keyId;
  }
  QCoro::Task<QString> sfida(QString keyId) override {
    calls.push_back(QStringLiteral("sfida"));
    if (!keys.count(keyId)) throw ErroreImpronta(QStringLiteral("key_unknown"));
    co_return QStringLiteral("challenge-") + keyId;
  }
  QCoro::Task<Json> entra(QString keyId, QString sfida, QString firma) override {
    calls.push_back(QStringLiteral("entra"));
    signatureOk = FirmaEd25519::verifica(keys[keyId], testoFirmato(keyId, sfida),
                                         QByteArray::fromBase64(firma.toLatin1()));
    co_return Json{{"token", signatureOk ? "tok" : ""}};
  }
  QCoro::Task<> togli(QString keyId) override {
    calls.push_back(QStringLiteral("togli ") + keyId);
    keys.erase(keyId);
    co_return;
  }
  QStringList calls;
  std::map<QString, QByteArray> keys;
  QString rifiutaRegistra;
  std::shared_ptr<QPromise<void>> gate;
  bool signatureOk = false;
  int next = 0;
};

RichiestaAllinea signedIn(int n, bool usabile = true) {
  return {usabile, true, QStringLiteral("user%1@studio.it").arg(n), QStringLiteral("Studio %1").arg(n),
          QStringLiteral("st-%1").arg(n)};
}

class ServizioImprontaAccessoTest : public ::testing::Test {
 protected:
  std::shared_ptr<PortaDiProva> porta = std::make_shared<PortaDiProva>();
  std::shared_ptr<ArchivioInMemoria> archivio = std::make_shared<ArchivioInMemoria>();
  ManualClock clock{1'700'000'000'000'000};
  ServizioImprontaAccesso servizio{porta, archivio, clock};

  static ServizioImprontaAccesso::Conferma passes(bool answer, int* asked = nullptr) {
    return [answer, asked]() -> QCoro::Task<bool> {
      if (asked) ++*asked;
      co_return answer;
    };
  }
  static ServizioImprontaAccesso::Accedi accepts() {
    return [](Json reply) -> QCoro::Task<bool> { co_return !reply.value("token", std::string()).empty(); };
  }
  QString onlyKey() const { return servizio.account().at(0).keyId; }
};

TEST_F(ServizioImprontaAccessoTest, SeventhAccountEvictsTheOldestOnThisDeviceOnly) {
  for (int n = 1; n <= 7; ++n) {
    waitTask(servizio.allinea(signedIn(n)));
    clock.advance(1'000'000);
  }
  ASSERT_EQ(servizio.account().size(), 6u);
  EXPECT_EQ(servizio.account().front().studioId, QStringLiteral("st-7"));
  EXPECT_EQ(servizio.account().back().studioId, QStringLiteral("st-2"));
  EXPECT_EQ(porta->keys.size(), 7u) << "the back end is not told";
  EXPECT_EQ(ChiaveImpronta::daTesto(archivio->testo), servizio.account());
}

TEST_F(ServizioImprontaAccessoTest, SameAccountInOtherCaseRefreshesItsRecord) {
  waitTask(servizio.allinea(signedIn(1)));
  clock.advance(5'000'000);
  RichiestaAllinea again = signedIn(1);
  again.email = again.email.toUpper();
  again.studioId = again.studioId.toUpper();
  again.nome = QString();
  waitTask(servizio.allinea(again));
  EXPECT_EQ(porta->calls, QStringList{QStringLiteral("registra")});
  ASSERT_EQ(servizio.account().size(), 1u);
  EXPECT_EQ(servizio.account()[0].nome, QStringLiteral("Studio 1")) << "an empty name keeps the old one";
  EXPECT_EQ(servizio.account()[0].usatoAt, clock.nowMicros() / 1000);
}

TEST_F(ServizioImprontaAccessoTest, SwitchingOffRemovesThisAccountsKeysAndForgetsAll) {
  waitTask(servizio.allinea(signedIn(1)));
  waitTask(servizio.allinea(signedIn(2)));
  const QString key2 = onlyKey();
  porta->calls.clear();
  waitTask(servizio.allinea(signedIn(2, false)));
  EXPECT_EQ(porta->calls, QStringList{QStringLiteral("togli ") + key2});
  EXPECT_TRUE(servizio.account().empty());
  EXPECT_EQ(archivio->testo, std::nullopt) << "an empty list deletes the entry";
}

TEST_F(ServizioImprontaAccessoTest, SwitchedOffWhileSignedOutForgetsWithoutTheBackEnd) {
  waitTask(servizio.allinea(signedIn(1)));
  porta->calls.clear();
  waitTask(servizio.allinea({false, false, {}, {}, {}}));
  EXPECT_TRUE(porta->calls.isEmpty());
  EXPECT_TRUE(servizio.account().empty());
}

TEST_F(ServizioImprontaAccessoTest, QuickSignInSignsTheChallengeAndRefreshesUse) {
  waitTask(servizio.allinea(signedIn(1)));
  clock.advance(60'000'000);
  int asked = 0;
  EXPECT_EQ(waitTask(servizio.entra(accepts(), onlyKey(), passes(true, &asked))),
            EsitoEntraImpronta::entrato);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(porta->signatureOk);
  EXPECT_EQ(servizio.account()[0].usatoAt, clock.nowMicros() / 1000);
}

TEST_F(ServizioImprontaAccessoTest, QuickSignInOutcomes) {
  waitTask(servizio.allinea(signedIn(1)));
  const QString key = onlyKey();
  porta->calls.clear();
  int asked = 0;
  EXPECT_EQ(waitTask(servizio.entra(accepts(), QStringLiteral("gone"), passes(true, &asked))),
            EsitoEntraImpronta::chiaveTolta);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(porta->calls.isEmpty()) << "no prompt and no back-end call for a forgotten record";

  EXPECT_EQ(waitTask(servizio.entra(accepts(), key, passes(false))), EsitoEntraImpronta::annullato);
  EXPECT_TRUE(porta->calls.isEmpty());

  auto noToken = [](Json) -> QCoro::Task<bool> { co_return false; };
  EXPECT_EQ(waitTask(servizio.entra(noToken, key, passes(true))), EsitoEntraImpronta::errore);
  EXPECT_EQ(servizio.account().size(), 1u) << "the record stays";

  porta->keys.clear();
  EXPECT_EQ(waitTask(servizio.entra(accepts(), key, passes(true))), EsitoEntraImpronta::chiaveTolta);
  EXPECT_TRUE(servizio.account().empty()) << "a key the back end forgot is forgotten here";
}

TEST_F(ServizioImprontaAccessoTest, RefusedRegistrationsAreRetriedByCode) {
  porta->rifiutaRegistra = QStringLiteral("impronta_non_per_super_admin");
  waitTask(servizio.allinea(signedIn(1)));
  waitTask(servizio.allinea({true, false, {}, {}, {}}));
  waitTask(servizio.allinea(signedIn(1)));
  EXPECT_EQ(porta->calls.size(), 1) << "never again for a super admin";

  porta->calls.clear();
  porta->rifiutaRegistra = QStringLiteral("prova_richiesta");
  waitTask(servizio.allinea(signedIn(2)));
  waitTask(servizio.allinea(signedIn(2)));
  EXPECT_EQ(porta->calls.size(), 1) << "not while the same sign-in lasts";
  waitTask(servizio.allinea({true, false, {}, {}, {}}));
  waitTask(servizio.allinea(signedIn(2)));
  EXPECT_EQ(porta->calls.size(), 2) << "again after signing out and in";

  porta->calls.clear();
  porta->rifiutaRegistra = QStringLiteral("http_502");
  waitTask(servizio.allinea(signedIn(3)));
  waitTask(servizio.allinea(signedIn(3)));
  EXPECT_EQ(porta->calls.size(), 2) << "other refusals are tried at the next alignment";
  EXPECT_TRUE(servizio.account().empty());
}

// Switching the check off while a registration runs must not leave the new key behind.
TEST_F(ServizioImprontaAccessoTest, AlignmentAskedMidRunRunsOnceAfter) {
  porta->gate = std::make_shared<QPromise<void>>();
  porta->gate->start();
  QCoro::Task<> first = servizio.allinea(signedIn(1));
  ASSERT_TRUE(servizio.allineando());
  waitTask(servizio.allinea(signedIn(1, false)));
  waitTask(servizio.allinea(signedIn(1, false)));
  porta->gate->finish();
  waitTask(std::move(first));
  EXPECT_FALSE(servizio.allineando());
  EXPECT_TRUE(servizio.account().empty());
  EXPECT_TRUE(porta->keys.empty()) << "the key just registered is removed on the back end too";
  EXPECT_EQ(porta->calls.filter(QStringLiteral("togli")).size(), 1);
}

TEST_F(ServizioImprontaAccessoTest, StoreFailuresAreLoggedAndHandledByOperation) {
  waitTask(servizio.allinea(signedIn(1)));
  waitTask(servizio.allinea(signedIn(2)));
  archivio->rotto = true;
  orv::testing::LogCapture log;
  waitTask(servizio.dimentica(onlyKey()));
  EXPECT_EQ(servizio.account().size(), 1u) << "forgotten in memory anyway";
  waitTask(servizio.allinea(signedIn(3)));
  EXPECT_EQ(servizio.account().size(), 1u) << "a key that could not be stored is not remembered";
  ASSERT_EQ(log.lines.size(), 2);
  EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("impronta: elenco non salvato ")));
  EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("impronta: allineamento non riuscito ")));
}

TEST_F(ServizioImprontaAccessoTest, UnreadableStoreGivesAnEmptyList) {
  archivio->rotto = true;
  orv::testing::LogCapture log;
  EXPECT_TRUE(waitTask(servizio.carica()).empty());
  EXPECT_TRUE(servizio.caricato());
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("impronta: elenco non letto ")));
}

TEST_F(ServizioImprontaAccessoTest, LoadsTheStoredListNewestFirst) {
  ChiaveImpronta a{QStringLiteral("a"), QStringLiteral("s"), {}, {}, {}, QStringLiteral("studio"), 1};
  ChiaveImpronta b = a;
  b.keyId = QStringLiteral("b");
  b.usatoAt = 9;
  ChiaveImpronta c = a;
  c.keyId = QStringLiteral("c");
  archivio->testo = ChiaveImpronta::inTesto({a, b, c});
  const std::vector<ChiaveImpronta> loaded = waitTask(servizio.carica());
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].keyId, QStringLiteral("b"));
  EXPECT_EQ(loaded[1].keyId, QStringLiteral("a")) << "equal times keep their order";
  EXPECT_EQ(loaded[2].keyId, QStringLiteral("c"));
}

TEST_F(ServizioImprontaAccessoTest, AServiceLetGoMidRunFinishesItsRun) {
  porta->gate = std::make_shared<QPromise<void>>();
  porta->gate->start();
  auto shared = std::make_shared<ServizioImprontaAccesso>(porta, archivio, clock);
  QCoro::Task<> run = shared->allinea(signedIn(1));
  shared.reset();
  porta->gate->finish();
  waitTask(std::move(run));
  EXPECT_EQ(ChiaveImpronta::daTesto(archivio->testo).size(), 1u);
}

}  // namespace
}  // namespace orv::impronta
