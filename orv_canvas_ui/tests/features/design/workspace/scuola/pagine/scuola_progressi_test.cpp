#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"

#include <gtest/gtest.h>

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QPromise>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/scritture_in_attesa.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// Page "1.1" with two tracings and a free brief, "1.2" with two tracings and none.
const ContenutoPagina* contenutoFinto(const QString& chiave) {
  static const ContenutoPagina libero{.paragrafi = {},
                                      .didascalia = {},
                                      .ricalchi = {{}, {}},
                                      .domande = {},
                                      .missioni = {},
                                      .libero = QStringLiteral("scuola_libro.c1_1_libero")};
  static const ContenutoPagina semplice{.paragrafi = {}, .didascalia = {}, .ricalchi = {{}, {}}};
  if (chiave == QStringLiteral("1.1")) return &libero;
  if (chiave == QStringLiteral("1.2")) return &semplice;
  return nullptr;
}

// The sync callback under the test's hand: it records what it is given and answers a
// text, nothing, a failure, or waits until it is let go.
struct Remoto {
  std::vector<QString> ricevuti;
  std::optional<QString> risposta;
  bool fallisce = false;
  std::shared_ptr<QPromise<void>> attesa;

  SincronizzaProgressi callback() {
    return [this](QString testo) -> QCoro::Task<std::optional<QString>> {
      ricevuti.push_back(testo);
      if (attesa) {
        QFuture<void> fine = attesa->future();
        co_await fine;
      }
      if (fallisce) throw std::runtime_error("rete giù");
      co_return risposta;
    };
  }
};

struct Banco {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  ManualTimerService timers{1'700'000'000'000'000};
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::optional<fs::path> folder = fsPath(dir.path());
  Remoto remoto;

