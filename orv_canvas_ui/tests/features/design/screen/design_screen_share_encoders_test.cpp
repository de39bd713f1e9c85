#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::pngOf;

// Each column's own grey, so a move of columns shows.
QImage columns(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / (w - 1), 0, 0));
  }
  return image;
}

// Runs a checker on the bytes written to a file; its exit code and output.
std::pair<int, QString> check(const QString& tool, QStringList args, const QByteArray& bytes,
                              const QString& name) {
  const QString exe = QStandardPaths::findExecutable(tool);
  EXPECT_FALSE(exe.isEmpty()) << tool.toStdString() << " is needed to read the file back";
  if (exe.isEmpty()) return {-1, {}};
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  file.close();
  args << path;
  QProcess run;
  run.start(exe, args);
  run.waitForFinished(30000);
  return {run.exitCode(), QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError())};
}

std::vector<QSizeF> mediaBoxes(const QByteArray& pdf) {
  std::vector<QSizeF> out;
  static const QRegularExpression box(QStringLiteral(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])"));
  for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const auto m = it.next();
    out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return out;
}

TEST(ExportEncoders, JpegAtQuality92AndMirrorMovesEveryColumn) {
  const QImage source = columns(64, 8);
  const std::optional<QByteArray> jpeg = DesignScreenShare::_pngBytesToJpeg(pngOf(source));
  ASSERT_TRUE(jpeg);
  EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
  const auto [code, quality] =
      check(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q")}, *jpeg,
            QStringLiteral("a.jpg"));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(quality.trimmed(), QStringLiteral("92"));

  const std::optional<QByteArray> mirrored =
      orv::testing::waitTask(DesignScreenShare::_mirrorPngHorizontally(pngOf(source)));
  ASSERT_TRUE(mirrored);
  QImage back;
  ASSERT_TRUE(back.loadFromData(*mirrored, "PNG"));
  ASSERT_EQ(back.size(), source.size());
  for (int x = 0; x < 64; ++x) EXPECT_EQ(back.pixel(x, 3), source.pixel(63 - x, 3)) << x;
}

TEST(ExportEncoders, PdfPagesHaveTheDrawingsSizeOrA4AndPassQpdf) {
  const std::optional<QByteArray> single =
      orv::testing::waitTask(DesignScreenShare::_pngToSinglePagePdf(pngOf(columns(248, 351)), 297, 210));
  ASSERT_TRUE(single);
  std::vector<QSizeF> pages = mediaBoxes(*single);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width(), 595.28, 0.5);
  EXPECT_NEAR(pages[0].height(), 841.89, 0.5);
  EXPECT_EQ(
      check(QStringLiteral("qpdf"), {QStringLiteral("--check")}, *single, QStringLiteral("one.pdf")).first,
      0);

  const std::optional<QByteArray> wide =
      orv::testing::waitTask(DesignScreenShare::_pngToSinglePagePdf(pngOf(columns(300, 200)), 210, 297));
  ASSERT_TRUE(wide);
  pages = mediaBoxes(*wide);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(pages[0].width(), pages[0].height()) << "a landscape drawing keeps its page landscape";

  const std::optional<QByteArray> tiles = orv::testing::waitTask(DesignScreenShare::_pngsToA4Pdf(
      {pngOf(columns(200, 300)), pngOf(columns(300, 200)), pngOf(columns(20, 30))}));
  ASSERT_TRUE(tiles);
  pages = mediaBoxes(*tiles);
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The wide tile goes on a landscape A4, so it prints at full size.
    const QSizeF page = i == 1 ? pages[i].transposed() : pages[i];
    EXPECT_NEAR(page.width(), 595.28, 0.5) << i;
    EXPECT_NEAR(page.height(), 841.89, 0.5) << i;
  }
  EXPECT_EQ(
      check(QStringLiteral("qpdf"), {QStringLiteral("--check")}, *tiles, QStringLiteral("three.pdf")).first,
      0);
}

TEST(ExportEncoders, CorruptPngGivesNothingFromAllFour) {
  const QByteArray corrupt = pngOf(columns(8, 8)).left(40) + "broken";
  EXPECT_FALSE(DesignScreenShare::_pngBytesToJpeg(corrupt));
  EXPECT_FALSE(orv::testing::waitTask(DesignScreenShare::_mirrorPngHorizontally(corrupt)));
  EXPECT_FALSE(orv::testing::waitTask(DesignScreenShare::_pngToSinglePagePdf(corrupt, 297, 210)));
  EXPECT_FALSE(orv::testing::waitTask(DesignScreenShare::_pngsToA4Pdf({pngOf(columns(8, 8)), corrupt})));
  EXPECT_FALSE(orv::testing::waitTask(DesignScreenShare::_pngsToA4Pdf({})));
}

}  // namespace
}  // namespace orv::ui
