#include "orv_canvas_ui/src/features/portfolio/replay_video_composer.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QBuffer>
#include <QImage>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

QByteArray composerPng(int w, int h, QColor colour = Qt::red) {
  return testing::pngOf(testing::filled(w, h, colour));
}

TEST(VideoPlan, MotionThenATwoSecondHoldAtEightToThirtyFps) {
  struct Case {
    int frames, seconds, fps, motion, firstHold;
  };
  for (const Case c : {Case{1, 15, 8, 104, 0}, Case{400, 30, 15, 420, 399}, Case{2, 2, 8, 8, 1},
                       Case{2, 0, 8, 8, 1}, Case{5000, 60, 30, 1740, 4999}}) {
    const PianoVideo plan = pianoVideo(c.frames, c.seconds);
    EXPECT_EQ(plan.fps, c.fps) << c.frames;
    ASSERT_EQ(plan.indici.size(), static_cast<std::size_t>(c.motion + 2 * c.fps)) << c.frames;
    EXPECT_EQ(plan.indici.front(), 0);
    EXPECT_EQ(plan.indici[static_cast<std::size_t>(c.motion) - 1], c.frames - 1);
    EXPECT_EQ(plan.indici[static_cast<std::size_t>(c.motion)], c.firstHold);
    EXPECT_TRUE(std::is_sorted(plan.indici.begin(), plan.indici.end()));
  }
  // 400 frames over 420 motion frames: each stored frame at least once, 20 twice.
  const PianoVideo plan = pianoVideo(400, 30);
  std::vector<int> shown(400, 0);
  for (std::size_t i = 0; i < 420; ++i) ++shown[static_cast<std::size_t>(plan.indici[i])];
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 2), 20);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 380);
  // Halves round up: 3 frames over 8 motion frames, 2 × i / 7.
  EXPECT_EQ(pianoVideo(3, 3).indici,
            (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(VideoSize, FixedFormatsKeepTheirSizeTheSheetFollowsTheDrawing) {
  EXPECT_EQ(misuraVideo(FormatoVideo::storia, 10, 10), QSize(1072, 1904));
  EXPECT_EQ(misuraVideo(FormatoVideo::post, 10, 10), QSize(1072, 1344));
  EXPECT_EQ(misuraVideo(FormatoVideo::quadrato, 4000, 10), QSize(1072, 1072));
  EXPECT_EQ(misuraVideo(FormatoVideo::foglio, 4000, 3000), QSize(1904, 1424));
  EXPECT_EQ(misuraVideo(FormatoVideo::foglio, 10, 10), QSize(16, 16));
  EXPECT_EQ(misuraVideo(FormatoVideo::foglio, 1080, 764), QSize(1072, 752));
}

TEST(VideoLayout, StoriaWithACaptionAndTheSheetWithout) {
  const Disposizione storia =
      disposizione(FormatoVideo::storia, QSizeF(1072, 1904), QSizeF(1000, 1414), true);
  EXPECT_NEAR(storia.fascia.top(), 1675.52, 1e-9);
  EXPECT_DOUBLE_EQ(storia.fascia.left(), 0);
  EXPECT_DOUBLE_EQ(storia.fascia.bottom(), 1904);
  // The drawing area runs from (75.04, 75.04) to (996.96, 1675.52); the image fits its width or height.
  const double scale = std::min((996.96 - 75.04) / 1000, (1675.52 - 75.04) / 1414);
  EXPECT_NEAR(storia.immagine.width(), 1000 * scale, 1e-9);
  EXPECT_NEAR(storia.immagine.center().x(), (75.04 + 996.96) / 2, 1e-9);
  EXPECT_NEAR(storia.immagine.center().y(), (75.04 + 1675.52) / 2, 1e-9);
  const StileDidascalia style =
      stileDidascalia(FormatoVideo::storia, QSizeF(1072, 1904), storia.fascia.height());
  EXPECT_NEAR(style.fontSize, 45.024, 1e-9);
  EXPECT_NEAR(style.spacing, 4.288, 1e-9);
  EXPECT_NEAR(style.maxWidth, 921.92, 1e-9);

  const Disposizione bare = disposizione(FormatoVideo::storia, QSizeF(1000, 1000), QSizeF(10, 10), false);
  EXPECT_DOUBLE_EQ(bare.immagine.left(), 70);
  EXPECT_DOUBLE_EQ(bare.immagine.top(), 70);
  EXPECT_DOUBLE_EQ(bare.immagine.bottom(), 930);

  const Disposizione sheet = disposizione(FormatoVideo::foglio, QSizeF(800, 400), QSizeF(200, 100), false);
  EXPECT_DOUBLE_EQ(sheet.fascia.height(), 0);
  EXPECT_EQ(sheet.immagine, QRectF(0, 0, 800, 400));
  const Disposizione captioned = disposizione(FormatoVideo::foglio, QSizeF(800, 400), QSizeF(200, 100), true);
  EXPECT_DOUBLE_EQ(captioned.fascia.height(), 28);
  EXPECT_NEAR(stileDidascalia(FormatoVideo::foglio, QSizeF(800, 400), 28).fontSize, 10.08, 1e-9);
  EXPECT_DOUBLE_EQ(stileDidascalia(FormatoVideo::foglio, QSizeF(16, 16), 1).fontSize, 10);
  EXPECT_DOUBLE_EQ(stileDidascalia(FormatoVideo::storia, QSizeF(4000, 16), 1).fontSize, 64);
}

TEST(VideoFrame, DarkFormatsFrameTheDrawingOnWhiteAndTheCaptionSitsInTheBand) {
  const QImage storia = QImage::fromData(componiFotogramma(composerPng(100, 100), 1904, FormatoVideo::storia,
                                                           1072, QStringLiteral("Studio Nero")));
  ASSERT_EQ(storia.size(), QSize(1072, 1904));
  EXPECT_EQ(storia.pixel(5, 5), 0xFF0B0C10);
  EXPECT_EQ(storia.pixel(536, 900), 0xFFFF0000);  // the drawing, scaled into its area
  bool white = false;                             // some caption pixels in the band
  for (int x = 0; x < 1072 && !white; ++x) white = qRed(storia.pixel(x, 1790)) > 200;
  EXPECT_TRUE(white);
  const QImage sheet =
      QImage::fromData(componiFotogramma(composerPng(20, 10), 160, FormatoVideo::foglio, 160, std::nullopt));
  EXPECT_EQ(sheet.pixel(80, 2), 0xFFFFFFFF);   // white around the drawing
  EXPECT_EQ(sheet.pixel(80, 80), 0xFFFF0000);  // edge to edge across the width
  EXPECT_EQ(sheet.pixel(1, 80), 0xFFFF0000);
  EXPECT_TRUE(componiFotogramma("not a png", 16, FormatoVideo::foglio, 16, std::nullopt).isEmpty());
}

struct ComposeAll : ::testing::Test {
  orv::testing::TempDir dir;
  std::vector<ReplayFrame> frames;
  void add(const QByteArray& bytes) {
    const fs::path file = dir.path() / ("f" + std::to_string(frames.size()) + ".png");
    ASSERT_TRUE(writeFileAtomic(file, bytes));
    frames.push_back({file, static_cast<std::int64_t>(frames.size())});
  }
  // None when the composition threw (waitFor itself never ends on a throw).
  std::optional<VideoComposto> run(const PianoVideo& plan, OpzioniVideo options,
                                   std::vector<double>* progress) {
    fs::create_directories(dir.path() / "work");
    auto guarded = [&]() -> QCoro::Task<std::optional<VideoComposto>> {
      // Named first: g++ 12 destroys temporaries made inside a co_await expression twice.
      QCoro::Task<VideoComposto> running = componiTutti(frames, plan, options, dir.path() / "work",
                                                        [progress](double p) { progress->push_back(p); });
      try {
        co_return co_await std::move(running);
      } catch (const std::runtime_error&) {
        co_return std::nullopt;
      }
    };
    return QCoro::waitFor(guarded());
  }
};

TEST_F(ComposeAll, EachStoredFrameIsComposedOnceAndPathsFollowThePlan) {
  add(composerPng(40, 30));
  std::vector<double> progress;
  const VideoComposto one = *run(pianoVideo(1, 15), {FormatoVideo::foglio, 15, std::nullopt}, &progress);
  EXPECT_EQ(one.width, 32);
  EXPECT_EQ(one.height, 16);
  ASSERT_EQ(one.paths.size(), 120u);
  EXPECT_EQ(one.paths.front(), dir.path() / "work" / "v00000.png");
  EXPECT_EQ(one.paths.back(), one.paths.front());
  EXPECT_EQ(progress, std::vector<double>{1.0});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "work"), fs::directory_iterator()), 1);

  add(composerPng(40, 30, Qt::blue));
  add(composerPng(40, 30, Qt::green));
  progress.clear();
  const VideoComposto three =
      *run(pianoVideo(3, 3), {FormatoVideo::quadrato, 3, QStringLiteral("  ")}, &progress);
  EXPECT_EQ(three.width, 1072);
  EXPECT_EQ(three.paths[2], dir.path() / "work" / "v00001.png");
  EXPECT_EQ(three.paths.back(), dir.path() / "work" / "v00002.png");
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  // A blank name is no caption: no band, so the drawing sits as far from the bottom as from the top.
  const QImage first(QString::fromStdString((dir.path() / "work" / "v00000.png").string()));
  ASSERT_EQ(first.size(), QSize(1072, 1072));
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < first.height(); ++y) {
    if (first.pixel(536, y) != 0xFFFF0000) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  ASSERT_GE(top, 0);
  EXPECT_NEAR(top, first.height() - 1 - bottom, 1);
}

