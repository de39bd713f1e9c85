#include "orv_canvas_ui/src/widgets/canvas_auth_network_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui {
namespace {

QByteArray pngOf(QColor color, int side) {
  return testing::pngOf(testing::filled(side, side, color));
}

class StandinCanvasApi final : public testing::LocalCanvasApi {
 public:
  explicit StandinCanvasApi(standin::BackendStandin& backend)
      : LocalCanvasApi(QString::fromStdString(backend.baseUrl()) + "/canvas/v1") {
    session_.setBaseUrl(apiBase());
    session_.setSslConfiguration(standin::trusting(backend));
  }
};

struct PictureFixture {
  PictureFixture() {
    backend.setReply("GET", "/canvas/v1/jobs/1.png",
                     standin::CannedReply{200, pngOf(Qt::red, 4).toStdString()});
    backend.setReply("GET", "/canvas/v1/jobs/2.png",
                     standin::CannedReply{200, pngOf(Qt::blue, 6).toStdString()});
  }
  int requests(const char* path) const { return int(backend.requestsTo("GET", path).size()); }
  void waitFor(const CanvasAuthNetworkImage& view, CanvasAuthNetworkImage::Stato stato) {
    QDeadlineTimer wait(10000);
    while (view.stato() != stato && !wait.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  standin::BackendStandin backend;
  std::shared_ptr<CanvasApi> api = std::make_shared<StandinCanvasApi>(backend);
};

TEST(CanvasAuthNetworkImageTest, OneRequestPerAddressAndTheOldPictureStaysUntilTheNewOneIsDecoded) {
  PictureFixture f;
  CanvasAuthNetworkImage view(f.api, QStringLiteral("/jobs/1.png"), 44, 44,
                              CanvasAuthNetworkImage::Fit::cover);
  EXPECT_EQ(view.stato(), CanvasAuthNetworkImage::Stato::loading);
  f.waitFor(view, CanvasAuthNetworkImage::Stato::picture);
  ASSERT_EQ(view.stato(), CanvasAuthNetworkImage::Stato::picture);
  EXPECT_EQ(view.immagine().pixelColor(0, 0), QColor(Qt::red));
  view.setAddress(QStringLiteral("/jobs/1.png"));
  EXPECT_EQ(view.stato(), CanvasAuthNetworkImage::Stato::picture);
  EXPECT_EQ(f.requests("/canvas/v1/jobs/1.png"), 1);

  view.setAddress(QStringLiteral("/jobs/2.png"));
  EXPECT_EQ(view.immagine().pixelColor(0, 0), QColor(Qt::red)) << "no blank frame between two pictures";
  f.waitFor(view, CanvasAuthNetworkImage::Stato::picture);
  EXPECT_EQ(view.immagine().width(), 6);
  EXPECT_EQ(f.requests("/canvas/v1/jobs/2.png"), 1);
}

TEST(CanvasAuthNetworkImageTest, ASavedFileShowsWithoutARequestAndAnEmptyOneShowsTheBrokenSign) {
  PictureFixture f;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString saved = folder + QStringLiteral("/immagine_prova.png");
  const QString empty = folder + QStringLiteral("/immagine_vuota.png");
  {
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngOf(Qt::green, 3));
    QFile none(empty);
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
  }
  CanvasAuthNetworkImage view(f.api, QStringLiteral("file://") + saved, 76, 76,
                              CanvasAuthNetworkImage::Fit::contain);
  f.waitFor(view, CanvasAuthNetworkImage::Stato::picture);
  EXPECT_EQ(view.immagine().pixelColor(0, 0), QColor(Qt::green));
  view.setAddress(QStringLiteral("file://") + empty);
  f.waitFor(view, CanvasAuthNetworkImage::Stato::error);
  EXPECT_EQ(view.stato(), CanvasAuthNetworkImage::Stato::error);
  EXPECT_TRUE(f.backend.requestsTo("GET", "/canvas/v1/jobs/1.png").empty());
  QFile::remove(saved);
  QFile::remove(empty);
}

}  // namespace
}  // namespace orv::ui
