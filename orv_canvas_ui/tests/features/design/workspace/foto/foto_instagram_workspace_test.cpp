#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_workspace.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_filmstrip.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

QByteArray jpeg(int w, int h, QColor colour) {
  return testing::jpegOf(testing::filled(w, h, colour));
}

void settle() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
}

// The workspace inside a notice host, with the real string tables and a gallery of its own.
struct Workspace {
  testing::AssetRootScope assets{testing::sourceAssets()};
  std::shared_ptr<const S> previousStrings = S::current();
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  PortaAvvisi host;
  FotoInstagramWorkspace* ws = nullptr;
  int closed = 0;

  Workspace() {
    S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
    gallery()->setClockForTest([] { return qint64(1'700'000'000'000'000); });
    ws = new FotoInstagramWorkspace(
        container, [this] { ++closed; }, &host);
    host.setChild(ws);
    host.resize(900, 800);
    host.show();
    settle();
  }
  ~Workspace() {
    host.setChild(nullptr);
    S::makeCurrent(previousStrings);
  }
  std::shared_ptr<InstagramFotoGalleryNotifier> gallery() {
    return container.notifier(instagramFotoGalleryProvider);
  }
  QString t(const char* key) { return S::current()->t(QString::fromLatin1(key)); }
  FotoActionButton* action(const char* key) {
    for (FotoActionButton* b : ws->filmstrip()->actions())
      if (QString::fromLatin1(b->labelKey()) == QString::fromLatin1(key)) return b;
    return nullptr;
  }
  void waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) settle();
  }
};

TEST(InstagramFotoGallery, ABatchSharesOneTimeAndComesNewestFirst) {
  InstagramFotoGalleryNotifier gallery;
  qint64 now = 100;
  gallery.setClockForTest([&now] { return now; });
  gallery.addShot("old");
  now = 200;
  gallery.addShots({"a", "b", "c"});
  std::vector<QString> ids;
  for (const auto& item : gallery.state()) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<QString>{"ig_200_2", "ig_200_1", "ig_200_0", "ig_100"}));
  EXPECT_EQ(gallery.state()[0].bytes, QByteArray("c"));
  gallery.addShots({});
  EXPECT_EQ(gallery.state().size(), 4u);

  const auto before = gallery.state();
  gallery.toggleShare("ig_200_1");
  EXPECT_TRUE(gallery.state()[1].share);
  gallery.toggleShare("ig_200_1");
  EXPECT_EQ(gallery.state(), before);
  gallery.toggleBookingFinal("ig_100");
  EXPECT_TRUE(gallery.state()[3].bookingFinal);
  gallery.remove("ig_200_2");
  EXPECT_EQ(gallery.state().front().id, QStringLiteral("ig_200_1"));
}

TEST(FotoInstagramWorkspace, SelectsTheNewestAndAfterADeleteTheNewestLeft) {
  Workspace w;
  EXPECT_TRUE(w.ws->emptyState()->isVisible());
  EXPECT_FALSE(w.ws->filmstrip()->isVisible());
  EXPECT_EQ(w.ws->emptyState()->text()->text(), w.t("workspace.foto_empty"));

  w.gallery()->addShots({jpeg(40, 30, Qt::red), jpeg(40, 30, Qt::blue)});
  w.waitFor([&] { return w.ws->selectedId() && w.ws->editOf(*w.ws->selectedId()); });
  EXPECT_EQ(w.ws->selectedId(), QStringLiteral("ig_1700000000000000_1"));
  EXPECT_TRUE(w.ws->filmstrip()->isVisible());
  EXPECT_FALSE(w.ws->emptyState()->isVisible());

  QTest::mouseClick(w.ws->filmstrip()->deleteButton(), Qt::LeftButton);
  w.waitFor([&] { return w.ws->selectedId() == QStringLiteral("ig_1700000000000000_0"); });
  EXPECT_EQ(w.ws->selectedId(), QStringLiteral("ig_1700000000000000_0"));
  QTest::mouseClick(w.ws->filmstrip()->deleteButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(w.ws->emptyState()->isVisible());
  EXPECT_FALSE(w.ws->selectedId());
}

TEST(FotoInstagramWorkspace, PresetsThumbnailsAndASliderThatClearsThePreset) {
  Workspace w;
  w.gallery()->addShot(jpeg(320, 240, QColor(120, 90, 60)));
  w.waitFor([&] { return w.ws->selectedId() && w.ws->editOf(*w.ws->selectedId()); });
  const auto edit = w.ws->editOf(*w.ws->selectedId());
  QTest::mouseClick(w.action("workspace.foto_adjust"), Qt::LeftButton);
  w.waitFor([&] { return edit->presetThumbs.size() == 6; });
  ASSERT_EQ(edit->presetThumbs.size(), 6u);
  EXPECT_EQ(edit->presetThumbs.at("workspace.foto_preset_original"), edit->thumbBase);
  EXPECT_NE(edit->presetThumbs.at("workspace.foto_preset_bw"), edit->thumbBase);
  std::vector<QString> order;
  for (FotoPresetThumb* tile : w.ws->editorPanel()->presetTiles()) order.push_back(tile->view().key);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[4], QStringLiteral("workspace.foto_preset_punch"));

  const _FilterPreset punch = fotoPresets()[4];
  EXPECT_DOUBLE_EQ(punch.params.contrast, 0.4);
  EXPECT_DOUBLE_EQ(punch.params.saturation, 0.25);
  EXPECT_DOUBLE_EQ(punch.params.sharpness, 0.3);
  w.ws->_applyPreset(punch);
  EXPECT_EQ(edit->presetKey, QStringLiteral("workspace.foto_preset_punch"));
  EXPECT_TRUE(w.ws->editorPanel()->presetTiles()[4]->view().selected);
  w.waitFor([&] { return edit->currentPreview != edit->previewBase; });
  EXPECT_NE(edit->currentPreview, edit->previewBase);

  ASSERT_EQ(w.ws->editorPanel()->sliders().size(), 10u);
  w.ws->editorPanel()->sliders()[0]->slider()->setValue(700);  // brightness
  EXPECT_FALSE(edit->presetKey);
  EXPECT_GT(edit->params.brightness, 0.3);
  EXPECT_FALSE(w.ws->editorPanel()->presetTiles()[4]->view().selected);
}