TEST_F(ComposeAll, AnUndecodableFrameEndsTheComposition) {
  add(composerPng(40, 30));
  add("broken");
  std::vector<double> progress;
  EXPECT_FALSE(run(pianoVideo(2, 15), {}, &progress));
}

TEST(VideoOptions, DefaultsUnknownValuesAndTheNameKeptWhileTheSwitchIsOff) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>("ns"); });
  OpzioniVideo::Caricate loaded = OpzioniVideo::carica(prefs);
  EXPECT_EQ(loaded.opzioni, (OpzioniVideo{FormatoVideo::storia, 30, QString()}));
  EXPECT_EQ(loaded.nome, QString());
  EXPECT_TRUE(loaded.nomeAcceso);

  ASSERT_TRUE(OpzioniVideo::salva(prefs, 15, FormatoVideo::foglio, QStringLiteral("  Ink Bar "), false));
  EXPECT_EQ(store.getString("orv_canvas_video_formato_v1::ns"), QStringLiteral("foglio"));
  EXPECT_EQ(store.getString("orv_canvas_video_nome_studio_v1::ns"), QStringLiteral("Ink Bar"));
  loaded = OpzioniVideo::carica(prefs);
  EXPECT_EQ(loaded.opzioni, (OpzioniVideo{FormatoVideo::foglio, 15, std::nullopt}));
  EXPECT_EQ(loaded.nome, QStringLiteral("Ink Bar"));
  EXPECT_FALSE(loaded.nomeAcceso);

  ASSERT_TRUE(store.setInt("orv_canvas_video_durata_v1::ns", 45));
  ASSERT_TRUE(store.setString("orv_canvas_video_formato_v1::ns", "reel"));
  ASSERT_TRUE(store.setBool("orv_canvas_video_nome_acceso_v1::ns", true));
  EXPECT_EQ(OpzioniVideo::carica(prefs).opzioni,
            (OpzioniVideo{FormatoVideo::storia, 30, QStringLiteral("Ink Bar")}));
}

}  // namespace
}  // namespace orv::ui
