#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/export_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/qpdf_check.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using Section = WorkspaceMegaSection;

using TileEditor = testing::ExportEditor;

std::vector<QSizeF> pdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<QSizeF> out;
  static const QRegularExpression box(QStringLiteral(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])"));
  for (auto it = box.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();) {
    const auto m = it.next();
    out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return out;
}

TEST(StencilTileExport, AnA3StencilSheetPrintsAsTwoLandscapeA4PagesAtFullSize) {
  TileEditor e;
  e.sheetOf(Section::stencil, 297, 420);
  orv::testing::waitTask(DesignScreenSettingsStencil(e.state)._exportStencilTilesZip(
      QStringLiteral("PDF"), Section::stencil, false));
  ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
  ASSERT_EQ(e.shared[0].size(), 1u);
  const SharedFile& file = e.shared[0][0];
  EXPECT_EQ(QFileInfo(file.path).fileName(),
            QStringLiteral("stencil_a4_%1.pdf").arg(e.timers.nowMicros() / 1000));
  EXPECT_EQ(file.mimeType, QStringLiteral("application/pdf"));
  EXPECT_EQ(e.subjects[0], QStringLiteral("Velmora Design Stencil A4 \u00D72"));
  const std::vector<QSizeF> pages = pdfPages(file.path);
  ASSERT_EQ(pages.size(), 2u);
  for (const QSizeF& page : pages) {
    EXPECT_NEAR(page.width(), 841.89, 0.5) << "landscape: the tile prints at 100 %";
    EXPECT_NEAR(page.height(), 595.28, 0.5);
  }
  testing::expectQpdfAccepts(file.path);
  EXPECT_EQ(e.notice(), S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + file.path)
      << "without a share sheet the notice names the file";
}

TEST(StencilTileExport, TilesKeepTheSheetsShapeAndAStencilTileIsBlackAndWhite) {
  struct Case {
    const char* name;
    Section section;
    double w, h;
    QSize tile;
    std::size_t count;
    const char* subject;
  };
  const Case cases[] = {
      {"A3 landscape", Section::stencil, 420, 297, QSize(1448, 2048), 2, "Velmora Design Stencil A4 \u00D72"},
      {"A4", Section::editor, 210, 297, QSize(1448, 2048), 1, "Velmora Design A4 \u00D71"},
      {"A2", Section::stencil, 420, 594, QSize(1448, 2048), 4, "Velmora Design Stencil A4 \u00D74"},
      {"another size", Section::editor, 150, 150, QSize(1448, 2048), 1, "Velmora Design A4 \u00D71"},
      {"no sheet of its own", Section::genera, 0, 0, QSize(1448, 2048), 1, "Velmora Design A4 \u00D71"},
  };
  for (const Case& c : cases) {
    TileEditor e;
    e.sheetShows = true;
    if (c.w > 0) e.sheetOf(c.section, c.w, c.h);
    orv::testing::waitTask(
        DesignScreenSettingsStencil(e.state)._exportStencilTilesZip(QStringLiteral("png"), c.section, false));
    ASSERT_EQ(e.shared.size(), 1u) << c.name << ": " << e.notice().toStdString();
    EXPECT_EQ(e.subjects[0], QString::fromUtf8(c.subject)) << c.name;
    const std::vector<QImage> tiles = e.sharedImages(0);
    ASSERT_EQ(tiles.size(), c.count) << c.name;
    for (const QImage& tile : tiles) EXPECT_NEAR(tile.width(), c.tile.width(), 1) << c.name;
    for (const QImage& tile : tiles) EXPECT_NEAR(tile.height(), c.tile.height(), 1) << c.name;
    EXPECT_EQ(e.notice(), S::current()->t(QStringLiteral("design.stencil_export_tiles_multi"),
                                          {{QStringLiteral("count"), QString::number(c.count)}}))
        << c.name << ": the share sheet took them";
    if (c.section == Section::stencil) {
      // Away from the marks and the stroke's soft edge every pixel is pure black or white.
      const QImage tile = tiles.front().convertToFormat(QImage::Format_RGB32);
      int grey = 0;
      for (int y = 200; y < tile.height() - 200; y += 7)
        for (int x = 200; x < tile.width() - 200; x += 7) {
          const int g = qGray(tile.pixel(x, y));
          grey += g != 0 && g != 255;
        }
      EXPECT_EQ(grey, 0) << c.name;
    }
  }
}

