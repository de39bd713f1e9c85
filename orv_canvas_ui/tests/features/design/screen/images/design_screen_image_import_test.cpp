#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/file_picker.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/http_session.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/test_support.h"
#include "tools/backend_standin/local_http_server.h"

namespace orv::ui {
namespace {

QByteArray encoded(QSize size, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A mounted editor on a phone whose gallery answers what the test queues.
struct ImportScreen {
  ManualFrameScheduler frames;
  ManualTimerService timers{1'000'000'000};
  ::orv::testing::FakeFilePicker picker;
  ::orv::testing::TempDir dir;
  std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
  bool devTools = false;
  ProviderContainer container{
      {frameSchedulerProvider.overrideWithValue(&frames),
       canvasHostConfigProvider.overrideWith([this](ProviderRef&) {
         CanvasHostConfig config;
         config.chrome.devTools = devTools;
         return config;
       }),
       preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(preferences)),
       filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
  PortaAvvisi host;
  DesignScreen* screen = nullptr;

  explicit ImportScreen(bool withDevTools = false) : devTools(withDevTools) {
    DesignScreenServices services = designScreenServicesOf(container);
    services.timers = &timers;
    screen = new DesignScreen(std::move(services), DesignScreen::Ids{});
    host.setChild(screen);
    host.resize(800, 600);
    host.show();
    QCoreApplication::processEvents();
    s()._deviceExportTier = DeviceExportTier::phone;
  }
  DesignScreenState& s() { return screen->state(); }
  CanvasStateAccessors a() { return CanvasStateAccessors(s()); }
  DesignScreenImageImport import() { return DesignScreenImageImport(s()); }
  // `count` images of their own pixels on the bottom layer.
  void holdImages(int count) {
    const DesignLayerPtr bottom = (*a()._docLayers())[0];
    for (int i = 0; i < count; ++i) {
      auto image = std::make_shared<ImageElement>();
      image->size = QSizeF(10, 10);
      image->image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
      bottom->images.push_back(image);
    }
  }
  int imagesHeld() {
    int n = 0;
    for (const DesignLayerPtr& layer : a()._docLayers()->items()) n += static_cast<int>(layer->images.size());
    return n;
  }
  PickedFile onDisk(const QString& name, const QByteArray& bytes) {
    const std::filesystem::path path = dir.path() / name.toStdString();
    ::orv::testing::writeFileBytes(path, bytes.toStdString());
    return PickedFile{name, path, std::nullopt};
  }
};

TEST(ImageImport, TheGpuUploadIsCappedAtOneAndAHalfNativeSides) {
  ImportScreen e;
  e.s()._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(1000, 500, 1.0);
  ASSERT_EQ(std::max(e.s()._metalGeometry->nativeWidth(), e.s()._metalGeometry->nativeHeight()), 2000);
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(8000, 2000), QSize(3000, 750));
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(900, 600), QSize(900, 600));
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(30000, 10), QSize(3000, 1)) << "a side never below 1";
  e.s()._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(100, 100, 1.0);
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(2048, 1024), QSize(1024, 512)) << "the cap is at least 1024";
  e.s()._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(1754, 1240, 1.0);
  ASSERT_EQ(std::max(e.s()._metalGeometry->nativeWidth(), e.s()._metalGeometry->nativeHeight()), 3508);
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(8192, 4096), QSize(4096, 2048)) << "the cap is at most 4096";
  EXPECT_EQ(e.import()._memBudgetGpuUploadSize(4096, 3000), QSize(4096, 3000));
}

TEST(ImageImport, APhoneHoldingTwelveImagesRefusesOneMoreAndSharedPixelsCountOnce) {
  ImportScreen e;
  e.holdImages(11);
  EXPECT_EQ(e.import()._liveImageFootprint().count, 11);
  const DesignLayerPtr bottom = (*e.a()._docLayers())[0];
  auto copy = std::make_shared<ImageElement>(*bottom->images[0]);
  bottom->images.push_back(copy);
  EXPECT_EQ(e.import()._liveImageFootprint().count, 11) << "a copy shares its pixels";
  EXPECT_TRUE(e.import()._ensureRoomForOneMoreImage(10, 10));
  e.holdImages(1);
  EXPECT_FALSE(e.import()._ensureRoomForOneMoreImage(10, 10));
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.image_budget_reached")));
}

