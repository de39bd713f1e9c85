#include "orv_canvas_ui/src/api/ai_upload_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>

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

}  // namespace
}  // namespace orv::ui