TEST(StencilTileExport, OneExportAtATimeAndAnEmptySectionSaysTheExportFailed) {
  TileEditor e;
  e.sheetOf(Section::stencil, 210, 297);
  DesignScreenSettingsStencil tiles(e.state);
  QCoro::Task<void> first = tiles._exportStencilTilesZip(QStringLiteral("jpg"), Section::stencil, false);
  orv::testing::waitTask(tiles._exportStencilTilesZip(QStringLiteral("jpg"), Section::stencil, false));
  orv::testing::waitTask(std::move(first));
  ASSERT_EQ(e.shared.size(), 1u) << "the second request did nothing";
  ASSERT_EQ(e.shared[0].size(), 1u);
  EXPECT_EQ(e.shared[0][0].mimeType, QStringLiteral("image/jpeg"));
  EXPECT_TRUE(e.shared[0][0].path.endsWith(QStringLiteral(".jpg")));

  // Done, the next one runs; a sheet that cannot be drawn shares nothing.
  e.a._motherZoneSheetIndices()[Section::stencil] = 99;
  orv::testing::waitTask(tiles._exportStencilTilesZip(QStringLiteral("png"), Section::stencil, false));
  EXPECT_EQ(e.shared.size(), 1u);
  EXPECT_EQ(e.notice(), S::current()->t(QStringLiteral("design.export_error")));
}

// The dialog's title and the formats it offers.
struct DialogSeen {
  QString title;
  std::vector<QString> formats;
};

DialogSeen openDialog(TileEditor& e, std::optional<Section> section, bool fogliA4) {
  DesignScreenShare(e.state)._openShareDialog(section, fogliA4);
  DialogSeen seen;
  QWidget* window = e.screen->window();
  if (auto* title = window->findChild<QLabel*>(QStringLiteral("condividi_titolo")))
    seen.title = title->text();
  for (auto* option : window->findChildren<QRadioButton*>())
    seen.formats.push_back(option->objectName().remove(QStringLiteral("condividi_formato_")));
  if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("condividi_annulla"))) cancel->click();
  QTest::qWait(1);
  return seen;
}

TEST(ShareDialog, TheA4SheetModeComesFromTheAskOrTheSectionsFlagOnASheetOfSeveralA4s) {
  TileEditor e;
  const std::vector<QString> all = {"png", "jpg", "pdf", "livelli"};
  const std::vector<QString> sheetsOnly = {"png", "jpg", "pdf"};
  const QString share = S::current()->t(QStringLiteral("design.share"));
  const QString four = S::current()->t(QStringLiteral("workspace.export_sheets_many"),
                                       {{QStringLiteral("count"), QStringLiteral("4")}});
  const QString one = S::current()->t(QStringLiteral("workspace.export_sheets_one"));
  const std::shared_ptr<DesignScreenBridge> bridge = e.container.read(designScreenBridgeProvider);

  e.sheetOf(Section::stencil, 420, 594);
  EXPECT_EQ(DesignScreenShare(e.state)._fogliA4DellaSezione(Section::stencil), 4);
  EXPECT_EQ(DesignScreenShare(e.state)._fogliA4DellaSezione(std::nullopt), 4) << "the stencil sheet";
  bridge->setEsportaInA4(Section::stencil, true);
  DialogSeen seen = openDialog(e, Section::stencil, false);
  EXPECT_EQ(seen.title, four);
  EXPECT_EQ(seen.formats, sheetsOnly) << "no layered file on sheets";
  bridge->setEsportaInA4(Section::stencil, false);
  seen = openDialog(e, Section::stencil, false);
  EXPECT_EQ(seen.title, share);
  EXPECT_EQ(seen.formats, all);

  e.sheetOf(Section::editor, 210, 297);
  bridge->setEsportaInA4(Section::editor, true);
  EXPECT_EQ(openDialog(e, Section::editor, false).title, share) << "one A4 sheet stays plain";
  seen = openDialog(e, Section::editor, true);
  EXPECT_EQ(seen.title, one);
  EXPECT_EQ(seen.formats, sheetsOnly);
}

TEST(ShareDialog, TheMirrorSwitchIsTheEditorsAndKeptBetweenDialogs) {
  TileEditor e;
  DesignScreenShare(e.state)._openShareDialog(Section::editor);
  auto* mirror = e.screen->window()->findChild<QCheckBox*>(QStringLiteral("condividi_specchia"));
  ASSERT_TRUE(mirror);
  EXPECT_FALSE(mirror->isChecked());
  mirror->click();
  e.screen->window()->findChild<QPushButton*>(QStringLiteral("condividi_annulla"))->click();
  QTest::qWait(1);
  DesignScreenShare(e.state)._openShareDialog(Section::editor);
  mirror = e.screen->window()->findChild<QCheckBox*>(QStringLiteral("condividi_specchia"));
  ASSERT_TRUE(mirror);
  EXPECT_TRUE(mirror->isChecked());
}

}  // namespace
}  // namespace orv::ui