  std::shared_ptr<const AmbienteArchivioScuola> ambiente() {
    auto a = ambienteDiProva([this] { return folder; }, queue, prefs);
    return a;
  }
  std::unique_ptr<StatoProgressi> store() {
    return std::make_unique<StatoProgressi>(
        ArchivioTestoFile(QStringLiteral("scuola_progressi.json"), ambiente()), remoto.callback(), timers,
        contenutoFinto);
  }
  fs::path file() const { return *folder / "scuola_progressi.json"; }
  QString text() const {
    const std::optional<QByteArray> bytes = readWholeFile(file());
    return bytes ? QString::fromUtf8(*bytes) : QString();
  }
  void put(const QByteArray& bytes) { ASSERT_TRUE(writeFileAtomic(file(), bytes, {.keepBackup = false})); }
};

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(ProgressiFile, ReadsVotesRoundedAndClampedAndDropsWhatDoesNotRead) {
  const MappaProgressi letti = progressiDaJson(QStringLiteral(
      R"({"v":1,"pagine":{"1.1":{"voti":{"0":130,"x":50,"1":72.5,"-1":40,"9999999999":70,"2":"80"},"aggiornato":5},)"
      R"("1.2":{"voti":{"0":-3},"coach":"bene","voto_coach":1e300,"aggiornato":5.0},"1.3":7}})"));
  ASSERT_EQ(letti.size(), 2u) << "a page that is no object is dropped";
  const ProgressoPagina& uno = letti[0].second;
  EXPECT_EQ(letti[0].first, QStringLiteral("1.1"));
  EXPECT_EQ(uno.voti, (std::vector<std::pair<int, int>>{{0, 100}, {1, 73}}));
  EXPECT_FALSE(uno.coach);
  EXPECT_EQ(uno.aggiornato, 5);
  const ProgressoPagina& due = letti[1].second;
  EXPECT_EQ(due.voti, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(due.coach, QStringLiteral("bene"));
  EXPECT_EQ(due.votoCoach, 100) << "clamped as a number before it becomes an int";
  EXPECT_EQ(due.aggiornato, 0) << "a time with a fraction reads as 0";

  for (const char* altro : {"", "{", "[]", R"({"v":2,"pagine":{"1.1":{"voti":{"0":80}}}})",
                            R"({"v":1,"pagine":[]})", R"({"pagine":{}})"})
    EXPECT_TRUE(progressiDaJson(QString::fromLatin1(altro)).empty()) << altro;
  EXPECT_FALSE(progressiLeggibili(QStringLiteral(R"({"v":2,"pagine":{}})")));
}

TEST(ProgressiFile, WritesCompactInKeyOrderAndLeavesOutEmptyPages) {
  ProgressoPagina pagina =
      ProgressoPagina{}.conVoto(2, 70, 10).conVoto(0, 90, 11).conCoach(QStringLiteral("ok"), 60, 12);
  const MappaProgressi mappa{{QStringLiteral("1.2"), pagina},
                             {QStringLiteral("1.1"), ProgressoPagina{.aggiornato = 3}}};
  EXPECT_EQ(
      progressiInJson(mappa),
      QStringLiteral(
          R"({"v":1,"pagine":{"1.2":{"voti":{"2":70,"0":90},"coach":"ok","voto_coach":60,"aggiornato":12}}})"));
  EXPECT_EQ(progressiInJson({{QStringLiteral("1.1"), ProgressoPagina{}}}),
            QStringLiteral(R"({"v":1,"pagine":{}})"));
  EXPECT_TRUE(progressiUguali(progressiDaJson(progressiInJson(mappa)), {{QStringLiteral("1.2"), pagina}}));
}

TEST(ProgressoPagina, MergesTheBestVotesAndTheNewerSidesCoachAnswer) {
  const ProgressoPagina locale{
      .voti = {{0, 80}, {1, 40}}, .coach = QStringLiteral("qui"), .votoCoach = 50, .aggiornato = 10};
  const ProgressoPagina remoto{
      .voti = {{1, 90}, {2, 30}, {0, 70}}, .coach = QStringLiteral("là"), .votoCoach = 70, .aggiornato = 10};
  const ProgressoPagina pari = locale.unisci(remoto);
  EXPECT_EQ(pari.voti, (std::vector<std::pair<int, int>>{{0, 80}, {1, 90}, {2, 30}}));
  EXPECT_EQ(pari.coach, QStringLiteral("qui")) << "equal times keep the local side";
  ProgressoPagina senza = remoto;
  senza.coach.reset();
  senza.aggiornato = 20;
  const ProgressoPagina nuovo = locale.unisci(senza);
  EXPECT_EQ(nuovo.coach, QStringLiteral("qui")) << "the newer side has no text: the other's stays";
  EXPECT_EQ(nuovo.votoCoach, 50);
  EXPECT_EQ(nuovo.aggiornato, 20);
  const ProgressoPagina soloVoto{.voti = {}, .coach = {}, .votoCoach = 90, .aggiornato = 1};
  EXPECT_FALSE(soloVoto.unisci(ProgressoPagina{}).votoCoach) << "a coach vote without its text is dropped";
}

TEST(StatoProgressi, AVoteOnlyEverRisesAndOnlyARiseWritesNotifiesAndArmsTheSync) {
  Banco banco;
  auto store = banco.store();
  testing::waitTask(store->carica());
  int avvisi = 0;
  ListenerSubscription ascolto(*store, [&] { ++avvisi; });
  store->segnaVoto(QStringLiteral("1.2"), 0, 70);
  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).aggiornato, 1'700'000'000'000);
  EXPECT_TRUE(store->sincroniaInAttesa());
  waitAll(store->scritture());
  const QString scritto = banco.text();
  banco.timers.advance(kRitardoSincronia);
  settle();
  const std::size_t scritture = store->scritture().size();
  for (const int voto : {70, 50}) store->segnaVoto(QStringLiteral("1.2"), 0, voto);
  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(store->scritture().size(), scritture);
  EXPECT_FALSE(store->sincroniaInAttesa());
  EXPECT_EQ(banco.text(), scritto);
  banco.timers.advance(1000);
  store->segnaVoto(QStringLiteral("1.2"), 0, 71);
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).votoDi(0), 71);
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).aggiornato, 1'700'000'003'001);

  store->segnaCoach(QStringLiteral("1.1"), QStringLiteral("ottimo"), 90);
  store->segnaCoach(QStringLiteral("1.1"), QStringLiteral("meno bene"), 40);
  EXPECT_EQ(store->progresso(QStringLiteral("1.1")).coach, QStringLiteral("meno bene"))
      << "the latest answer wins";
  EXPECT_EQ(store->progresso(QStringLiteral("1.1")).votoCoach, 40);
  waitAll(store->scritture());
  EXPECT_TRUE(progressiUguali(progressiDaJson(banco.text()), store->pagine()));
}

