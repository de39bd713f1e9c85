#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/qpdf_check.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/files/path_text.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A shown editor screen whose share sheet and file opener are recorders.
struct ShareEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  bool sheetShows = false;
  std::vector<std::vector<SharedFile>> shared;
  std::vector<QString> subjects;
  std::vector<QRectF> anchors;
  std::vector<QUrl> opened;

  ShareEditor() {
    host.setChild(screen);
    host.resize(600, 400);
    host.show();
    state._screenWidget = screen;
    ShareSheet::setFileSharerForTest(
        [this](const std::vector<SharedFile>& files, const QString& subject, const QRectF& anchor) {
          shared.push_back(files);
          subjects.push_back(subject);
          anchors.push_back(anchor);
          return sheetShows;
        });
    UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~ShareEditor() {
    ShareSheet::setFileSharerForTest(nullptr);
    UrlLauncher::setOpenerForTest(nullptr);
    for (const auto& files : shared) {
      for (const SharedFile& file : files) QFile::remove(file.path);
    }
  }
  void share(std::vector<QByteArray> files, const char* extension, std::optional<QRectF> origin = {}) {
    orv::testing::waitTask(DesignScreenUtils(state)._shareExportFiles(
        std::move(files), QString::fromLatin1(extension), QStringLiteral("stencil_a4"),
        QStringLiteral("image/jpeg"), QStringLiteral("Velmora Design"), origin));
  }
  QString stamp() const { return QString::number(timers.nowMicros() / 1000); }
};

TEST(DesignScreenShare, FilesOfOneRequestShareOneStampAndReachTheSheetWithTheirType) {
  ShareEditor e;
  e.sheetShows = true;
  e.share({"a", "bb", "ccc"}, ".jpg", QRectF(100, 100, 40, 20));
  ASSERT_EQ(e.shared.size(), 1u);
  ASSERT_EQ(e.shared[0].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const SharedFile& file = e.shared[0][static_cast<std::size_t>(i)];
    EXPECT_EQ(QFileInfo(file.path).fileName(), QStringLiteral("stencil_a4_%1_%2.jpg").arg(i).arg(e.stamp()));
    EXPECT_EQ(file.mimeType, QStringLiteral("image/jpeg"));
    QFile written(file.path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().size(), i + 1);
  }
  EXPECT_EQ(e.subjects[0], QStringLiteral("Velmora Design"));
  EXPECT_EQ(e.anchors[0], QRectF(119.5, 109.5, 1, 1));
  EXPECT_TRUE(e.opened.empty());
  e.share({}, "jpg");
  EXPECT_EQ(e.shared.size(), 1u) << "nothing for no files";
}

TEST(DesignScreenShare, WithoutASheetASingleFileOpensAndItsPathShows) {
  ShareEditor e;
  e.share({"%PDF"}, "pdf");
  ASSERT_EQ(e.shared.size(), 1u);
  const QString path = e.shared[0][0].path;
  EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("stencil_a4_%1.pdf").arg(e.stamp()));
  ASSERT_EQ(e.opened.size(), 1u);
  EXPECT_EQ(e.opened[0], QUrl::fromLocalFile(path));
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + path);
  ASSERT_TRUE(e.host.pill());
  EXPECT_EQ(e.host.pill()->durataMs(), 5000);
  EXPECT_FALSE(e.host.pill()->errore());

  // Several files: none is opened, the first is named.
  e.share({"1", "2"}, "jpg");
  EXPECT_EQ(e.opened.size(), 1u);
  EXPECT_EQ(e.host.testo(),
            S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + e.shared[1][0].path);
}

TEST(DesignScreenShare, AFolderAndANameOutsideAsciiReachTheSheetWholeAndTheFileOpens) {
  orv::testing::TempDir dir;
  const std::filesystem::path folder = dir.path() / fsPath(QStringLiteral("Città 龍"));
  std::filesystem::create_directories(folder);
  const orv::testing::SystemTempFolder temp(folder);
  ShareEditor e;
  e.sheetShows = true;
  orv::testing::waitTask(DesignScreenUtils(e.state)._shareExportFiles(
      {"ab"}, QStringLiteral("png"), QStringLiteral("peonia_è_桜"), QStringLiteral("image/png"),
      QStringLiteral("Velmora Design")));
  ASSERT_EQ(e.shared.size(), 1u);
  const QString path = e.shared[0][0].path;
  EXPECT_EQ(fsPath(path), folder / fsPath(QStringLiteral("peonia_è_桜_%1.png").arg(e.stamp())));
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << path.toStdString();
  EXPECT_EQ(written.readAll(), "ab");
}

