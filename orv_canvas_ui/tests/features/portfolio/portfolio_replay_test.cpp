#include "orv_canvas_ui/src/features/portfolio/portfolio_replay.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/share_sheet.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

QByteArray playerPng(QColor colour) {
  return testing::pngOf(testing::filled(8, 8, colour));
}

TEST(ReplayPlayerTiming, RatePeriodAndPlayingTime) {
  struct Case {
    int frames, speed, fps, period;
    QString total;
  };
  for (const Case& c : {Case{10, 1, 2, 500, "0:05"}, Case{10, 4, 2, 125, "0:01"},
                        Case{400, 1, 8, 125, "0:50"}, Case{400, 4, 8, 31, "0:12"}, Case{1, 1, 2, 500, "0:00"},
                        Case{0, 2, 2, 250, "0:00"}, Case{1000, 1, 8, 125, "2:05"}}) {
    const int fps = ReplayPlayerPage::fpsLettore(c.frames);
    EXPECT_EQ(fps, c.fps) << c.frames;
    EXPECT_EQ(ReplayPlayerPage::periodoMs(fps, c.speed), c.period) << c.frames;
    EXPECT_EQ(ReplayPlayerPage::tempoReplay(std::max(c.frames - 1, 0), fps, c.speed), c.total) << c.frames;
  }
  EXPECT_EQ(ReplayPlayerPage::tempoReplay(14, 2, 1), QStringLiteral("0:07"));
}

// A player on frames in a temporary folder, its timers driven by hand, the sheet and the
// exporter standing in.
struct PlayerTest : ::testing::Test {
  orv::testing::TempDir dir;
  ManualTimerService timers;
  PortaAvvisi host;
  std::vector<ReplayFrame> stored;
  std::optional<CreaVideoRisposta> sheetAnswer = CreaVideoRisposta{OpzioniVideo{}, false};
  int sheets = 0;
  std::vector<OpzioniVideo> exports;
  std::function<ReplayExportResult()> exportResult = [] { return ReplayExportResult{}; };
  std::vector<QString> sharedPaths;
  std::unique_ptr<ReplayPlayerPage> page;

  PlayerTest() {
    ShareSheet::setFileSharerForTest(
        [this](const std::vector<SharedFile>& files, const QString&, const QRectF&) {
          for (const SharedFile& f : files) sharedPaths.push_back(f.path);
          return true;
        });
  }
  ~PlayerTest() override {
    page.reset();
    ShareSheet::setFileSharerForTest(nullptr);
  }

  void open(int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      const fs::path file = dir.path() / ("f" + std::to_string(i) + ".png");
      ASSERT_TRUE(writeFileAtomic(file, playerPng(QColor::fromHsv(i % 360, 255, 255))));
      stored.push_back({file, i});
    }
    ReplayPlayerPage::Servizi servizi;
    servizi.listFrames = [this](const QString&) { return stored; };
    servizi.timers = &timers;
    servizi.creaVideo = [this](QWidget*, QImage last) -> QCoro::Task<std::optional<CreaVideoRisposta>> {
      ++sheets;
      EXPECT_FALSE(last.isNull());
      co_return sheetAnswer;
    };
    servizi.esporta = [this](std::vector<ReplayFrame>, std::function<void(double)> progress,
                             OpzioniVideo options) -> QCoro::Task<ReplayExportResult> {
      exports.push_back(options);
      progress(0.5);
      EXPECT_TRUE(page->exporting());
      EXPECT_EQ(page->progress(), 0.5);
      co_return exportResult();
    };
    page =
        std::make_unique<ReplayPlayerPage>(QStringLiteral("d1"), QStringLiteral("Rosa"), std::move(servizi));
    host.setChild(page.get());
    host.resize(800, 600);
  }
  QString timeText() const { return page->findChild<QLabel*>("replay_tempo")->text(); }
  QWidget* named(const char* name) const { return page->findChild<QWidget*>(name); }
};

TEST_F(PlayerTest, NoFramesShowTheEmptyTextWithoutBarOrExport) {
  open(0);
  EXPECT_FALSE(page->loading());
  EXPECT_FALSE(named("replay_barra")->isVisibleTo(page.get()));
  EXPECT_FALSE(named("replay_esporta")->isVisibleTo(page.get()));
  page->_export();
  EXPECT_EQ(sheets, 0);
}

