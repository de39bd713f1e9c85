#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_libro.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_percorso.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

QCoro::Task<std::optional<QString>> niente(QString) {
  co_return std::nullopt;
}

struct Libro {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  ManualTimerService timers;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  ContenutoDi contenuto{};
  std::unique_ptr<ScuolaLibro> libro;

  ScuolaLibro& apri(int larghezza = 1200) {
    auto a = ambienteDiProva([this]() -> std::optional<std::filesystem::path> { return fsPath(dir.path()); },
                             queue, prefs);
    libro = std::make_unique<ScuolaLibro>(
        0xFF2563EB, corsoScuola(), ArchivioQuadernoFile(a),
        ArchivioTestoFile(QStringLiteral("scuola_progressi.json"), a),
        std::make_shared<const CoachScuolaAnalizza>([] { return std::shared_ptr<CanvasApi>(); }), niente,
        ScuolaLibro::Servizi{.timers = timers, .preferenze = prefs, .contenuto = contenuto});
    libro->resize(larghezza, 800);
    libro->show();
    QCoreApplication::processEvents();
    return *libro;
  }
  // Pages 1.1 and 1.3 written, no other.
  void scritte(const ContenutoPagina* prima, const ContenutoPagina* terza) {
    contenuto = [prima, terza](const QString& chiave) -> const ContenutoPagina* {
      if (chiave == QStringLiteral("1.1")) return prima;
      if (chiave == QStringLiteral("1.3")) return terza;
      return nullptr;
    };
  }
  void clic(const QString& nome) {
    auto* bottone = libro->findChild<QPushButton*>(nome);
    ASSERT_TRUE(bottone) << nome.toStdString();
    ASSERT_TRUE(bottone->isVisible()) << nome.toStdString();
    QTest::mouseClick(bottone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QString t(const QString& chiave, const StringParams& valori = {}) {
  return S::current()->t(chiave, valori);
}

TEST(ScuolaLibro, OpensOnTheRememberedPageOrTheFirstAndRemembersEveryMove) {
  const struct {
    std::optional<QString> ricordata;
    QString pagina;
  } casi[] = {{std::nullopt, QStringLiteral("1.1")},
              {QStringLiteral("3.5"), QStringLiteral("3.5")},
              {QStringLiteral("9.9"), QStringLiteral("1.1")}};
  for (const auto& caso : casi) {
    Libro banco;
    if (caso.ricordata) {
      ASSERT_TRUE(banco.prefs->setString(QStringLiteral("scuola_libro.ultima_pagina"), *caso.ricordata));
    }
    ScuolaLibro& libro = banco.apri();
    EXPECT_EQ(libro.paginaCorrente(), caso.pagina);
    EXPECT_FALSE(libro.stato().scalaAperta);
    EXPECT_FALSE(libro.stato().quadernoAperto);
  }
  Libro banco;
  ASSERT_TRUE(banco.prefs->setString(QStringLiteral("scuola_libro.ultima_pagina"), QStringLiteral("3.5")));
  ScuolaLibro& libro = banco.apri();
  EXPECT_EQ(libro.stato().posizione, (PosizioneLibro{2, 4}));
  EXPECT_EQ(libro.stato().aperte, (std::set<int>{0, 2}));
  banco.clic(QStringLiteral("libro:avanti"));
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("3.6"));
  EXPECT_EQ(banco.prefs->getString(QStringLiteral("scuola_libro.ultima_pagina")), QStringLiteral("3.6"));
  banco.clic(QStringLiteral("libro:indietro"));
  banco.clic(QStringLiteral("libro:indietro"));
  EXPECT_EQ(banco.prefs->getString(QStringLiteral("scuola_libro.ultima_pagina")), QStringLiteral("3.4"));

  testing::LogCapture log;
  banco.prefs->setWriteFailure(QStringLiteral("disco pieno"));
  banco.clic(QStringLiteral("libro:avanti"));
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("3.5")) << "the page moves even when it is not remembered";
  EXPECT_TRUE(
      log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("[scuola] ultima pagina non ricordata: ")));
}

