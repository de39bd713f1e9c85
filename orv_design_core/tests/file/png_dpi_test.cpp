#include "orv_design_core/src/file/png_dpi.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace orv {
namespace {

QByteArray fromHex(const char* hex) {
  return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray chunk(const char* type, const QByteArray& data) {
  QByteArray out;
  const auto n = static_cast<std::uint32_t>(data.size());
  out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
  out.append(type).append(data).append("CRC!");
  return out;
}

// Signature, a 25-byte IHDR, then the chunks given.
QByteArray fakePng(const QList<QByteArray>& chunks) {
  QByteArray png = fromHex("89 50 4E 47 0D 0A 1A 0A");
  png.append(chunk("IHDR", QByteArray(13, '\1')));
  for (const QByteArray& c : chunks) png.append(c);
  return png;
}

QByteArray qtPng() {
  QImage image(6, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  image.save(&out, "PNG");
  return png;
}

int countOf(const QByteArray& bytes, const char* what) {
  return static_cast<int>(bytes.count(what));
}

TEST(PngDpi, ChunkBytesAndCrcFollowThePngRules) {
  const QByteArray png = fakePng({chunk("IDAT", "xx"), chunk("IEND", {})});
  const auto out = injectPngDpi(png, 11811);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->mid(33, 21), fromHex("00 00 00 09 70 48 59 73 00 00 2E 23 00 00 2E 23 01 78 A5 3F 76"));
  EXPECT_EQ(_pngCrc32(fromHex("70 48 59 73 00 00 0B 13 00 00 0B 13 01")), 0x009A9C18u);
  EXPECT_EQ(injectPngDpi(png, 2835)->mid(33 + 17, 4), fromHex("00 9A 9C 18"));
  // Only the low 32 bits are written.
  EXPECT_EQ(injectPngDpi(png, (std::int64_t(1) << 32) + 5)->mid(33 + 8, 9), fromHex("00000005 00000005 01"));
}

TEST(PngDpi, InsertsOnceBeforeTheFirstImageDataAndKeepsEverythingElse) {
  const QByteArray text = chunk("tEXt", "k\0v");
  const QByteArray own = chunk("pHYs", QByteArray(9, '\2'));
  const QByteArray png = fakePng({text, own, chunk("IDAT", "aaaa"), chunk("IDAT", "bb"), chunk("IEND", {})});
  const qsizetype firstData = 33 + text.size() + own.size();
  const auto out = injectPngDpi(png, 11811);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), png.size() + 21);
  EXPECT_EQ(out->first(firstData), png.first(firstData));  // the pHYs already there stays first
  EXPECT_EQ(out->mid(firstData + 4, 4), "pHYs");
  EXPECT_EQ(out->sliced(firstData + 21), png.sliced(firstData));
  EXPECT_EQ(countOf(*out, "pHYs"), 2);
}

TEST(PngDpi, WithoutImageDataGoesAfterTheHeaderAndTooShortGivesNothing) {
  const QByteArray png = fakePng({chunk("IEND", {})});
  const auto out = injectPngDpi(png, 100);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->mid(37, 4), "pHYs");
  // A length pointing past the end stops the walk.
  QByteArray broken = fakePng({fromHex("7F FF FF FF") + "tEXt"});
  EXPECT_EQ(injectPngDpi(broken, 100)->mid(37, 4), "pHYs");
  EXPECT_FALSE(injectPngDpi(QByteArray(20, 'x'), 100));
  EXPECT_EQ(injectPngDpi(QByteArray(33, 'x'), 100)->size(), 54);
}

TEST(PngDpi, QtsOwnResolutionIsDroppedSoReadersSeeTheInjectedOne) {
  const QByteArray qt = qtPng();
  ASSERT_EQ(countOf(qt, "pHYs"), 1);  // Qt's writer always adds one
  const QByteArray bare = withoutPngChunk(qt, "pHYs");
  EXPECT_EQ(bare.size(), qt.size() - 21);
  EXPECT_EQ(countOf(bare, "pHYs"), 0);
  EXPECT_EQ(withoutPngChunk(bare, "pHYs"), bare);
  const auto out = injectPngDpi(bare, 11811);
  ASSERT_TRUE(out);
  EXPECT_EQ(countOf(*out, "pHYs"), 1);

  QImage back;
  ASSERT_TRUE(back.loadFromData(*out, "PNG"));
  EXPECT_EQ(back.dotsPerMeterX(), 11811);
  EXPECT_EQ(back.pixel(5, 3), QColor(Qt::red).rgba());

  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  ASSERT_FALSE(identify.isEmpty()) << "ImageMagick identify is needed to read the file back";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("print.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(*out);
  file.close();
  QProcess run;
  run.start(identify, {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                       QStringLiteral("%x %y"), path});
  ASSERT_TRUE(run.waitForFinished(30000));
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(run.readAllStandardError().trimmed(), QByteArray());  // no "pHYs: duplicate"
  const QList<QByteArray> dpi = run.readAllStandardOutput().trimmed().split(' ');
  ASSERT_EQ(dpi.size(), 2);
  EXPECT_NEAR(dpi[0].toDouble(), 300.0, 0.05);
  EXPECT_NEAR(dpi[1].toDouble(), 300.0, 0.05);
}

}  // namespace
}  // namespace orv