TEST_F(PlayerTest, OneFrameIsShownStillAndPlayDoesNothing) {
  open(1);
  EXPECT_FALSE(page->playing());
  page->_togglePlay();
  EXPECT_FALSE(page->playing());
  EXPECT_EQ(timeText(), QStringLiteral("0:00 / 0:00"));
  EXPECT_TRUE(named("replay_barra")->isVisibleTo(page.get()));
}

// The frames are read before the page is laid out: a still frame is drawn again at the
// size the layout gives its place, not left at the size the place had before.
TEST_F(PlayerTest, AStillFrameFillsThePlaceTheLayoutGivesIt) {
  open(1);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QCoreApplication::processEvents();
  const auto* picture = page->findChild<QLabel*>("replay_disegno");
  ASSERT_TRUE(picture);
  ASSERT_GT(picture->height(), 100);
  const QSize shown = picture->pixmap().deviceIndependentSize().toSize();
  EXPECT_EQ(std::max(shown.width(), shown.height()), std::min(picture->width(), picture->height()))
      << "a square frame fitted to " << picture->width() << " x " << picture->height();
}

TEST_F(PlayerTest, PlaysAtOnceStopsOnTheLastFrameAndRestartsFromTheFirst) {
  open(10);
  EXPECT_TRUE(page->playing());
  EXPECT_EQ(timeText(), QStringLiteral("0:00 / 0:05"));
  timers.advance(499'000);
  EXPECT_EQ(page->index(), 0);
  timers.advance(1'000);
  EXPECT_EQ(page->index(), 1);
  // ×2 while playing: the period is 250 ms at once.
  page->_cambiaVelocita();
  EXPECT_EQ(page->speed(), 2);
  timers.advance(250'000);
  EXPECT_EQ(page->index(), 2);
  timers.advance(10'000'000);
  EXPECT_EQ(page->index(), 9);
  EXPECT_FALSE(page->playing());
  EXPECT_EQ(timeText(), QStringLiteral("0:02 / 0:02"));
  page->_togglePlay();
  EXPECT_TRUE(page->playing());
  EXPECT_EQ(page->index(), 0);
  page->_scrub(6);
  EXPECT_FALSE(page->playing());
  EXPECT_EQ(page->index(), 6);
  // Paused, the speed changes the times only.
  page->_cambiaVelocita();
  page->_cambiaVelocita();
  EXPECT_EQ(page->speed(), 1);
  EXPECT_EQ(timeText(), QStringLiteral("0:03 / 0:05"));
  timers.advance(2'000'000);
  EXPECT_EQ(page->index(), 6);
}

// A click in the slider's groove scrubs as a drag does: the frame under the pointer, its
// time, and playback stopped; a drag from there goes on from that frame.
TEST_F(PlayerTest, AClickInTheSlidersGrooveShowsThatFrameAndStopsPlaying) {
  open(10);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  auto* slider = page->findChild<QSlider*>("replay_slider");
  ASSERT_TRUE(slider && page->playing());
  const QPoint end(slider->width() - 2, slider->height() / 2);
  QTest::mouseClick(slider, Qt::LeftButton, {}, end);
  EXPECT_FALSE(page->playing());
  EXPECT_EQ(page->index(), 9);
  EXPECT_EQ(slider->value(), 9);
  EXPECT_EQ(timeText(), QStringLiteral("0:05 / 0:05"));
  timers.advance(2'000'000);
  EXPECT_EQ(page->index(), 9) << "stopped";

  const QPoint middle(slider->width() / 2, slider->height() / 2);
  QTest::mousePress(slider, Qt::LeftButton, {}, middle);
  const int pressedAt = page->index();
  EXPECT_TRUE(slider->isSliderDown()) << "the handle is held";
  EXPECT_GE(pressedAt, 3);
  EXPECT_LE(pressedAt, 6);
  EXPECT_EQ(timeText(), ReplayPlayerPage::tempoReplay(pressedAt, 2, 1) + QStringLiteral(" / 0:05"));
  QMouseEvent drag(QEvent::MouseMove, end, slider->mapToGlobal(end), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(slider, &drag);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
  EXPECT_EQ(page->index(), 9) << "the press went on as a drag of the handle";
}

TEST_F(PlayerTest, ADismissedSheetExportsNothingAndLeavesThePlayerPaused) {
  open(10);
  sheetAnswer.reset();
  page->_export();
  EXPECT_EQ(sheets, 1);
  EXPECT_TRUE(exports.empty());
  EXPECT_FALSE(page->playing());
  EXPECT_FALSE(page->exporting());
  EXPECT_FALSE(page->progress());
}

TEST_F(PlayerTest, AGifIsSharedAndEveryFailureIsShown) {
  open(3);
  exportResult = [] {
    return ReplayExportResult{QStringLiteral("/tmp/zr_timelapse_1.gif"), true, std::nullopt};
  };
  page->_export();
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(sharedPaths, std::vector<QString>{QStringLiteral("/tmp/zr_timelapse_1.gif")});
  EXPECT_FALSE(page->exporting());
  EXPECT_FALSE(page->progress());

  // Saving asks no photo library for a GIF: it is shared as well.
  sheetAnswer = CreaVideoRisposta{OpzioniVideo{FormatoVideo::post, 15, QStringLiteral("Ink")}, true};
  page->_export();
  EXPECT_EQ(sharedPaths.size(), 2u);
  EXPECT_EQ(exports.back(), (OpzioniVideo{FormatoVideo::post, 15, QStringLiteral("Ink")}));

  exportResult = [] { return ReplayExportResult{std::nullopt, true, std::nullopt}; };
  page->_export();
  EXPECT_EQ(host.testo(), S::current()->t(QStringLiteral("portfolio.replay_export_failed")));
  EXPECT_TRUE(host.errore());
  PortaAvvisi::nascondi();
  exportResult = []() -> ReplayExportResult { throw std::runtime_error("disk full"); };
  page->_export();
  EXPECT_EQ(host.testo(), S::current()->t(QStringLiteral("portfolio.replay_export_failed")));
  EXPECT_FALSE(page->exporting());
  EXPECT_EQ(sharedPaths.size(), 2u);
}

struct CreaVideoTest : ::testing::Test {
  MemoryPreferences store;
  TenantPrefs prefs{store, [] { return std::optional<QString>("ns"); }};
  std::optional<std::optional<CreaVideoRisposta>> answer;
  std::unique_ptr<_CreaVideo> sheet;
  void open() {
    sheet = std::make_unique<_CreaVideo>(OpzioniVideo::carica(prefs), QImage(), &prefs,
                                         [this](std::optional<CreaVideoRisposta> a) { answer = a; });
    sheet->resize(600, 500);
  }
  template <typename T>
  T* named(const QString& name) {
    return sheet->findChild<T*>(name);
  }
};

TEST_F(CreaVideoTest, OpensOnTheDefaultsAndAnswersWhatWasChosen) {
  open();
  EXPECT_EQ(sheet->formato(), FormatoVideo::storia);
  EXPECT_EQ(sheet->durata(), 30);
  EXPECT_TRUE(named<QCheckBox>("crea_video_nome_acceso")->isChecked());
  EXPECT_TRUE(named<QPushButton>("crea_video_formato_storia")->isChecked());
  EXPECT_TRUE(named<QPushButton>("crea_video_durata_30")->isChecked());
  QTest::mouseClick(named<QPushButton>("crea_video_formato_quadrato"), Qt::LeftButton);
  QTest::mouseClick(named<QPushButton>("crea_video_durata_60"), Qt::LeftButton);
  QTest::keyClicks(named<QLineEdit>("crea_video_nome"), "ink bar");
  EXPECT_EQ(named<QLineEdit>("crea_video_nome")->text(), QStringLiteral("Ink Bar"));
  QTest::mouseClick(named<QPushButton>("crea_video_salva"), Qt::LeftButton);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->opzioni, (OpzioniVideo{FormatoVideo::quadrato, 60, QStringLiteral("Ink Bar")}));
  EXPECT_TRUE((*answer)->salva);
  EXPECT_EQ(store.getString("orv_canvas_video_formato_v1::ns"), QStringLiteral("quadrato"));
}

TEST_F(CreaVideoTest, TheSwitchOffEmptiesTheCaptionButKeepsTheNameForNextTime) {
  open();
  QTest::keyClicks(named<QLineEdit>("crea_video_nome"), "Nero");
  named<QCheckBox>("crea_video_nome_acceso")->setChecked(false);
  EXPECT_FALSE(named<QLineEdit>("crea_video_nome")->isEnabled());
  EXPECT_EQ(sheet->_nomeMostrato(), QString());
  QTest::mouseClick(named<QPushButton>("crea_video_condividi"), Qt::LeftButton);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->opzioni.nomeStudio, QString());
  EXPECT_FALSE((*answer)->salva);
  EXPECT_EQ(store.getString("orv_canvas_video_nome_studio_v1::ns"), QStringLiteral("Nero"));
  EXPECT_EQ(store.getBool("orv_canvas_video_nome_acceso_v1::ns"), false);
  open();
  EXPECT_EQ(named<QLineEdit>("crea_video_nome")->text(), QStringLiteral("Nero"));
  EXPECT_FALSE(named<QCheckBox>("crea_video_nome_acceso")->isChecked());
}

TEST_F(CreaVideoTest, BlanksShowNoCaptionAndStoreNothing) {
  open();
  QTest::keyClicks(named<QLineEdit>("crea_video_nome"), "   ");
  EXPECT_EQ(sheet->_nomeMostrato(), QString());
  QTest::mouseClick(named<QPushButton>("crea_video_condividi"), Qt::LeftButton);
  EXPECT_EQ(store.getString("orv_canvas_video_nome_studio_v1::ns"), QString());
}

TEST(ReplaySettingsSheet, TheSwitchIsTheDevicesAndDeleteNeedsFramesAndAYes) {
  testing::EditorStores stores;
  ReplayTimelineStore store(stores.drafts);
  PortaAvvisi host;
  host.resize(800, 600);
  host.show();
  auto* context = new QWidget;
  host.setChild(context);

  // Without frames the delete button is disabled.
  showReplaySettingsSheet(context, QStringLiteral("d1"), store, &stores.prefs);
  CanvasDialogBarrier* barrier = topCanvasDialogBarrier(context->window());
  ASSERT_TRUE(barrier);
  EXPECT_FALSE(barrier->findChild<QPushButton*>("replay_elimina")->isEnabled());
  barrier->findChild<QCheckBox*>("replay_abilitato")->setChecked(false);
  EXPECT_EQ(ReplayTimelineStore::loadSettings(stores.prefs), (ReplaySettings{false, 3000, 400, 1080}));
  barrier->dismiss();
  QCoreApplication::processEvents();

  ASSERT_TRUE(store.saveFrame(QStringLiteral("d1"), "png", 400));
  showReplaySettingsSheet(context, QStringLiteral("d1"), store, &stores.prefs);
  barrier = topCanvasDialogBarrier(context->window());
  ASSERT_TRUE(barrier);
  EXPECT_FALSE(barrier->findChild<QCheckBox*>("replay_abilitato")->isChecked());
  QPushButton* remove = barrier->findChild<QPushButton*>("replay_elimina");
  ASSERT_TRUE(remove->isEnabled());
  // Cancelled: the frames stay.
  QTest::mouseClick(remove, Qt::LeftButton);
  CanvasDialogBarrier* confirm = topCanvasDialogBarrier(context->window());
  ASSERT_NE(confirm, barrier);
  confirm->dismiss();
  QCoreApplication::processEvents();
  EXPECT_EQ(store.frameCount(QStringLiteral("d1")), 1);
  QTest::mouseClick(remove, Qt::LeftButton);
  confirm = topCanvasDialogBarrier(context->window());
  QTest::mouseClick(confirm->findChild<QPushButton*>("replay_elimina_conferma"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(fs::exists(store.replayDirectory(QStringLiteral("d1"))));
}

}  // namespace
}  // namespace orv::ui
