#include "orv_canvas_ui/src/api/ai_upload_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>

#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, quality));
  return out;
}

QImage gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qRgb(x * 255 / w, y * 255 / h, (x + y) % 256);
  }
  return image;
}

QImage noise(int w, int h, QImage::Format format) {
  QImage image(w, h, format);
  std::mt19937 random(7);
  for (int y = 0; y < h; ++y) {
    uchar* line = image.scanLine(y);
    for (qsizetype i = 0; i < image.bytesPerLine(); ++i) line[i] = uchar(random());
  }
  return image;
}

TEST(AiUploadImage, FormatIsSniffedFromTheLeadingBytes) {
  const struct {
    QByteArray bytes;
    AiUploadFormato formato;
    const char* mime;
  } cases[] = {
      {QByteArray("\x89PNG\r\n\x1a\n", 8), AiUploadFormato::png, "image/png"},
      {QByteArray("\x89PNG\r\n\x1a", 7), AiUploadFormato::sconosciuto, "image/jpeg"},
      {QByteArray("\xFF\xD8\xFF", 3), AiUploadFormato::jpeg, "image/jpeg"},
      {QByteArray("\xFF\xD8", 2), AiUploadFormato::sconosciuto, "image/jpeg"},
      {QByteArray("GIF89a"), AiUploadFormato::sconosciuto, "image/jpeg"},
      {QByteArray(), AiUploadFormato::sconosciuto, "image/jpeg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(riconosciFormato(c.bytes), c.formato) << c.bytes.toHex().toStdString();
    EXPECT_EQ(mimeDiUpload(c.bytes), QString::fromLatin1(c.mime)) << c.bytes.toHex().toStdString();
  }
}

TEST(AiUploadImage, PlanResizesPastTheLongSideOrTheByteThreshold) {
  const struct {
    int w;
    qsizetype bytes;
    int h;
    bool ridimensiona;
  } cases[] = {
      {2048, 1'572'864, 2048, false}, {2049, 10, 100, true},       {100, 10, 2049, true},
      {100, 1'572'865, 100, true},    {0, 9'999'999, 5000, false}, {5000, 10, 0, false},
  };
  for (const auto& c : cases) {
    const AiUploadPlan plan = AiUploadPlan::per(c.w, c.bytes, c.h);
    EXPECT_EQ(plan.ridimensiona, c.ridimensiona) << c.w << "x" << c.h << " " << c.bytes;
    EXPECT_EQ(plan.lato, 2048);
    EXPECT_EQ(plan.q, 90);
  }
  EXPECT_EQ(AiUploadPlan::per(3000, 1, 2000).toString(),
            QStringLiteral("AiUploadPlan(ridimensiona: true, lato: 2048, q: 90)"));
}

TEST(AiUploadImage, ALargeJpegIsShrunkToTheLongSide) {
  const QByteArray source = encoded(gradient(3000, 2000), "JPEG", 95);
  const QByteArray sent = AiUploadImage::perInvio(source, QStringLiteral("t"));
  EXPECT_LT(sent.size(), source.size());
  EXPECT_EQ(riconosciFormato(sent), AiUploadFormato::jpeg);
  EXPECT_EQ(QImage::fromData(sent).size(), QSize(2048, 1365));
  EXPECT_TRUE(
      AiUploadImage::dataUrlPerInvio(source, QStringLiteral("t")).startsWith("data:image/jpeg;base64,"));
}

TEST(AiUploadImage, AHeavyPngAtItsOwnSizeGoesAsItIsWhenReencodingSavesNothing) {
  // Incompressible grey pixels: past the byte threshold, so the codec re-encodes at the same
  // size (it never enlarges), and the result is no smaller.
  const QByteArray source = encoded(noise(1300, 1300, QImage::Format_Grayscale8), "PNG", 0);
  ASSERT_GT(source.size(), AiUploadPlan::kSogliaByte);
  EXPECT_EQ(AiUploadImage::perInvio(source, QStringLiteral("t")), source);
  EXPECT_TRUE(
      AiUploadImage::dataUrlPerInvio(source, QStringLiteral("t")).startsWith("data:image/png;base64,"));
}

TEST(AiUploadImage, BytesThatAreNotAPictureGoUnchangedAsJpeg) {
  const QByteArray junk("not a picture");
  EXPECT_EQ(AiUploadImage::perInvio(junk, QStringLiteral("t")), junk);
  EXPECT_EQ(AiUploadImage::perInvio({}, QStringLiteral("t")), QByteArray());
  EXPECT_EQ(AiUploadImage::dataUrlPerInvio(junk, QStringLiteral("t")),
            QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(junk.toBase64()));
  EXPECT_EQ(AiUploadImage::tuttiBase64PerInvio({junk, QByteArray("b")}, QStringLiteral("t")),
            (QStringList{QString::fromLatin1(junk.toBase64()), QStringLiteral("Yg==")}));
}

// Each choice among the source and the codec's bytes, with the line it logs: a shrunk
// picture whose bytes grew goes only under the transport ceiling (a 2048 px version of 5 MB
// leaves the source to go).
TEST(AiUploadImage, TheBytesThatGoAreChosenByTheirSizeThePixelsAndTheCeiling) {
  const QByteArray source(1'000'000, 's');
  const QByteArray same = source;
  const QByteArray fewer(900'000, 'f');
  const QByteArray grown(3'000'000, 'g');
  const QByteArray above(5'000'000, 'a');
  const struct {
    const QByteArray* fresh;
    bool reduced;
    const QByteArray* sent;
    const char* line;
  } cases[] = {
      {&same, false, &source, nullptr},
      {&fewer, false, &fewer, nullptr},
      {&fewer, true, &fewer, nullptr},
      {&grown, true, &grown,
       "ai_upload[t]: pixel scesi, byte cresciuti (1000000 B → 3000000 B) ma sotto il tetto: parte il "
       "ridimensionato"},
      {&above, true, &source,
       "ai_upload[t]: ridotto a 2048 px ma ancora sopra il tetto di trasporto (5000000 B), spedisco gli "
       "originali (1000000 B)"},
      {&grown, false, &source,
       "ai_upload[t]: ri-codifica senza riduzione di dimensioni (1000000 B → 3000000 B), spedisco gli "
       "originali"},
  };
  Logger::instance().setLimits({1'000'000, 1});
  for (const auto& c : cases) {
    QStringList lines;
    Logger::instance().setSink([&lines](const QString& line) { lines << line; });
    const QByteArray sent = AiUploadImage::scegliInvio(source, *c.fresh, c.reduced, QStringLiteral("t"));
    Logger::instance().flush();
    EXPECT_TRUE(sent == *c.sent) << c.fresh->size() << " " << c.reduced;
    EXPECT_EQ(lines.size(), c.line ? 1 : 0) << lines.join(QLatin1Char('\n')).toStdString();
    if (c.line && !lines.isEmpty()) {
      EXPECT_TRUE(lines.front().endsWith(QString::fromUtf8(c.line))) << lines.front().toStdString();
    }
  }
  Logger::instance().setSink({});
  Logger::instance().setLimits({});
  EXPECT_EQ(AiUploadImage::kTransportCeiling, 4'194'304);
}

// Through the codec: a coarse JPEG wider than 2048 px comes back shrunk and heavier, and goes.
TEST(AiUploadImage, AShrunkPictureThatGrewUnderTheCeilingGoesShrunk) {
  const QByteArray small = encoded(noise(2100, 300, QImage::Format_RGB32), "JPEG", 5);
  const QByteArray sent = AiUploadImage::perInvio(small, QStringLiteral("grew"));
  EXPECT_GT(sent.size(), small.size());
  EXPECT_EQ(QImage::fromData(sent).size(), QSize(2048, 293));
}

// The codec alone: a plan that leaves the picture alone gives its very bytes; a big JPEG is
// fitted to 2048 px; a PNG whose re-encoding passes the transport ceiling goes as JPEG,
// logged; bytes that are no picture give none.
TEST(AiUploadCodecUi, AppliesThePlanItIsGiven) {
  const AiUploadCodecUi codec;
  const auto resize = [](int, int) { return AiUploadPlan{.ridimensiona = true, .lato = 2048, .q = 90}; };

  const QByteArray jpeg = encoded(gradient(3000, 2000), "JPEG", 95);
  const AiUploadEsito kept =
      codec.applica(jpeg, AiUploadFormato::jpeg, [](int, int) { return AiUploadPlan{}; });
  EXPECT_EQ(kept.bytes, jpeg);
  EXPECT_FALSE(kept.ridotto);

  const AiUploadEsito fitted = codec.applica(jpeg, AiUploadFormato::jpeg, resize);
  ASSERT_TRUE(fitted.bytes);
  EXPECT_EQ(riconosciFormato(*fitted.bytes), AiUploadFormato::jpeg);
  EXPECT_EQ(QImage::fromData(*fitted.bytes).size(), QSize(2048, 1365));
  EXPECT_TRUE(fitted.ridotto);

  const QByteArray heavy = encoded(noise(1500, 1000, QImage::Format_RGB32), "PNG", 0);
  QStringList lines;
  Logger::instance().setLimits({1'000'000, 1});
  Logger::instance().setSink([&lines](const QString& line) { lines << line; });
  const AiUploadEsito png = codec.applica(heavy, AiUploadFormato::png, resize);
  Logger::instance().flush();
  Logger::instance().setSink({});
  Logger::instance().setLimits({});
  ASSERT_TRUE(png.bytes);
  EXPECT_EQ(riconosciFormato(*png.bytes), AiUploadFormato::jpeg);
  EXPECT_EQ(QImage::fromData(*png.bytes).size(), QSize(1500, 1000));
  EXPECT_FALSE(png.ridotto);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(
      lines.front().contains(QStringLiteral("ai_upload: PNG ridotto ancora sopra il tetto di trasporto (")))
      << lines.front().toStdString();

  const AiUploadEsito none = codec.applica(QByteArray("no picture"), AiUploadFormato::sconosciuto, resize);
  EXPECT_FALSE(none.bytes);
  EXPECT_FALSE(none.ridotto);
}

}  // namespace
}  // namespace orv::ui