TEST(ScuolaLibro, ThePageReadsItsNumberInTheBookAndItsButtonsStopAtTheEnds) {
  const struct {
    const char* chiave;
    int numero;
    bool indietro;
    bool avanti;
  } casi[] = {{"1.1", 1, false, true}, {"2.1", 13, true, true}, {"6.6", 47, true, false}};
  for (const auto& caso : casi) {
    Libro banco;
    ASSERT_TRUE(
        banco.prefs->setString(QStringLiteral("scuola_libro.ultima_pagina"), QLatin1String(caso.chiave)));
    ScuolaLibro& libro = banco.apri();
    _PaginaLibro* pagina = libro.paginaLibro();
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->numeroTesto(),
              t(QStringLiteral("scuola_libro.pagina"), {{QStringLiteral("n"), QString::number(caso.numero)},
                                                        {QStringLiteral("tot"), QStringLiteral("47")}}));
    EXPECT_EQ(pagina->indietro()->isEnabled(), caso.indietro) << caso.chiave;
    EXPECT_EQ(pagina->avanti()->isEnabled(), caso.avanti) << caso.chiave;
    EXPECT_TRUE(
        pagina->findChild<QWidget*>(QStringLiteral("libro:pagina_vera.") + QLatin1String(caso.chiave)))
        << "every page of the book has its lesson";
  }
}

TEST(ScuolaLibro, AWrittenPageOpensItsLessonWithTheCoachsBriefOnlyWhereItHasAFreeDrawing) {
  static const ContenutoPagina semplice{.ricalchi = {{}}};
  static const ContenutoPagina libero{.ricalchi = {{}}, .libero = QStringLiteral("disegna un vaso")};
  Libro banco;
  banco.scritte(&semplice, &libero);
  ScuolaLibro& libro = banco.apri();
  auto* prima = libro.findChild<ScuolaPaginaVera*>(QStringLiteral("libro:pagina_vera.1.1"));
  ASSERT_TRUE(prima);
  EXPECT_EQ(libro.paginaLibro()->corpo(), prima);
  EXPECT_EQ(prima->ingressi().contenuto, &semplice);
  EXPECT_EQ(prima->ingressi().consegna, std::nullopt);
  EXPECT_EQ(prima->ingressi().progressi, &libro.progressi());
  EXPECT_EQ(prima->ingressi().coach, libro.coach());
  banco.clic(QStringLiteral("libro:avanti"));
  EXPECT_TRUE(libro.findChild<QWidget*>(QStringLiteral("libro:in_preparazione.1.2")));
  EXPECT_FALSE(libro.findChild<ScuolaPaginaVera*>());
  banco.clic(QStringLiteral("libro:avanti"));
  auto* terza = libro.findChild<ScuolaPaginaVera*>(QStringLiteral("libro:pagina_vera.1.3"));
  ASSERT_TRUE(terza);
  EXPECT_EQ(terza->ingressi().consegna,
            libro._consegnaLibero(libro.nav().pagina({0, 2}), QStringLiteral("disegna un vaso")));
}

TEST(ScuolaLibro, TwelveStepsForwardReachTheSecondStage) {
  Libro banco;
  ScuolaLibro& libro = banco.apri();
  for (int i = 0; i < 12; ++i) banco.clic(QStringLiteral("libro:avanti"));
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("2.1"));
  EXPECT_EQ(libro.paginaLibro()->numeroTesto(),
            t(QStringLiteral("scuola_libro.pagina"),
              {{QStringLiteral("n"), QStringLiteral("13")}, {QStringLiteral("tot"), QStringLiteral("47")}}));
  EXPECT_EQ(libro.stato().aperte, (std::set<int>{0, 1}));
}

