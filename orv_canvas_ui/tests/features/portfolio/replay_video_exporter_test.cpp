#include "orv_canvas_ui/src/features/portfolio/replay_video_exporter.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <climits>

#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

QByteArray exporterPng(int w, int h, QColor colour) {
  return testing::pngOf(testing::filled(w, h, colour));
}

QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// One line per GIF frame from ImageMagick: width, height, delay and disposal.
QStringList identified(const QString& gif) {
  return runTool(QStringLiteral("identify"),
                 {QStringLiteral("-format"), QStringLiteral("%w %h %T %D\n"), gif})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct ExportTest : ::testing::Test {
  orv::testing::TempDir dir;
  std::vector<ReplayFrame> frames;
  std::vector<double> progress;

  void addFrames(int count, int w, int h) {
    fs::create_directories(dir.path() / "replay");
    for (int i = 0; i < count; ++i) {
      const fs::path file = dir.path() / "replay" / ("f" + std::to_string(i) + ".png");
      ASSERT_TRUE(writeFileAtomic(file, exporterPng(w, h, QColor::fromHsv((i * 7) % 360, 200, 200))));
      frames.push_back({file, i});
    }
  }
  // The export's result, or none when it threw (waitFor itself never ends on a throw).
  std::optional<ReplayExportResult> exportWith(OpzioniVideo options) {
    auto guarded = [&]() -> QCoro::Task<std::optional<ReplayExportResult>> {
      // Named first: g++ 12 destroys temporaries made inside a co_await expression twice.
      QCoro::Task<ReplayExportResult> running =
          ReplayVideoExporter::exportReplay(frames, [this](double p) { progress.push_back(p); }, options,
                                            {dir.path() / "tmp", [] { return std::int64_t{1700000000123}; }});
      try {
        co_return co_await std::move(running);
      } catch (const std::runtime_error&) {
        co_return std::nullopt;
      }
    };
    return QCoro::waitFor(guarded());
  }
  bool workFolderGone() const { return !fs::exists(dir.path() / "tmp" / "zr_video_1700000000123"); }
};

TEST_F(ExportTest, NoFramesGiveNothingAndMakeNoFolder) {
  const ReplayExportResult result = *exportWith({});
  EXPECT_FALSE(result.path);
  EXPECT_FALSE(result.isGif);
  EXPECT_FALSE(result.mp4Error);
  EXPECT_FALSE(fs::exists(dir.path() / "tmp"));
}

TEST_F(ExportTest, OneFrameOverFifteenSecondsIsOneGifFrameHeldFifteenSeconds) {
  addFrames(1, 40, 30);
  const ReplayExportResult result = *exportWith({FormatoVideo::quadrato, 15, QStringLiteral("Ink")});
  ASSERT_TRUE(result.path);
  EXPECT_TRUE(result.isGif);
  EXPECT_FALSE(result.mp4Error);
  EXPECT_EQ(*result.path, qPath(dir.path() / "tmp" / "zr_timelapse_1700000000123.gif"));
  EXPECT_TRUE(workFolderGone());
  const std::optional<QByteArray> bytes = readWholeFile(result.path->toStdU16String());
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->startsWith("GIF89a"));
  // 1072 wide, shrunk to 720 for the GIF.
  EXPECT_EQ(identified(*result.path), QStringList{QStringLiteral("720 720 1500 Background")});
  const QString info = runTool(QStringLiteral("gifsicle"), {QStringLiteral("--info"), *result.path});
  EXPECT_TRUE(info.contains(QStringLiteral("1 image"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("loop forever"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("delay 15.00s"))) << info.toStdString();
  EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(ExportTest, FourHundredFramesAreCutTo150WhoseDelaysKeepTheLength) {
  addFrames(400, 24, 24);
  const ReplayExportResult result = *exportWith({FormatoVideo::foglio, 30, std::nullopt});
  ASSERT_TRUE(result.path);
  EXPECT_TRUE(workFolderGone());
  const QStringList lines = identified(*result.path);
  ASSERT_EQ(lines.size(), 150);
  int total = 0;
  for (const QString& line : lines) {
    const QStringList parts = line.split(QLatin1Char(' '));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("16"));
    EXPECT_EQ(parts[3], QStringLiteral("Background"));
    EXPECT_GE(parts[2].toInt(), 2);
    total += parts[2].toInt();
  }
  EXPECT_NEAR(total, 3000, 150);
  const QString info = runTool(QStringLiteral("gifsicle"), {QStringLiteral("--info"), *result.path});
  EXPECT_TRUE(info.contains(QStringLiteral("150 images"))) << info.left(200).toStdString();
  EXPECT_EQ(progress.size(), 400u);
}

TEST_F(ExportTest, AFrameThatCannotBeDecodedFailsTheExportAndTheWorkFolderGoes) {
  addFrames(2, 20, 20);
  ASSERT_TRUE(writeFileAtomic(frames[1].path, "no picture"));
  EXPECT_FALSE(exportWith({}));
  EXPECT_TRUE(workFolderGone());
  EXPECT_FALSE(fs::exists(dir.path() / "tmp" / "zr_timelapse_1700000000123.gif"));
}

TEST(ReplayRuns, EqualNeighboursMergeTheCapKeepsBothEndsAndDelaysNeverDropBelowTwo) {
  const std::vector<fs::path> paths = {"a", "a", "b", "c", "c", "c"};
  const std::vector<ReplayRun> runs = ReplayVideoExporter::runsOf(paths);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2].count, 3);
  EXPECT_EQ(ReplayVideoExporter::keptRuns(runs).size(), 3u);
  EXPECT_EQ(ReplayVideoExporter::delaysOf(runs, 6, 30), (std::vector<int>{7, 3, 10}));
  EXPECT_EQ(ReplayVideoExporter::delaysOf({{"a", 1}}, 1, 100), std::vector<int>{2});

  std::vector<ReplayRun> many;
  for (int i = 0; i < 400; ++i) many.push_back({std::to_string(i), i == 399 ? 31 : (i % 20 == 0 ? 2 : 1)});
  const std::vector<ReplayRun> kept = ReplayVideoExporter::keptRuns(many);
  ASSERT_EQ(kept.size(), 150u);
  EXPECT_EQ(kept.front().path, "0");
  EXPECT_EQ(kept.back().path, "399");
  EXPECT_EQ(kept[1].path, "3");  // round(399 / 149) = round(2.68)
}