TEST(DesignScreenShare, TheSheetIsAnchoredAtTheControlOrTheScreensCentre) {
  ShareEditor e;
  const DesignScreenUtils utils(e.state);
  const QPointF centre = QPointF(e.screen->mapToGlobal(e.screen->rect().center()));
  for (const std::optional<QRectF>& none : {std::optional<QRectF>(), std::optional(QRectF(5, 5, 0, 10))}) {
    EXPECT_EQ(utils._shareSheetOrigin(none).center(), centre);
  }
  EXPECT_EQ(utils._shareSheetOrigin(QRectF(0, 0, 10, 10)), QRectF(4.5, 4.5, 1, 1));
  e.state._screenWidget = nullptr;
  EXPECT_EQ(utils._shareSheetOrigin(std::nullopt), QRectF(0, 0, 1, 1));
}

TEST(DesignScreenShare, APaperSheetsHdLongSideGrowsWithItsArea) {
  struct Case {
    double w, h;
    int side;
  };
  for (const Case& c : {Case{210, 297, 3508}, Case{297, 420, 4961}, Case{420, 594, 5040},
                        Case{100, 100, 3508}, Case{2000, 2000, 5040}}) {
    EXPECT_EQ(DesignScreenShare::hdLongSide(c.w, c.h), c.side) << c.w << " x " << c.h;
  }
}

TEST(DesignScreenShare, TheDialogsShareMakesAPdfOfTheWholeSheetThatOpensWithoutASheet) {
  ShareEditor e;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(1));
  e.layer()->strokes = {testing::strokeThrough({{100, 300}, {200, 300}, {300, 300}, {310, 300}})};
  e.layer()->strokes[0]->width = 12;
  (*e.state._doc().sheets())[0]->frameSize = QSizeF(420, 594);
  e.state._docWidthMm = 210;
  e.state._docHeightMm = 297;
  DesignScreenShare(e.state)._openShareDialog(std::nullopt);
  auto* pdf = e.screen->window()->findChild<QRadioButton*>(QStringLiteral("condividi_formato_pdf"));
  auto* share = e.screen->window()->findChild<QPushButton*>(QStringLiteral("condividi_invia"));
  ASSERT_TRUE(pdf && share);
  pdf->click();
  ASSERT_TRUE(pdf->isChecked());
  share->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.opened.empty(); }, 30000));
  ASSERT_EQ(e.shared.size(), 1u);
  const SharedFile& file = e.shared[0][0];
  EXPECT_EQ(file.mimeType, QStringLiteral("application/pdf"));
  EXPECT_TRUE(QFileInfo(file.path).fileName().startsWith(QStringLiteral("design_")));
  EXPECT_TRUE(file.path.endsWith(QStringLiteral(".pdf")));
  EXPECT_EQ(e.opened[0], QUrl::fromLocalFile(file.path));
  EXPECT_EQ(e.host.testo(),
            S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + file.path);
  QFile written(file.path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5).startsWith("%PDF"));
  testing::expectQpdfAccepts(file.path);
}

TEST(DesignScreenShare, AFloatingSheetIsSharedAsALayerPngOrSaysTheExportFailed) {
  ShareEditor e;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(1));
  const DesignCanvasSheetPtr sheet = (*e.state._doc().sheets())[0];
  sheet->sceneOrigin = QPointF(40, 40);
  sheet->frameSize = QSizeF(300, 150);
  orv::testing::waitTask(DesignScreenShare(e.state)._shareFloatingSheet(0));
  ASSERT_EQ(e.shared.size(), 1u);
  const SharedFile& file = e.shared[0][0];
  EXPECT_EQ(QFileInfo(file.path).fileName(), QStringLiteral("layer_%1.png").arg(e.stamp()));
  EXPECT_EQ(file.mimeType, QStringLiteral("image/png"));
  EXPECT_EQ(e.subjects[0], QStringLiteral("Velmora Design"));
  QImage picture;
  ASSERT_TRUE(picture.load(file.path, "PNG"));
  EXPECT_EQ(picture.width(), 2 * picture.height()) << "the floating sheet's own shape";

  orv::testing::waitTask(DesignScreenShare(e.state)._shareFloatingSheet(5));
  EXPECT_EQ(e.shared.size(), 1u);
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.export_error")));
}

}  // namespace
}  // namespace orv::ui
