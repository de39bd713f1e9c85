#include "orv_canvas_ui/src/features/design/ai/ai_result_thumbs.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <stdexcept>

#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"

namespace orv::ui {
namespace {

QByteArray pngOf(int w, int h) {
  return testing::pngOf(testing::filled(w, h, QColor(0x33, 0x66, 0x99)));
}

HttpFailure httpStatus(int status) {
  HttpReply reply;
  reply.statusCode = status;
  return HttpFailure(HttpFailureKind::badResponse, QString(), reply);
}

TEST(AiResultThumbs, TheThumbnailIsTheShorterOfThe320PixelPngAndTheBytesGiven) {
  const QByteArray big = pngOf(1024, 512);
  const std::optional<QByteArray> thumb = AiResultThumbs::miniaturaDi(big);
  ASSERT_TRUE(thumb);
  QImage read;
  ASSERT_TRUE(read.loadFromData(*thumb));
  EXPECT_EQ(read.size(), QSize(320, 160));

  // A small picture whose PNG is already shorter stays as it came.
  const QByteArray small = pngOf(8, 8);
  EXPECT_EQ(AiResultThumbs::miniaturaDi(small), small);
  EXPECT_FALSE(AiResultThumbs::miniaturaDi(QByteArray("x")));
  EXPECT_FALSE(AiResultThumbs::miniaturaDi(QByteArray("not a picture")));
}

TEST(MiniaturaCodecUi, ReducesToTheSideAndNeverEnlarges) {
  const MiniaturaCodecUi codec;
  QImage photo(200, 100, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(photo.save(&buffer, "JPEG", 90));
  const std::optional<QByteArray> thumb = codec.riduci(jpeg, 320);
  ASSERT_TRUE(thumb);
  EXPECT_TRUE(thumb->startsWith("\x89PNG"));
  EXPECT_EQ(QImage::fromData(*thumb).size(), QSize(200, 100));
  EXPECT_EQ(QImage::fromData(*codec.riduci(pngOf(1024, 512), 320)).size(), QSize(320, 160));

  QStringList lines;
  Logger::instance().setSink([&lines](const QString& line) { lines << line; });
  EXPECT_FALSE(codec.riduci(QByteArray("not a picture"), 320));
  Logger::instance().flush();
  Logger::instance().setSink({});
  EXPECT_TRUE(lines.isEmpty());
}

TEST(AiResultThumbs, TheThumbnailNameIsTheBlobSafeJobId) {
  EXPECT_EQ(AiResultThumbs::refMiniatura(QStringLiteral("job 7/a")), QStringLiteral("ai/job_7_a.thumb.png"));
  // Dots that would climb out of the folder are escaped, so the name passes the load's check.
  EXPECT_FALSE(AiResultThumbs::refMiniatura(QStringLiteral("a..b")).contains(QStringLiteral("..")));
  EXPECT_EQ(AiResultThumbs::pianoPer(true), (PianoPersistenzaAi{true, true}));
  EXPECT_EQ(AiResultThumbs::pianoPer(false).toString(),
            QStringLiteral("PianoPersistenzaAi(miniatura: true, blobPieno: false)"));
}

TEST(AiResultThumbs, ASavedResultShowsItsLocalCopiesElseItsRemoteUrl) {
  AiResultRecord withRemote;
  withRemote.remoteUrl = QStringLiteral("https://x/r.png");
  const AiResultRecord withoutRemote;
  const std::optional<QString> none;
  const QString full = QStringLiteral("file:///p/ai/r.png");
  const QString thumb = QStringLiteral("file:///p/ai/r.thumb.png");
  const struct {
    const AiResultRecord* record;
    std::optional<QString> full, preview;
    std::optional<VistaRisultatoAi> want;
  } table[] = {
      {&withRemote, full, thumb, VistaRisultatoAi{thumb, full}},
      {&withRemote, none, thumb, VistaRisultatoAi{thumb, QStringLiteral("https://x/r.png")}},
      {&withRemote, QString(), none,
       VistaRisultatoAi{QStringLiteral("https://x/r.png"), QStringLiteral("https://x/r.png")}},
      {&withoutRemote, none, thumb, VistaRisultatoAi{thumb, thumb}},
      {&withoutRemote, none, none, std::nullopt},
  };
  for (const auto& row : table)
    EXPECT_EQ(AiResultThumbs::vistaPer(*row.record, row.full, row.preview), row.want);
  EXPECT_TRUE(VistaRisultatoAi({thumb, full}).anteprimaLocale());
  EXPECT_FALSE(VistaRisultatoAi({full.mid(7), full}).anteprimaLocale());
  EXPECT_EQ(VistaRisultatoAi({QStringLiteral("a"), QStringLiteral("b")}).toString(),
            QStringLiteral("VistaRisultatoAi(a ← b)"));
}

TEST(AiResultThumbs, OnlyAnAnswerThatTheSourceIsGoneOrAMissingFileCountsAsLost) {
  EXPECT_TRUE(AiResultThumbs::sorgentePersa(httpStatus(403)));
  EXPECT_TRUE(AiResultThumbs::sorgentePersa(httpStatus(404)));
  EXPECT_TRUE(AiResultThumbs::sorgentePersa(httpStatus(410)));
  EXPECT_FALSE(AiResultThumbs::sorgentePersa(httpStatus(500)));
  EXPECT_FALSE(
      AiResultThumbs::sorgentePersa(HttpFailure(HttpFailureKind::connectionError, QStringLiteral("x"))));
  EXPECT_TRUE(AiResultThumbs::sorgentePersa(std::runtime_error("No such file or directory")));
  EXPECT_TRUE(AiResultThumbs::sorgentePersa(std::runtime_error("PathNotFoundException: /x")));
  EXPECT_FALSE(AiResultThumbs::sorgentePersa(std::runtime_error("empty_image")));
}

}  // namespace
}  // namespace orv::ui