TEST(ScuolaLibro, InItalianAWalkOpensAll47PagesWithTheirPanesAndShowsNoKey) {
  const std::shared_ptr<const S> prima = S::current();
  const std::optional<Json> it = parseJson(
      testing::readFileBytes(testing::sourceDir() / "assets/packages/orv_canvas_ui/assets/i18n/it.json"));
  ASSERT_TRUE(it);
  S::makeCurrent(std::make_shared<const S>(QStringLiteral("it"), *it, std::vector<Json>{}));
  const auto chiaveVista = [](const QString& testo) {
    return testo.contains(QStringLiteral("scuola_libro.")) || testo.contains(QStringLiteral("libro:"));
  };
  Libro banco;
  ScuolaLibro& libro = banco.apri();
  for (int n = 1; n <= 47; ++n) {
    const QString chiave = libro.paginaCorrente();
    const ContenutoPagina* contenuto = contenutoPagina(chiave);
    ASSERT_TRUE(contenuto) << chiave.toStdString();
    auto* pagina = libro.findChild<ScuolaPaginaVera*>(QStringLiteral("libro:pagina_vera.") + chiave);
    ASSERT_TRUE(pagina) << chiave.toStdString();
    const char* pane = !contenuto->ricalchi.empty()   ? "libro:ricalco"
                       : !contenuto->missioni.empty() ? "libro:macchinetta"
                                                      : "libro:domande";
    EXPECT_EQ(pagina->esercizio()->objectName(), QLatin1String(pane)) << chiave.toStdString();
    // Every text on screen: labels, fitted texts, buttons and their tooltips.
    QStringList testi;
    for (const QLabel* l : libro.findChildren<QLabel*>()) {
      if (l->isVisible()) testi << l->text();
    }
    for (const _MisuraTesto* m : libro.findChildren<_MisuraTesto*>()) {
      if (m->isVisible()) testi << m->misura().testo;
    }
    for (const QAbstractButton* b : libro.findChildren<QAbstractButton*>()) {
      if (b->isVisible()) testi << b->text() << b->toolTip();
    }
    for (const QString& testo : testi)
      EXPECT_FALSE(chiaveVista(testo)) << chiave.toStdString() << ": " << testo.toStdString();
    if (n < 47) banco.clic(QStringLiteral("libro:avanti"));
  }
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("6.6"));
  S::makeCurrent(prima);
}

TEST(ScuolaLibro, ThePathSitsBesideThePageFrom760AndOverItBelowOpenedByItsButton) {
  {
    Libro banco;
    ScuolaLibro& libro = banco.apri(760);
    ASSERT_TRUE(libro.scala());
    EXPECT_EQ(libro.scala()->geometry(), QRect(760 - 290, 0, 290, 800));
    EXPECT_EQ(libro.paginaLibro()->width(), 760 - 290);
    EXPECT_FALSE(libro.findChild<QPushButton*>(QStringLiteral("libro:apri_percorso")));
  }
  const struct {
    int larghezza;
    int scala;
  } stretti[] = {{759, 320}, {300, 258}, {400, 320}};
  for (const auto& caso : stretti) {
    Libro banco;
    ScuolaLibro& libro = banco.apri(caso.larghezza);
    EXPECT_FALSE(libro.scala()) << caso.larghezza;
    EXPECT_EQ(libro.paginaLibro()->width(), caso.larghezza);
    banco.clic(QStringLiteral("libro:apri_percorso"));
    ASSERT_TRUE(libro.scala()) << caso.larghezza;
    EXPECT_EQ(libro.scala()->geometry(), QRect(caso.larghezza - caso.scala, 0, caso.scala, 800))
        << caso.larghezza;
    banco.clic(QStringLiteral("libro:scala.1.3"));
    EXPECT_FALSE(libro.scala()) << "choosing a page closes the overlay";
    EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("1.3"));
  }
}

TEST(ScuolaLibro, ThePathsStageRowsFoldAndItsNotebookRowOpensTheNotebook) {
  Libro banco;
  ScuolaLibro& libro = banco.apri();
  EXPECT_TRUE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.1.12")));
  EXPECT_FALSE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.2.1")));
  EXPECT_FALSE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.in_preparazione.1.1")))
      << "a written page waits for nothing";
  banco.clic(QStringLiteral("libro:scala.tappa.corpo"));
  EXPECT_TRUE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.2.1")));
  EXPECT_FALSE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.in_preparazione.2.1")));
  banco.clic(QStringLiteral("libro:scala.tappa.disegno"));
  EXPECT_EQ(libro.stato().aperte, std::set<int>{1});
  EXPECT_FALSE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.1.1")));
  banco.clic(QStringLiteral("libro:scala.2.4"));
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("2.4"));
  banco.clic(QStringLiteral("libro:scala.quaderno"));
  ASSERT_TRUE(libro.quadernoAperto());
  EXPECT_FALSE(libro.paginaLibro());
  banco.clic(QStringLiteral("libro:quaderno.chiudi"));
  EXPECT_FALSE(libro.quadernoAperto());
  EXPECT_EQ(libro.paginaCorrente(), QStringLiteral("2.4"));
}