TEST(FotoInstagramSlider, AnUnchangedValueIsGreyAndADoubleTapStillResets) {
  FotoProSlider slider;
  int resets = 0;
  slider.mostra({.label = QStringLiteral("x"), .value = 0.0005, .onReset = [&] { ++resets; }});
  EXPECT_FALSE(slider.changed());
  EXPECT_FALSE(slider.resetButton()->isEnabled());
  EXPECT_EQ(slider.valueText()->text(), QStringLiteral("0.00"));
  QTest::mouseDClick(&slider, Qt::LeftButton);
  EXPECT_EQ(resets, 1);
  slider.mostra({.label = QStringLiteral("x"), .value = 1.7, .min = 0});
  EXPECT_EQ(slider.slider()->value(), slider.slider()->maximum());
  EXPECT_EQ(slider.valueText()->text(), QStringLiteral("1.70"));
  EXPECT_TRUE(slider.resetButton()->isEnabled());
}

TEST(FotoInstagramWorkspace, SharesTheMarkedSquaresAndSaysWhenNothingIsMarkedOrSharingFails) {
  Workspace w;
  orv::testing::TempDir dir;
  w.ws->setShareFolderForTest(QString::fromStdString(dir.path().string()));
  w.gallery()->addShots({jpeg(200, 100, Qt::red), jpeg(100, 200, Qt::green), QByteArray("not a photo")});
  settle();
  orv::testing::waitTask(w.ws->_shareSelected());
  EXPECT_EQ(w.host.testo(), w.t("workspace.foto_select_for_share"));

  std::vector<SharedFile> shared;
  QString subject;
  ShareSheet::setFileSharerForTest(
      [&](const std::vector<SharedFile>& files, const QString& s, const QRectF&) {
        shared = files;
        subject = s;
        return true;
      });
  for (const auto& item : std::vector(w.gallery()->state())) w.gallery()->toggleShare(item.id);
  orv::testing::waitTask(w.ws->_shareSelected());
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(subject, w.t("workspace.zone_foto_instagram"));
  for (std::size_t i = 0; i < shared.size(); ++i) {
    EXPECT_TRUE(QFileInfo(shared[i].path).fileName().startsWith(QStringLiteral("ig_share_")));
    EXPECT_TRUE(shared[i].path.endsWith(QStringLiteral("_%1.png").arg(i)));
    EXPECT_EQ(shared[i].mimeType, QStringLiteral("image/png"));
  }
  // The photo that cannot be read goes with its own bytes; the others as 1080 squares.
  QFile first(shared[0].path);
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), QByteArray("not a photo"));
  EXPECT_EQ(QImage(shared[1].path).size(), QSize(1080, 1080));

  // Without a share sheet (the desktop) the squares stay written and the notice names
  // where; a single one opens with its program.
  std::vector<QUrl> opened;
  UrlLauncher::setOpenerForTest([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  ShareSheet::setFileSharerForTest([&](const std::vector<SharedFile>& files, const QString&, const QRectF&) {
    shared = files;
    return false;
  });
  orv::testing::waitTask(w.ws->_shareSelected());
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(w.host.testo(), w.t("design.exported") + QStringLiteral(": ") + shared[0].path);
  EXPECT_FALSE(w.host.errore());
  EXPECT_TRUE(opened.empty()) << "three squares are not opened one by one";
  EXPECT_TRUE(QFile::exists(shared[1].path));
  EXPECT_FALSE(w.ws->busy());
  for (const auto& item : std::vector(w.gallery()->state()))
    if (item.id != w.gallery()->state().back().id) w.gallery()->toggleShare(item.id);
  orv::testing::waitTask(w.ws->_shareSelected());
  ASSERT_EQ(shared.size(), 1u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(shared[0].path));
  EXPECT_EQ(w.host.testo(), w.t("design.exported") + QStringLiteral(": ") + shared[0].path);

  // A square that cannot be written is a failed share.
  w.ws->setShareFolderForTest(QString::fromStdString((dir.path() / "missing").string()));
  orv::testing::waitTask(w.ws->_shareSelected());
  EXPECT_EQ(w.host.testo(), w.t("design.instagram_share_error"));
  EXPECT_FALSE(w.ws->busy());
  ShareSheet::setFileSharerForTest(nullptr);
  UrlLauncher::setOpenerForTest(nullptr);
}

TEST(FotoInstagramWorkspace, FinalsAndTheAddToTheProjectSayOnlyWhatHappened) {
  Workspace w;
  w.gallery()->addShot(jpeg(300, 200, Qt::yellow));
  w.waitFor([&] { return w.ws->selectedId() && w.ws->editOf(*w.ws->selectedId()); });
  orv::testing::waitTask(w.ws->_uploadBookingFinals());
  EXPECT_EQ(w.host.testo(), w.t("workspace.foto_mark_final_hint"));
  w.gallery()->toggleBookingFinal(w.gallery()->state()[0].id);
  orv::testing::waitTask(w.ws->_uploadBookingFinals());
  EXPECT_EQ(w.host.testo(), w.t("workspace.foto_booking_upload_none"));

  // With no editor to take it, nothing is added and no success is shown.
  PortaAvvisi::nascondi();
  orv::testing::waitTask(w.ws->_addToProject(w.gallery()->state()[0]));
  EXPECT_NE(w.host.testo(), w.t("workspace.foto_added_to_project"));

  QByteArray added;
  std::optional<QString> name;
  auto bridge = std::make_shared<DesignScreenBridge>();
  bridge->addDraftLayerFromPngBytes = [&](const QByteArray& png, const std::optional<QString>& n,
                                          const std::optional<QString>&) {
    added = png;
    name = n;
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  };
  w.container.notifier(designScreenBridgeProvider)->setState(bridge);
  orv::testing::waitTask(w.ws->_addToProject(w.gallery()->state()[0]));
  EXPECT_EQ(QImage::fromData(added).size(), QSize(1080, 1080));
  EXPECT_EQ(name, w.t("workspace.zone_foto_instagram"));
  EXPECT_EQ(w.host.testo(), w.t("workspace.foto_added_to_project"));
}

TEST(FotoInstagramWorkspace, BusyDisablesTheActionsButNotTheMarks) {
  FotoFilmstrip strip;
  InstagramFotoItem item{.id = "ig_1", .bytes = jpeg(10, 10, Qt::red)};
  const auto noop = [] {};
  strip.mostra({.items = {item},
                .current = item,
                .selectedId = item.id,
                .busy = true,
                .onToggleAdjust = noop,
                .onToggleShare = noop,
                .onToggleFinal = noop,
                .onShare = noop,
                .onUploadFinals = noop,
                .onAddToProject = noop,
                .onDelete = noop});
  std::map<QString, bool> enabled;
  for (FotoActionButton* b : strip.actions()) enabled[QString::fromLatin1(b->labelKey())] = b->isEnabled();
  EXPECT_TRUE(enabled["workspace.foto_adjust"]);
  EXPECT_TRUE(enabled["workspace.foto_select_share"]);
  EXPECT_TRUE(enabled["workspace.foto_mark_final"]);
  EXPECT_FALSE(enabled["workspace.foto_share_selected"]);
  EXPECT_FALSE(enabled["workspace.foto_upload_booking"]);
  EXPECT_FALSE(enabled["workspace.foto_add_to_project"]);
  EXPECT_FALSE(strip.deleteButton()->isEnabled());

  // A photo without a thumbnail shows itself, decoded once while it stays listed: a photo's
  // bytes never change under its id.
  const auto centre = [&strip] {
    QWidget* tile = strip.tiles().front();
    return QColor(tile->grab().toImage().pixel(tile->width() / 2, tile->height() / 2));
  };
  EXPECT_GT(centre().red(), 200);
  InstagramFotoItem sameId = item;
  sameId.bytes = jpeg(10, 10, Qt::blue);
  strip.mostra({.items = {sameId}, .current = sameId, .selectedId = sameId.id});
  EXPECT_GT(centre().red(), 200);

  FotoTopBar bar;
  bar.mostra({.shareCount = 0, .finalCount = 1, .busy = true, .onOpenCamera = noop, .onImport = noop});
  EXPECT_TRUE(bar.shareLabel()->isHidden());
  EXPECT_FALSE(bar.finalLabel()->isHidden());
  EXPECT_FALSE(bar.cameraButton()->isEnabled());
  EXPECT_FALSE(bar.importButton()->isEnabled());
  EXPECT_EQ(kFotoAccento, QColor(225, 48, 108));
}

}  // namespace
}  // namespace orv::ui