TEST(ImageImport, FivePhotosWhoseThirdDoesNotFitPlaceTwoAndAPhotoThatIsNoPictureIsSkipped) {
  ImportScreen e;
  e.holdImages(10);
  const std::size_t layersBefore = e.a()._docLayers()->length();
  e.picker.imageAnswers.push_back({
      e.onDisk(QStringLiteral("a.jpg"), encoded(QSize(120, 80), "JPEG")),
      e.onDisk(QStringLiteral("rotto.png"), QByteArray("not a picture")),
      PickedFile{QStringLiteral("b.png"), std::nullopt, encoded(QSize(60, 90), "PNG")},
      e.onDisk(QStringLiteral("c.png"), encoded(QSize(50, 50), "PNG")),
      e.onDisk(QStringLiteral("d.png"), encoded(QSize(50, 50), "PNG")),
      e.onDisk(QStringLiteral("e.png"), encoded(QSize(50, 50), "PNG")),
  });
  QCoro::waitFor(e.import()._addImagesFromGallery());
  EXPECT_EQ(e.imagesHeld(), 12) << "a and b fit; c is the thirteenth and stops the rest";
  EXPECT_EQ(e.a()._docLayers()->length(), layersBefore + 2);
  const DesignLayerPtr top = e.a()._docLayers()->items().back();
  ASSERT_EQ(top->images.size(), 1u);
  EXPECT_EQ(top->images[0]->image->size(), QSize(60, 90)) << "the bytes the picker carried";
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.image_budget_reached")));
}

TEST(ImageImport, WithTheDeveloperSwitchEachPlacedPhotoIsTimedAndOneThatIsNoPictureIsNot) {
  for (const bool devTools : {true, false}) {
    RecordingTimer timer(false);
    ImportScreen e(devTools);
    const QByteArray jpeg = encoded(QSize(120, 80), "JPEG");
    e.picker.imageAnswers.push_back({e.onDisk(QStringLiteral("a.jpg"), jpeg),
                                     e.onDisk(QStringLiteral("rotto.png"), QByteArray("not a picture"))});
    QCoro::waitFor(e.import()._addImagesFromGallery());
    EXPECT_EQ(RegistroTempiDisegno::concesso(), devTools);
    std::vector<MisuraDiTempi> images;
    for (const MisuraDiTempi& m : timer.recorded)
      if (m.nome == QLatin1String("misura.immagine")) images.push_back(m);
    if (!devTools) {
      EXPECT_TRUE(timer.recorded.empty());
      continue;
    }
    ASSERT_EQ(images.size(), 1u) << "the photo that is no picture is forgotten";
    const Json& v = *images[0].valori;
    EXPECT_EQ(v["larghezza"], 120);
    EXPECT_EQ(v["altezza"], 80);
    EXPECT_EQ(v["livello_nuovo"], 1);
    EXPECT_EQ(v["byte_kb"], std::llround(jpeg.size() / 1024.0));
  }
}

TEST(ImageImport, NothingPickedChangesNothing) {
  ImportScreen e;
  const std::size_t layersBefore = e.a()._docLayers()->length();
  QCoro::waitFor(e.import()._addImagesFromGallery());
  EXPECT_EQ(e.a()._docLayers()->length(), layersBefore);
  ASSERT_EQ(e.picker.requests.size(), 1u);
}