TEST(StatoProgressi, APageIsDoneWithEveryExerciseAt65AndTheCoachsTextWhereItHasAFreeBrief) {
  Banco banco;
  auto store = banco.store();
  testing::waitTask(store->carica());
  const PaginaScuola uno = PaginaScuola::di(QStringLiteral("1.1"), ProvaPagina::disegnoCoach);
  const PaginaScuola due = PaginaScuola::di(QStringLiteral("1.2"), ProvaPagina::ricalco);
  store->segnaVoto(due.chiave, 1, 90);
  EXPECT_FALSE(store->fatta(due)) << "a missing vote counts 0";
  store->segnaVoto(due.chiave, 0, 64);
  EXPECT_FALSE(store->fatta(due));
  store->segnaVoto(due.chiave, 0, 65);
  EXPECT_TRUE(store->fatta(due));
  store->segnaVoto(uno.chiave, 0, 100);
  store->segnaVoto(uno.chiave, 1, 100);
  EXPECT_FALSE(store->fatta(uno)) << "its free drawing has no coach answer yet";
  store->segnaCoach(uno.chiave, QStringLiteral("bene"), 10);
  EXPECT_TRUE(store->fatta(uno));
  store->segnaVoto(QStringLiteral("3.3"), 0, 100);
  EXPECT_FALSE(store->fatta(PaginaScuola::di(QStringLiteral("3.3"), ProvaPagina::domande)))
      << "no content, never done";
}

TEST(StatoProgressi, ABurstOfChangesSyncsOnce3SecondsAfterItsLast) {
  Banco banco;
  auto store = banco.store();
  testing::waitTask(store->carica());
  ASSERT_EQ(banco.remoto.ricevuti.size(), 1u) << "loading syncs once";
  for (int i = 0; i < 3; ++i) {
    store->segnaVoto(QStringLiteral("1.2"), 0, 70 + i);
    banco.timers.advance(1'000'000);
  }
  settle();
  EXPECT_EQ(banco.remoto.ricevuti.size(), 1u);
  banco.timers.advance(1'999'999);
  settle();
  EXPECT_EQ(banco.remoto.ricevuti.size(), 1u);
  banco.timers.advance(1);
  settle();
  ASSERT_EQ(banco.remoto.ricevuti.size(), 2u);
  waitAll(store->scritture());
  EXPECT_EQ(banco.remoto.ricevuti.back(), banco.text()) << "the callback gets exactly the file's text";
}

TEST(StatoProgressi, AsksDuringARunGiveExactlyOneMoreRunAndARemoteCopyIsMergedAndWritten) {
  Banco banco;
  auto store = banco.store();
  testing::waitTask(store->carica());
  banco.remoto.attesa = std::make_shared<QPromise<void>>();
  banco.remoto.attesa->start();
  banco.remoto.risposta = QStringLiteral(R"({"v":1,"pagine":{"2.1":{"voti":{"0":88},"aggiornato":9}}})");
  auto attesa = banco.remoto.attesa;
  startUnawaited(u"[test] ", store->sincronizza());
  settle();
  ASSERT_EQ(banco.remoto.ricevuti.size(), 2u);
  for (int i = 0; i < 3; ++i) startUnawaited(u"[test] ", store->sincronizza());
  store->segnaVoto(QStringLiteral("1.2"), 0, 80);
  banco.remoto.attesa.reset();
  attesa->finish();
  waitAll({attesa->future()});
  settle();
  EXPECT_EQ(banco.remoto.ricevuti.size(), 3u) << "one more run, however many asks came";
  EXPECT_EQ(store->progresso(QStringLiteral("2.1")).votoDi(0), 88);
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).votoDi(0), 80) << "the change made meanwhile survives";
  waitAll(store->scritture());
  EXPECT_TRUE(progressiUguali(progressiDaJson(banco.text()), store->pagine()));
}

