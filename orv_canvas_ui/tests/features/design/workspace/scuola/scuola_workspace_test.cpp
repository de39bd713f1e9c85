#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_libro.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_zone_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_scuola_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

struct NoHaptics final : Haptics {
  void impact(HapticImpact) override {}
};

struct Shell {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  ManualTimerService timers;
  NoHaptics haptics;
  int apiReads = 0;
  std::vector<QString> calls;
  std::vector<WorkspaceMegaSection> flights;
  std::function<void()> onFlight;
  std::unique_ptr<UnifiedScuolaOverlay> overlay;

  Shell() {
    auto a = ambienteDiProva([this]() -> std::optional<std::filesystem::path> { return fsPath(dir.path()); },
                             queue);
    overlay = std::make_unique<UnifiedScuolaOverlay>(
        [this, a] {
          return ScuolaWorkspace::Servizi{.timers = timers,
                                          .haptics = haptics,
                                          .api =
                                              [this] {
                                                ++apiReads;
                                                return std::shared_ptr<CanvasApi>();
                                              },
                                          .ambiente = a,
                                          .altoSicuro = 12};
        },
        [this] { calls.push_back(QStringLiteral("close")); },
        [this](WorkspaceMegaSection section) {
          if (onFlight) onFlight();
          flights.push_back(section);
        });
    overlay->resize(1200, 800);
  }
  ScuolaWorkspace* open() {
    overlay->show();
    QCoreApplication::processEvents();
    return overlay->workspace();
  }
  void close() {
    overlay->hide();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST(ScuolaWorkspace, EachOpeningFadesInAndGrowsFromNinetySevenPercentOver300Ms) {
  Shell shell;
  for (int opening = 0; opening < 2; ++opening) {
    ScuolaWorkspace* screen = shell.open();
    ASSERT_TRUE(screen) << "opening " << opening;
    EXPECT_EQ(screen->opacitaEntrata(), 0);
    EXPECT_DOUBLE_EQ(screen->scalaEntrata(), 0.97);
    shell.timers.advance(150'000);
    const double v = screen->opacitaEntrata();
    const double t = screen->_flyIn().value();
    EXPECT_GT(t, 0.4);
    EXPECT_LE(t, 0.5);
    EXPECT_DOUBLE_EQ(v, easeOut(t));
    EXPECT_GT(v, t + 0.1) << "an ease-out runs ahead of the clock";
    EXPECT_NEAR(screen->scalaEntrata(), 0.97 + 0.03 * v, 1e-12);
    shell.timers.advance(200'000);
    EXPECT_EQ(screen->opacitaEntrata(), 1);
    EXPECT_EQ(screen->scalaEntrata(), 1);
    EXPECT_EQ(screen->pagina()->graphicsEffect(), nullptr) << "still once it has flown in";
    shell.close();
    EXPECT_EQ(shell.overlay->workspace(), nullptr) << "the screen goes with the layer";
  }
}

TEST(ScuolaWorkspace, TheStripSitsBelowTheTopInsetAndItsCardOpensAndShutsFromTheSectionsButton) {
  Shell shell;
  ScuolaWorkspace* screen = shell.open();
  ScuolaToolbar* strip = screen->toolbar();
  EXPECT_EQ(strip->mapTo(screen, QPoint(0, 0)), QPoint(0, 12 + 54));
  EXPECT_EQ(screen->topBar()->height(), 44 + 12);
  EXPECT_EQ(strip->pannello()->height(), 3 * kManichinoToolbarRow - 1)
      << "grip, label and button, 41 px rows";
  EXPECT_EQ(strip->bottoneSezioni()->y(), 2 * kManichinoToolbarRow);
  EXPECT_FALSE(strip->espansa());
  EXPECT_FALSE(strip->taglioCarta()->isVisible());

  QTest::mouseClick(strip->bottoneSezioni(), Qt::LeftButton);
  EXPECT_TRUE(strip->espansa());
  EXPECT_EQ(strip->taglioCarta()->y(), kScuolaCartaSotto);
  shell.timers.advance(110'000);
  const double t = strip->ctrl().value();
  EXPECT_GT(t, 0.4);
  EXPECT_DOUBLE_EQ(strip->_widthFactor(), 1 - (1 - t) * (1 - t) * (1 - t)) << "ease-out cubic";
  EXPECT_LT(strip->taglioCarta()->width(), strip->carta()->width());
  shell.timers.advance(200'000);
  EXPECT_EQ(strip->_widthFactor(), 1);
  EXPECT_EQ(strip->taglioCarta()->width(), strip->carta()->width());

  QTest::mouseClick(strip->bottoneSezioni(), Qt::LeftButton);
  EXPECT_FALSE(strip->espansa());
  shell.timers.advance(300'000);
  EXPECT_EQ(strip->_widthFactor(), 0);
  EXPECT_FALSE(strip->taglioCarta()->isVisible());
}

TEST(ScuolaWorkspace, AChipFirstCollapsesTheCardThenFliesToItsSection) {
  Shell shell;
  ScuolaToolbar* strip = shell.open()->toolbar();
  QTest::mouseClick(strip->bottoneSezioni(), Qt::LeftButton);
  shell.timers.advance(300'000);
  bool expandedAtFlight = true;
  shell.onFlight = [&] { expandedAtFlight = strip->espansa(); };
  auto* chip = strip->carta()->findChild<ToolbarButton*>(QStringLiteral("section-chip-zone_manichino"));
  ASSERT_TRUE(chip);
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_EQ(shell.flights, std::vector<WorkspaceMegaSection>{WorkspaceMegaSection::manichino});
  EXPECT_FALSE(expandedAtFlight) << "the section callback sees the card already collapsed";
  EXPECT_TRUE(strip->ctrl().isAnimating()) << "the reveal runs backwards";
}

TEST(ScuolaWorkspace, TheBookGetsTheAccentTheCourseTheArchivesTheCoachAndASyncThatAnswersNothing) {
  Shell shell;
  const std::filesystem::path progress = fsPath(shell.dir.path()) / "scuola_progressi.json";
  const QByteArray stored = R"({"v":1,"pagine":{"1.1":{"voti":{"0":80}}}})";
  ASSERT_TRUE(writeFileAtomic(progress, stored, {.keepBackup = false}));
  const auto written = std::filesystem::last_write_time(progress);
  ScuolaLibro* book = shell.open()->libro();
  EXPECT_EQ(book->colore(), 0xFF2563EBu);
  ASSERT_FALSE(book->tappe().empty());
  EXPECT_EQ(book->tappe().front().pagine.front().chiave, QStringLiteral("1.1"));
  EXPECT_EQ(book->archivioQuaderno().file().nomeFile(), QStringLiteral("scuola_quaderno.json"));
  EXPECT_EQ(book->progressi().archivio().nomeFile(), QStringLiteral("scuola_progressi.json"));
  EXPECT_EQ(book->paginaCorrente(), QStringLiteral("1.1"));
  EXPECT_TRUE(book->paginaLibro()) << "the book opens on its first page";
  QCoreApplication::processEvents();
  EXPECT_TRUE(book->progressi().caricato());
  EXPECT_EQ(book->progressi().progresso(QStringLiteral("1.1")).votoDi(0), 80);
  EXPECT_FALSE(testing::waitTask(book->sincronizza()(QStringLiteral("{\"remoto\":1}"))));
  EXPECT_EQ(readWholeFile(progress), stored) << "the progress file is never replaced";
  EXPECT_EQ(std::filesystem::last_write_time(progress), written);

  // The coach reads the back-end client at each request.
  for (int ask = 1; ask <= 2; ++ask) {
    EXPECT_ANY_THROW(testing::waitTask(book->coach()->guarda(QByteArray("png"), QStringLiteral("brief"))));
    EXPECT_EQ(shell.apiReads, ask);
  }
  EXPECT_TRUE(book->_consegna(QStringLiteral("9.9")) != book->_consegna(QStringLiteral("1.1")));
}

TEST(ScuolaWorkspace, TheTopBarsBackArrowClosesTheSections) {
  Shell shell;
  ScuolaWorkspace* screen = shell.open();
  auto* back = screen->findChild<QWidget*>(QStringLiteral("scuola-indietro"));
  ASSERT_TRUE(back);
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(shell.calls, std::vector<QString>{QStringLiteral("close")});
}

}  // namespace
}  // namespace orv::ui