TEST(ImageImport, APendingAddressIsTakenOnceAfterTheFirstFrameAndPlacedAsADraftLayer) {
  const std::string png = encoded(QSize(30, 20), "PNG").toStdString();
  standin::LocalHttpServer server([png](httplib::Server& routes) {
    routes.Get("/photo.png", [png](const httplib::Request&, httplib::Response& response) {
      response.set_content(png, "image/png");
    });
  });
  ImportScreen e;
  const QString url = QString::fromStdString(server.url("/photo.png"));
  e.container.notifier(pendingDesignUrlProvider)->setState(url);
  e.frames.pumpFrame();
  EXPECT_FALSE(e.container.read(pendingDesignUrlProvider).has_value());
  QElapsedTimer clock;
  clock.start();
  while (e.imagesHeld() == 0 && clock.elapsed() < 30'000) QCoreApplication::processEvents();
  ASSERT_EQ(e.imagesHeld(), 1);
  EXPECT_EQ(e.a()._docLayers()->items().back()->images.at(0)->url, url) << "placed with its address";
  e.frames.pumpFrame();
  QCoreApplication::processEvents();
  EXPECT_EQ(e.imagesHeld(), 1) << "a later frame does not place it again";
  HttpSession::closeIdleConnections();
}

std::uint32_t crc32Of(const QByteArray& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : data) {
    c ^= std::uint8_t(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

QByteArray bigEndian(std::uint32_t v) {
  QByteArray out(4, 0);
  for (int i = 0; i < 4; ++i) out[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return out;
}

QByteArray chunk(const char* type, const QByteArray& data) {
  const QByteArray typed = QByteArray(type) + data;
  return bigEndian(std::uint32_t(data.size())) + typed + bigEndian(crc32Of(typed));
}

// A PNG that says it is width x height and holds no pixels: its header alone is read.
QByteArray pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, 0)) +
         chunk("IEND", {});
}

// An error notice that gives the reason: the code's text where the tables are loaded, the
// reason in words otherwise.
bool noticeGives(const PortaAvvisi& host, const char* code, const char* reason) {
  const QString key = QStringLiteral("design.api_error_") + QLatin1String(code);
  const QString text = S::current()->t(key);
  return host.errore() &&
         (text != key ? host.testo().endsWith(text) : host.testo().contains(QLatin1String(reason)));
}

TEST(ImageImport, APictureThatIsEmptyDamagedUnreadableOrTooLargeIsRefusedOnBothRoadsWithItsReason) {
  const QByteArray jpeg = encoded(QSize(400, 300), "JPEG");
  const QByteArray png = encoded(QSize(400, 300), "PNG");
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* code;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"an empty file", QByteArray(), "image_empty", "empty"},
      {"a JPEG cut short", jpeg.left(jpeg.size() * 2 / 3), "image_damaged", "cut short"},
      {"a JPEG cut inside its headers", jpeg.left(40), "image_damaged", "cut short"},
      {"a PNG cut short", png.left(png.size() - 20), "image_damaged", "cut short"},
      {"text", QByteArray("not a picture at all"), "image_unreadable", "not a readable picture"},
      {"a PNG too large for any memory", pngHeaderOnly(20000, 20000), "image_too_large", "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportScreen e;
    const std::size_t layers = e.a()._docLayers()->length();
    QCoro::waitFor(e.import()._importaImmagine(c.bytes, {}));
    EXPECT_EQ(e.a()._docLayers()->length(), layers) << "the toolbar's road places nothing";
    EXPECT_TRUE(noticeGives(e.host, c.code, c.reason)) << e.host.testo().toStdString();
    PortaAvvisi::nascondi();
    e.picker.imageAnswers.push_back({e.onDisk(QStringLiteral("p.bin"), c.bytes)});
    QCoro::waitFor(e.import()._addImagesFromGallery());
    EXPECT_EQ(e.a()._docLayers()->length(), layers) << "nor does the gallery's";
    EXPECT_TRUE(noticeGives(e.host, c.code, c.reason)) << e.host.testo().toStdString();
  }
}

TEST(ImageImport, AToolbarPictureArrivesCappedToTheTierAndWithinTheBudget) {
  ImportScreen e;
  const int longSide = deviceTierLimits(DeviceExportTier::phone).longSidePx;
  QCoro::waitFor(e.import()._importaImmagine(encoded(QSize(longSide * 2, longSide), "JPEG"),
                                             {.name = QStringLiteral("foto")}));
  ASSERT_EQ(e.imagesHeld(), 1) << e.host.testo().toStdString();
  const DesignLayerPtr top = e.a()._docLayers()->items().back();
  ASSERT_EQ(top->images.size(), 1u);
  EXPECT_EQ(top->images[0]->image->size(), QSize(longSide, longSide / 2));
  e.holdImages(11);
  QCoro::waitFor(e.import()._importaImmagine(encoded(QSize(50, 50), "PNG"), {}));
  EXPECT_EQ(e.imagesHeld(), 12) << "over the budget nothing is placed";
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.image_budget_reached")));
}

}  // namespace
}  // namespace orv::ui