TEST(StatoProgressi, AFailingSyncIsLoggedAndChangesNothing) {
  Banco banco;
  testing::LogCapture log;
  banco.remoto.fallisce = true;
  auto store = banco.store();
  testing::waitTask(store->carica());
  EXPECT_TRUE(store->pagine().empty());
  EXPECT_TRUE(
      log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("[scuola] progressi non mandati: rete giù")))
      << log.lines.join(QLatin1Char('\n')).toStdString();
}

TEST(StatoProgressi, AVoteGivenBeforeTheFileIsReadIsMergedWithIt) {
  Banco banco;
  banco.put(R"({"v":1,"pagine":{"1.1":{"voti":{"0":90},"aggiornato":4}}})");
  auto store = banco.store();
  store->segnaVoto(QStringLiteral("1.2"), 0, 70);
  store->segnaVoto(QStringLiteral("1.1"), 0, 50);
  EXPECT_TRUE(store->scritture().empty()) << "nothing is written over a file not yet read";
  testing::waitTask(store->carica());
  EXPECT_EQ(store->progresso(QStringLiteral("1.1")).votoDi(0), 90);
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).votoDi(0), 70);
  waitAll(store->scritture());
  EXPECT_TRUE(progressiUguali(progressiDaJson(banco.text()), store->pagine()));
}

TEST(StatoProgressi, AFileThatDoesNotReadIsMovedAsideOnceBeforeTheFirstWrite) {
  for (const QByteArray& cattivo : {QByteArray("{non json"), QByteArray(R"({"v":2,"pagine":{}})"),
                                    QByteArray(R"({"v":1,"pagine":[]})")}) {
    Banco banco;
    banco.put(cattivo);
    auto store = banco.store();
    testing::waitTask(store->carica());
    EXPECT_TRUE(store->pagine().empty());
    store->segnaVoto(QStringLiteral("1.2"), 0, 70);
    store->segnaVoto(QStringLiteral("1.2"), 1, 70);
    waitAll(store->scritture());
    std::vector<QByteArray> daParte;
    for (const auto& entry : fs::directory_iterator(*banco.folder)) {
      if (entry.path().filename().string().starts_with("scuola_progressi.json.illeggibile-"))
        daParte.push_back(readWholeFile(entry.path()).value_or(QByteArray()));
    }
    EXPECT_EQ(daParte, std::vector<QByteArray>{cattivo}) << cattivo.toStdString();
    EXPECT_EQ(store->progresso(QStringLiteral("1.2")).voti.size(), 2u);
    EXPECT_TRUE(progressiUguali(progressiDaJson(banco.text()), store->pagine()));
  }
}

TEST(StatoProgressi, ADisposedStoreTakesNoVoteAndStartsNothing) {
  Banco banco;
  auto store = banco.store();
  testing::waitTask(store->carica());
  store->segnaVoto(QStringLiteral("1.2"), 0, 70);
  waitAll(store->scritture());
  const QString scritto = banco.text();
  store->dispose();
  EXPECT_FALSE(store->sincroniaInAttesa());
  store->segnaVoto(QStringLiteral("1.2"), 0, 90);
  store->segnaCoach(QStringLiteral("1.1"), QStringLiteral("tardi"), 90);
  banco.timers.advance(10'000'000);
  settle();
  EXPECT_EQ(store->progresso(QStringLiteral("1.2")).votoDi(0), 70);
  EXPECT_EQ(banco.text(), scritto);
  EXPECT_EQ(banco.remoto.ricevuti.size(), 1u);
}

TEST(StatoProgressi, WithoutADocumentsFolderTheProgressLivesInAPreference) {
  Banco banco;
  banco.folder.reset();
  auto store = banco.store();
  testing::waitTask(store->carica());
  store->segnaVoto(QStringLiteral("1.2"), 0, 70);
  waitAll(store->scritture());
  EXPECT_EQ(banco.prefs->getString(QStringLiteral("scuola_archivio.scuola_progressi.json")),
            progressiInJson(store->pagine()));
  auto again = banco.store();
  testing::waitTask(again->carica());
  EXPECT_EQ(again->progresso(QStringLiteral("1.2")).votoDi(0), 70);
}

}  // namespace
}  // namespace orv::ui
