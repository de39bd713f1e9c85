#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_ai_gallery_sheet.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_pannelli.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_sfocatura.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace gallery_sheet_test {

QByteArray jpeg(int w, int h) {
  return testing::jpegOf(testing::filled(w, h, QColor(180, 140, 120)));
}

void settle() {
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(2);
  }
}

StencilPhotoAiItem item(const char* id, StencilPhotoAiKind kind,
                        AiJobStatus status = AiJobStatus::succeeded) {
  StencilPhotoAiItem out;
  out.id = QString::fromLatin1(id);
  out.kind = kind;
  out.status = status;
  out.originalBytes = jpeg(40, 30);
  return out;
}

TEST(StencilPhotoGalleryPieces, GridColumnsCellsAndActionsFollowTheKinds) {
  EXPECT_EQ(_photoGridColumns(392), 4);
  EXPECT_EQ(_photoGridColumns(200), 3);
  EXPECT_EQ(_photoGridColumns(900), 8);

  StencilPhotoAiItem scan = item("scan_1", StencilPhotoAiKind::scanShot);
  scan.shots = {jpeg(10, 10), jpeg(11, 10), jpeg(12, 10), jpeg(13, 10), jpeg(14, 10)};
  const StencilPhotoAiItem bare = item("scan_2", StencilPhotoAiKind::scanShot);
  const std::vector<_GridCell> cells =
      _gridCells({scan, bare, item("photo_3", StencilPhotoAiKind::guides)}, {});
  ASSERT_EQ(cells.size(), 6u) << "five shots, one bare scan, no guides in the grid";
  EXPECT_EQ(cells[4].index, 4);
  EXPECT_EQ(cells[5].index, 0);

  StencilPhotoAiItem mockup = item("photo_4", StencilPhotoAiKind::tattooMockup);
  mockup.aiImageUrl = QStringLiteral("https://x/1.png");
  const std::vector<std::pair<StencilPhotoAiItem, QStringList>> rows{
      {mockup, {"salva", "condividi", "elimina"}},
      {item("photo_5", StencilPhotoAiKind::guides, AiJobStatus::running), {"condividi", "elimina"}},
      {item("photo_6", StencilPhotoAiKind::guides), {"salva", "condividi", "elimina"}},
      {item("photo_7", StencilPhotoAiKind::finalPhoto), {"sfocatura", "condividi", "elimina"}},
      {scan, {"rifai-3d", "condividi", "elimina"}}};
  for (const auto& [it, actions] : rows) EXPECT_EQ(_azioniPer(it), actions) << it.id.toStdString();

  EXPECT_EQ(_tempo(0.016667), QStringLiteral("1/60"));
  EXPECT_NEAR(_frazioneTempo(0.016667, 0.000125, 1), 0.544, 0.001);
  EXPECT_EQ(_testoEsposizione(-0.04), QStringLiteral("-0.0"));
  EXPECT_EQ(_testoEsposizione(0), QStringLiteral("+0.0"));
  EXPECT_EQ(_conSegno(-0.004), QStringLiteral("0"));
  EXPECT_EQ(_conSegno(0.4), QStringLiteral("+40"));
  EXPECT_EQ(StencilScanGuideOverlay::passo(5), 3);
  EXPECT_TRUE(StencilScanGuideOverlay::etichettaGenera(5).endsWith(QStringLiteral("5/4")));
}

TEST(StencilCameraBottomBar, SwipesPastTheThresholdMoveOneSegmentAndTheBadgeTurnsAmber) {
  RecordingHaptics haptics;
  StencilCameraBottomBar bar(haptics);
  std::vector<StencilArToolMode> chosen;
  StencilCameraBottomBarDati dati;
  dati.onMode = [&](StencilArToolMode mode) { chosen.push_back(mode); };
  bar.mostra(dati);
  bar._swipe(120);
  bar._swipe(-120);
  EXPECT_TRUE(chosen.empty()) << "exactly 120 px/s changes nothing";
  bar._swipe(-500);
  EXPECT_EQ(chosen, std::vector<StencilArToolMode>{StencilArToolMode::scan3d});
  dati.mode = StencilArToolMode::finalPhoto;
  bar.mostra(dati);
  bar._swipe(-500);
  EXPECT_EQ(chosen.size(), 1u) << "past the last segment nothing";
  dati.mode = StencilArToolMode::instagramShot;
  bar.mostra(dati);
  bar._swipe(500);
  EXPECT_EQ(chosen.back(), StencilArToolMode::guides) << "off the strip any swipe selects guides";
  EXPECT_EQ(haptics.impacts.size(), 2u);

  EXPECT_FALSE(bar.badgeColour());
  dati.galleryCount = 3;
  bar.mostra(dati);
  EXPECT_EQ(bar.badgeColour(), kFotocameraBlu);
  dati.processingCount = 1;
  bar.mostra(dati);
  EXPECT_EQ(bar.badgeColour(), kFotocameraAmbra);
}