TEST(GifEncoding, WideFramesShrinkTo720AndUndecodableOnesAreLeftOut) {
  const std::optional<QByteArray> gif =
      _encodeGif({{exporterPng(1000, 1500, Qt::red), "junk", exporterPng(700, 20, Qt::blue)}, {10, 20, 30}});
  ASSERT_TRUE(gif);
  orv::testing::TempDir dir;
  ASSERT_TRUE(writeFileAtomic(dir.path() / "t.gif", *gif));
  EXPECT_EQ(identified(qPath(dir.path() / "t.gif")),
            (QStringList{QStringLiteral("720 1080 10 Background"), QStringLiteral("700 20 30 Background")}));
  EXPECT_FALSE(_encodeGif({{"junk"}, {10}}));
}

TEST(GifEncoding, NeuQuantWithDitheringKeepsTheColoursOfADrawing) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(4 * x, 20, 255 - 4 * x));
  const std::vector<quint32> palette = neuQuant(image);
  ASSERT_LE(palette.size(), 256u);
  const GifFrame frame = ditherOnto(image, palette, 5);
  ASSERT_EQ(frame.indices.size(), 64u * 64u);
  // White stays (nearly) white, and the gradient's mean colour survives the dithering.
  const quint32 corner = palette[frame.indices[0]];
  EXPECT_GE(std::min({corner >> 16 & 0xFF, corner >> 8 & 0xFF, corner & 0xFF}), 248u);
  double red = 0;
  for (int x = 0; x < 64; ++x) red += (palette[frame.indices[32 * 64 + x]] >> 16 & 0xFF);
  EXPECT_NEAR(red / 64, 126, 6);
}

// Colours from a linear congruential sequence: nearly every pixel a colour of its own.
QImage noise(int width, int height, std::uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      image.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  return image;
}

TEST(GifEncoding, EveryPixelGoesToItsNearestPaletteColourTheFirstAmongEquals) {
  // Noise, so that most colours are met once and the look-ups are searches, and a palette
  // with a colour twice: the lower index wins, as a search of the whole palette finds it.
  const QImage image = noise(97, 61, 12345);
  std::vector<quint32> palette = neuQuant(image);
  palette[200] = palette[10];
  const GifFrame frame = mapOnto(image, palette, 1);
  ASSERT_EQ(frame.indices.size(), 97u * 61u);
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      int best = 0;
      int bestD = INT_MAX;
      for (std::size_t k = 0; k < palette.size(); ++k) {
        const int dr = int(palette[k] >> 16 & 0xFF) - qRed(c);
        const int dg = int(palette[k] >> 8 & 0xFF) - qGreen(c);
        const int db = int(palette[k] & 0xFF) - qBlue(c);
        if (dr * dr + dg * dg + db * db < bestD) {
          bestD = dr * dr + dg * dg + db * db;
          best = int(k);
        }
      }
      wrong += frame.indices[std::size_t(y) * 97 + x] != best;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(GifEncoding, VectorInstructionsLearnThePaletteThePlainArithmeticLearns) {
  // Noise moves every neuron and keeps the widest neighbourhoods busy; a gradient on paper
  // is what a frame holds. Each learnt with every pixel and with the export's sampling.
  QImage paper(300, 400, QImage::Format_RGB32);
  paper.fill(Qt::white);
  for (int y = 100; y < 300; ++y)
    for (int x = 0; x < 300; ++x) paper.setPixel(x, y, qRgb(x * 255 / 299, 40, 255 - y / 2));
  for (const QImage& image : {noise(211, 173, 777), paper}) {
    for (const int sampling : {1, kNeuQuantSampling}) {
      _usaUnitaVettoriali(false);
      const std::vector<quint32> plain = neuQuant(image, sampling);
      _usaUnitaVettoriali(true);
      EXPECT_EQ(neuQuant(image, sampling), plain) << image.width() << " sampling " << sampling;
    }
  }
}

TEST(PhotoLibrary, SavingIsMissingWithoutNativeVideo) {
  EXPECT_FALSE(ReplayVideoExporter::videoNativo());
  EXPECT_EQ(ReplayVideoExporter::salvaNelleFoto(QStringLiteral("/tmp/x.gif")), QStringLiteral("missing"));
}

}  // namespace
}  // namespace orv::ui
