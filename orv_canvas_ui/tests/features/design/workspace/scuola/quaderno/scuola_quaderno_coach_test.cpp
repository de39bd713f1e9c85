#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/scuola_coach_standin.h"
#include "platform/src/async.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

// A notebook in a temporary folder and a coach over the back-end stand-in.
struct QuadernoConCoach : ::testing::Test {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  testing::CoachSulBanco sulBanco;
  standin::BackendStandin& backend = sulBanco.backend;
  std::shared_ptr<const CoachScuolaAnalizza> coach = sulBanco.coach;

  ArchivioQuadernoFile archivio() {
    auto a = ambienteDiProva([this]() -> std::optional<std::filesystem::path> { return fsPath(dir.path()); },
                             queue);
    return ArchivioQuadernoFile(a);
  }
  static void disegna(StatoQuaderno& stato) {
    stato.inizia({0.2, 0.2});
    stato.aggiungi({0.6, 0.6});
    stato.finisci();
  }
  static void attendi(const std::function<bool()>& fatto) {
    QDeadlineTimer limite(10000);
    while (!fatto() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  static void scritto(const StatoQuaderno& stato) {
    for (QFuture<void> scrittura : stato.scritture())
      while (!scrittura.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ~QuadernoConCoach() override {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
};

TEST_F(QuadernoConCoach, TheAnswerLandsOnTheSheetThatAskedWhileTheLearnerTurnedToAnother) {
  StatoQuaderno stato(archivio(), [] { return qint64(1'700'000'000'000); });
  stato.carica(QStringLiteral("1.3"));
  disegna(stato);
  const QString chiesto = stato.foglio()->id;
  startUnawaited(u"[test] ", stato.chiediCoach(coach, QStringLiteral("disegna un vaso")));
  EXPECT_EQ(stato.coachInCorso(), chiesto);
  stato.nuovo(QStringLiteral("1.3"));
  ASSERT_NE(stato.foglio()->id, chiesto);
  disegna(stato);
  startUnawaited(u"[test] ", stato.chiediCoach(coach, QStringLiteral("altro")));
  attendi([&] { return !stato.coachInCorso(); });
  ASSERT_EQ(stato.fogli().size(), 2u);
  EXPECT_EQ(
      stato.fogli()[0].coach,
      QStringLiteral("Due forme da rivedere\n\u2022 mano: accorciare\n\u2022 linea del braccio spezzata"));
  EXPECT_FALSE(stato.fogli()[1].coach) << "the sheet shown now did not ask";
  EXPECT_EQ(backend.requestsTo("POST", "/canvas/v1/tools/analyze-shapes").size(), 1u)
      << "one request at a time";
  scritto(stato);
  StatoQuaderno riletto(archivio());
  riletto.carica(std::nullopt);
  ASSERT_EQ(riletto.fogli().size(), 2u);
  EXPECT_EQ(riletto.fogli()[0].coach, stato.fogli()[0].coach) << "the answer is in the file";
}

TEST_F(QuadernoConCoach, AnAnswerAfterTheNotebookClosedWritesNothing) {
  auto stato = std::make_unique<StatoQuaderno>(archivio());
  stato->carica(QStringLiteral("1.3"));
  disegna(*stato);
  stato->nuovo(QStringLiteral("1.3"));
  stato->vai(0);
  scritto(*stato);
  const size_t prima = backend.requests().size();
  startUnawaited(u"[test] ", stato->chiediCoach(coach, QString()));
  stato->dispose();
  attendi([&] { return backend.requests().size() > prima + 1; });
  for (int i = 0; i < 25; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  scritto(*stato);
  StatoQuaderno riletto(archivio());
  riletto.carica(std::nullopt);
  ASSERT_FALSE(riletto.fogli().empty());
  EXPECT_FALSE(riletto.fogli()[0].coach);
}

}  // namespace
}  // namespace orv::ui