struct Sheet {
  testing::AssetRootScope assets{testing::sourceAssets()};
  std::shared_ptr<const S> previousStrings = S::current();
  ManualTimerService timers;
  RecordingHaptics haptics;
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                               stencilPhotoAiServicesProvider.overrideWithValue(StencilPhotoAiServices{})}};
  PortaAvvisi host;
  StencilPhotoAiGallerySheet* sheet = nullptr;
  Sheet() {
    S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
    host.setTimers(&timers);
    sheet = new StencilPhotoAiGallerySheet(container, timers, haptics, &host);
    host.setChild(sheet);
    host.resize(440, 600);
    host.show();
    settle();
  }
  ~Sheet() {
    host.setChild(nullptr);
    S::makeCurrent(previousStrings);
  }
  std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery() {
    return container.notifier(stencilPhotoAiGalleryProvider);
  }
  template <typename W>
  W* find(const QString& key) {
    return sheet->findChild<W*>(key);
  }
  QString notice() {
    auto* pill = host.findChild<PillolaAvviso*>();
    return pill ? pill->messaggio() : QString();
  }
};

TEST(StencilPhotoAiGallerySheet, SavingAGuidesPhotoReportsItsOutcome) {
  Sheet s;
  EXPECT_TRUE(s.find<QWidget>(QStringLiteral("fotocamera-galleria-vuota")));
  s.gallery()->restorePersisted({item("photo_1", StencilPhotoAiKind::guides)});
  settle();
  ASSERT_TRUE(s.find<QToolButton>(QStringLiteral("fotocamera-galleria-guida-0")));
  s.find<QToolButton>(QStringLiteral("fotocamera-galleria-guida-0"))->click();
  settle();
  ASSERT_TRUE(s.find<QPushButton>(QStringLiteral("fotocamera-azione-salva")));
  // No editor is there to take it: the user is told, not thanked.
  s.find<QPushButton>(QStringLiteral("fotocamera-azione-salva"))->click();
  settle();
  EXPECT_EQ(s.notice(), S::current()->t(QStringLiteral("design.fotocamera_nessun_progetto")));

  std::vector<QByteArray> placed;
  s.container.read(designScreenBridgeProvider)->addDraftLayerFromPngBytes =
      [&](const QByteArray& bytes, const std::optional<QString>&, const std::optional<QString>&) {
        placed.push_back(bytes);
        return QtFuture::makeReadyFuture();
      };
  s.find<QPushButton>(QStringLiteral("fotocamera-azione-salva"))->click();
  settle();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(s.notice(), S::current()->t(QStringLiteral("design.fotocamera_salvata_nel_foglio")));

  s.container.read(designScreenBridgeProvider)->addDraftLayerFromPngBytes =
      [&](const QByteArray&, const std::optional<QString>&, const std::optional<QString>&) {
        QPromise<void> failed;
        failed.start();
        failed.setException(std::make_exception_ptr(std::runtime_error("layer_cap")));
        failed.finish();
        return failed.future();
      };
  s.find<QPushButton>(QStringLiteral("fotocamera-azione-salva"))->click();
  settle();
  EXPECT_TRUE(s.notice().contains(QStringLiteral("layer_cap"))) << s.notice().toStdString();

  // Deleting the opened photo goes back to the overview.
  s.find<QPushButton>(QStringLiteral("fotocamera-azione-elimina"))->click();
  settle();
  EXPECT_FALSE(s.sheet->opened());
  EXPECT_TRUE(s.gallery()->state().empty());
}

TEST(StencilPhotoAiGallerySheet, WithoutAShareSheetAPhotoOrAClipOpensAndItsPathShows) {
  Sheet s;
  std::vector<SharedFile> shared;
  ShareSheet::setFileSharerForTest([&](const std::vector<SharedFile>& files, const QString&, const QRectF&) {
    shared.insert(shared.end(), files.begin(), files.end());
    return false;
  });
  std::vector<QUrl> opened;
  UrlLauncher::setOpenerForTest([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  const orv::testing::TempDir dir;
  const QString clipPath = QString::fromStdString((dir.path() / "clip.mp4").string());
  StencilPhotoAiItem clip = item("video_1", StencilPhotoAiKind::videoClip);
  clip.videoPath = clipPath;
  s.gallery()->restorePersisted({clip, item("photo_1", StencilPhotoAiKind::guides)});
  settle();
  const QString exported = S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ");

  ASSERT_TRUE(s.find<QToolButton>(QStringLiteral("fotocamera-clip-condividi")));
  s.find<QToolButton>(QStringLiteral("fotocamera-clip-condividi"))->click();
  settle();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].mimeType, QStringLiteral("video/mp4"));
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(clipPath)});
  EXPECT_EQ(s.notice(), exported + clipPath);

  s.find<QToolButton>(QStringLiteral("fotocamera-galleria-guida-0"))->click();
  settle();
  ASSERT_TRUE(s.find<QPushButton>(QStringLiteral("fotocamera-azione-condividi")));
  s.find<QPushButton>(QStringLiteral("fotocamera-azione-condividi"))->click();
  settle();
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[1].mimeType, QStringLiteral("image/jpeg"));
  EXPECT_TRUE(QFile::exists(shared[1].path));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(shared[1].path));
  EXPECT_EQ(s.notice(), exported + shared[1].path);
  QFile::remove(shared[1].path);
  ShareSheet::setFileSharerForTest(nullptr);
  UrlLauncher::setOpenerForTest(nullptr);
}