TEST(ScuolaLibro, DonePagesNeedEveryVoteAndTheCoachWhereThePageHasAFreeBrief) {
  static const ContenutoPagina libero{.paragrafi = {},
                                      .didascalia = {},
                                      .ricalchi = {{}},
                                      .domande = {},
                                      .missioni = {},
                                      .libero = QStringLiteral("scuola_libro.c1_3_libero")};
  static const ContenutoPagina semplice{.paragrafi = {}, .didascalia = {}, .ricalchi = {{}}};
  Libro banco;
  banco.scritte(&semplice, &libero);
  ScuolaLibro& libro = banco.apri();
  libro.progressi().segnaVoto(QStringLiteral("1.1"), 0, 65);
  libro.progressi().segnaVoto(QStringLiteral("1.3"), 0, 100);
  EXPECT_EQ(libro._fatte(), std::set<QString>{QStringLiteral("1.1")});
  EXPECT_TRUE(libro.findChild<QWidget*>(QStringLiteral("libro:scala.fatta.1.1")))
      << "the path is rebuilt on a change";
  libro.progressi().segnaCoach(QStringLiteral("1.3"), QStringLiteral("bene"), 70);
  EXPECT_EQ(libro._fatte(), (std::set<QString>{QStringLiteral("1.1"), QStringLiteral("1.3")}));
}

TEST(ScuolaLibro, TheCoachsBriefsNameThePage) {
  Libro banco;
  ScuolaLibro& libro = banco.apri();
  EXPECT_EQ(libro._consegna(std::nullopt), t(QStringLiteral("scuola_libro.coach_consegna_libera")));
  EXPECT_EQ(libro._consegna(QStringLiteral("9.9")), t(QStringLiteral("scuola_libro.coach_consegna_libera")));
  EXPECT_EQ(libro._consegna(QStringLiteral("1.3")),
            t(QStringLiteral("scuola_libro.coach_consegna"),
              {{QStringLiteral("pagina"), QStringLiteral("1.3")},
               {QStringLiteral("titolo"), t(QStringLiteral("scuola_libro.p1_3"))},
               {QStringLiteral("cosa"), t(QStringLiteral("scuola_libro.p1_3_cosa"))}}));
  const PaginaScuola& pagina = libro.nav().pagina({0, 2});
  EXPECT_EQ(libro._consegnaLibero(pagina, QStringLiteral("disegna un vaso")),
            t(QStringLiteral("scuola_libro.coach_consegna_libero"),
              {{QStringLiteral("pagina"), QStringLiteral("1.3")},
               {QStringLiteral("titolo"), t(QStringLiteral("scuola_libro.p1_3"))},
               {QStringLiteral("consegna"), QStringLiteral("disegna un vaso")}}));
}

TEST(PaginaScuolaTesti, BoldMarksSplitAtEveryPairAndAnUnpairedOneBoldsTheRest) {
  const auto pezzi = [](const char* testo) {
    std::vector<std::pair<QString, bool>> fuori;
    for (const PezzoGrassetto& p : testoConGrassetto(QString::fromUtf8(testo)))
      fuori.emplace_back(p.testo, p.grassetto);
    return fuori;
  };
  using P = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(pezzi("una **parola** sola"), (P{{"una ", false}, {"parola", true}, {" sola", false}}));
  EXPECT_EQ(pezzi("**Inizio** poi"), (P{{"", false}, {"Inizio", true}, {" poi", false}}));
  EXPECT_EQ(pezzi("prima **e il resto"), (P{{"prima ", false}, {"e il resto", true}}));
  EXPECT_EQ(pezzi("niente"), (P{{"niente", false}}));
}

TEST(PaginaScuolaTesti, PageImagesComeByKeyWithTheStageCoverFirst) {
  EXPECT_EQ(
      immaginiPaginaScuola(QStringLiteral("1.1")),
      (std::vector<QString>{QStringLiteral("cop-1"), QStringLiteral("1.1-a"), QStringLiteral("1.1-b")}));
  EXPECT_EQ(immaginiPaginaScuola(QStringLiteral("3.5")).size(), 4u);
  EXPECT_EQ(immaginiPaginaScuola(QStringLiteral("5.1")),
            (std::vector<QString>{QStringLiteral("cop-5"), QStringLiteral("5.1-a")}));
  EXPECT_TRUE(immaginiPaginaScuola(QStringLiteral("6.2")).empty());
  EXPECT_TRUE(immaginiPaginaScuola(QStringLiteral("9.9")).empty());
  EXPECT_EQ(percorsoImmagineScuola(QStringLiteral("cop-3")),
            QStringLiteral("packages/orv_canvas_ui/assets/scuola/immagini/cop-3.webp"));
}

}  // namespace
}  // namespace orv::ui