TEST(StencilPhotoAiGallerySheet, AClipWithoutAPathNamesItselfAndOnlyDeletes) {
  Sheet s;
  StencilPhotoAiItem clip = item("video_1", StencilPhotoAiKind::videoClip);
  clip.originalBytes.clear();
  s.gallery()->restorePersisted({clip});
  settle();
  ASSERT_TRUE(s.find<QLabel>(QStringLiteral("fotocamera-clip-nome")));
  EXPECT_EQ(s.find<QLabel>(QStringLiteral("fotocamera-clip-nome"))->text(), QStringLiteral("video.mp4"));
  EXPECT_FALSE(s.find<QToolButton>(QStringLiteral("fotocamera-clip-apri"))->isEnabled());
  EXPECT_FALSE(s.find<QToolButton>(QStringLiteral("fotocamera-clip-condividi"))->isEnabled());
  EXPECT_TRUE(s.find<QToolButton>(QStringLiteral("fotocamera-clip-elimina"))->isEnabled());
}

// A render that answers when told, counting what it was asked.
struct Renders {
  struct Asked {
    double strength;
    int quality;
    bool preview;
  };
  std::vector<Asked> asked;
  std::vector<std::shared_ptr<QPromise<QByteArray>>> pending;
  FotocameraSfocatura::Render render() {
    return [this](double strength, int quality, bool preview) -> QCoro::Task<QByteArray> {
      return answer(this, strength, quality, preview);
    };
  }
  static QCoro::Task<QByteArray> answer(Renders* self, double strength, int quality, bool preview) {
    self->asked.push_back({strength, quality, preview});
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    self->pending.push_back(promise);
    QFuture<QByteArray> future = promise->future();
    co_return co_await future;
  }
  void finish(std::size_t i, QByteArray bytes) {
    pending[i]->addResult(bytes);
    pending[i]->finish();
    settle();
  }
};

TEST(FotocameraSfocatura, ABurstGivesOneMoreRenderAndASecondApplyIsIgnored) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  RecordingHaptics haptics;
  Renders renders;
  std::vector<QByteArray> applied;
  PortaAvvisi host;
  auto* view = new FotocameraSfocatura(
      renders.render(), jpeg(40, 30), 0.5, [] {}, [&](QByteArray bytes) { applied.push_back(bytes); },
      haptics);
  host.setChild(view);
  ASSERT_EQ(renders.asked.size(), 1u) << "the start strength is previewed";
  EXPECT_EQ(renders.asked[0].quality, 82);
  for (double v : {0.1, 0.2, 0.3, 0.7}) view->_chiedi(v);
  EXPECT_EQ(renders.asked.size(), 1u) << "a slider burst queues nothing";
  renders.finish(0, jpeg(41, 30));
  ASSERT_EQ(renders.asked.size(), 2u);
  EXPECT_EQ(renders.asked[1].strength, 0.7) << "only the last value";
  renders.finish(1, jpeg(42, 30));
  view->_chiedi(0.7);
  EXPECT_EQ(renders.asked.size(), 2u) << "the value rendered last starts nothing";
  EXPECT_FALSE(view->busy());

  auto* apply = view->findChild<QPushButton*>(QStringLiteral("fotocamera-sfocatura-applica"));
  ASSERT_TRUE(apply);
  apply->click();
  apply->click();
  ASSERT_EQ(renders.asked.size(), 3u) << "a second apply while the first renders is ignored";
  EXPECT_EQ(renders.asked[2].quality, 95);
  EXPECT_FALSE(renders.asked[2].preview);
  renders.finish(2, {});
  EXPECT_FALSE(view->applying()) << "a failed render leaves the view ready again";
  EXPECT_FALSE(view->busy());
  EXPECT_TRUE(applied.empty());
  apply->click();
  renders.finish(3, jpeg(43, 30));
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(haptics.impacts.back(), HapticImpact::medium);
  host.setChild(nullptr);
}

}  // namespace gallery_sheet_test
}  // namespace orv::ui
