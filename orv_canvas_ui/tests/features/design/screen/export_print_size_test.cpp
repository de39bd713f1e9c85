// Every export of a sheet read back by the program that opens it (ImageMagick, poppler,
// psd-tools): each file states the resolution at which it prints at the sheet's true size.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_file_a_livelli.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/screen/export_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/read_back_tools.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using Section = WorkspaceMegaSection;

using PrintEditor = testing::ExportEditor;

// Millimetres a side of `pixels` covers at `pixelsPerInch`.
double printedMm(int pixels, double pixelsPerInch) {
  return pixels / pixelsPerInch * 25.4;
}

// The x-ppi and y-ppi of each image `pdfimages -list` finds, page by page.
std::vector<QSizeF> pdfImagePixelsPerInch(const QString& listing) {
  std::vector<QSizeF> out;
  static const QRegularExpression row(QStringLiteral(R"(^\s*\d+\s+\d+\s+image\s+(?:\S+\s+){9}(\d+)\s+(\d+))"),
                                      QRegularExpression::MultilineOption);
  for (auto it = row.globalMatch(listing); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return out;
}

TEST(ExportPrintSize, EveryTileStatesTheResolutionAtWhichItsLongSidePrints297Mm) {
  struct Case {
    double widthMm, heightMm;
    const char* format;
    std::size_t tiles;
  };
  // A4 gives a 2048 px long side and A3 2896 px; each tile's long side is 2048 px.
  for (const Case c : {Case{210, 297, "png", 1}, Case{297, 420, "png", 2}, Case{420, 297, "jpg", 2},
                       Case{297, 210, "jpg", 1}}) {
    SCOPED_TRACE(::testing::Message() << c.widthMm << " x " << c.heightMm << " mm as " << c.format);
    PrintEditor e;
    e.sheetOf(Section::stencil, c.widthMm, c.heightMm);
    orv::testing::waitTask(DesignScreenSettingsStencil(e.state)._exportStencilTilesZip(
        QString::fromLatin1(c.format), Section::stencil, false));
    ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
    ASSERT_EQ(e.shared[0].size(), c.tiles) << e.notice().toStdString();
    for (const SharedFile& file : e.shared[0]) {
      const std::optional<testing::ToolRun> read =
          testing::runReadBackTool(QStringLiteral("identify"), {QStringLiteral("-verbose"), file.path});
      if (!read) GTEST_SKIP() << "ImageMagick's identify is not installed (scripts/setup-deps installs it)";
      ASSERT_EQ(read->exitCode, 0) << read->output.toStdString();
      const std::optional<QSizeF> ppi = testing::identifiedPixelsPerInch(read->output);
      ASSERT_TRUE(ppi) << read->output.toStdString();
      const QImage tile(file.path);
      ASSERT_EQ(std::max(tile.width(), tile.height()), 2048);
      EXPECT_NEAR(ppi->width(), 175.2, 0.6);
      EXPECT_NEAR(ppi->height(), 175.2, 0.6);
      EXPECT_NEAR(printedMm(std::max(tile.width(), tile.height()), ppi->width()), 297, 1)
          << "the long side of an A4 sheet";
      EXPECT_NEAR(printedMm(std::min(tile.width(), tile.height()), ppi->height()), 210, 1);
    }
  }
}

TEST(ExportPrintSize, TheTilePdfHoldsEachTileAtTheResolutionThatFillsItsA4Page) {
  for (const QSizeF paper : {QSizeF(210, 297), QSizeF(297, 420)}) {
    SCOPED_TRACE(::testing::Message() << paper.width() << " x " << paper.height() << " mm");
    PrintEditor e;
    e.sheetOf(Section::stencil, paper.width(), paper.height());
    orv::testing::waitTask(DesignScreenSettingsStencil(e.state)._exportStencilTilesZip(
        QStringLiteral("pdf"), Section::stencil, false));
    ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
    ASSERT_EQ(e.shared[0].size(), 1u);
    const std::optional<testing::ToolRun> info =
        testing::runReadBackTool(QStringLiteral("pdfinfo"), {e.shared[0][0].path});
    const std::optional<testing::ToolRun> images =
        testing::runReadBackTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), e.shared[0][0].path});
    if (!info || !images) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) is not installed";
    ASSERT_EQ(info->exitCode, 0) << info->output.toStdString();
    const std::size_t pages = paper.width() < 250 ? 1 : 2;
    EXPECT_TRUE(info->output.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        << info->output.toStdString();
    EXPECT_TRUE(info->output.contains(QStringLiteral("(A4)"))) << info->output.toStdString();
    const std::vector<QSizeF> ppi = pdfImagePixelsPerInch(images->output);
    ASSERT_EQ(ppi.size(), pages) << images->output.toStdString();
    for (const QSizeF& each : ppi) {
      EXPECT_NEAR(each.width(), 175, 1) << images->output.toStdString();
      EXPECT_NEAR(each.height(), 175, 1);
    }
  }
}

// "Stampa lo stencil" with an image selected prints the image alone on its sheet's paper: on an
// A3 sheet painted at the editor's own canvas size (no frame of its own), at the paper's
// resolution whatever the size of the window.
TEST(ExportPrintSize, TheStencilPrintOfASelectedImagePrintsAtThePapersResolutionWhateverTheCanvasSize) {
  for (const QSizeF canvas : {QSizeF(420, 594), QSizeF(1080, 1527)}) {
    SCOPED_TRACE(::testing::Message() << "canvas " << canvas.width() << " x " << canvas.height());
    PrintEditor e;
    e.sheetOf(Section::editor, 297, 420);
    const int index = e.a._motherZoneSheetIndices().at(Section::editor);
    (*e.state._doc().sheets())[static_cast<std::size_t>(index)]->frameSize.reset();
    e.state._activeCanvasSize = canvas;
    auto image = std::make_shared<ImageElement>();
    QImage pixels(120, 120, QImage::Format_ARGB32);
    pixels.fill(Qt::black);
    image->image = pixels;
    image->position = QPointF(canvas.width() / 4, canvas.height() / 4);
    image->size = QSizeF(canvas.width() / 2, canvas.width() / 2);
    e.a._sheetLayers(index)->items().front()->images.push_back(image);
    orv::testing::waitTask(DesignScreenSettingsStencil(e.state)._exportStencilTilesZip(
        QStringLiteral("pdf"), Section::editor, false, StencilSoloImmagine{image->id, index}));
    ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
    const std::optional<testing::ToolRun> images =
        testing::runReadBackTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), e.shared[0][0].path});
    if (!images) GTEST_SKIP() << "poppler-utils (pdfimages) is not installed";
    const std::vector<QSizeF> ppi = pdfImagePixelsPerInch(images->output);
    ASSERT_EQ(ppi.size(), 2u) << images->output.toStdString();
    for (const QSizeF& each : ppi) {
      EXPECT_NEAR(each.width(), 175, 1) << images->output.toStdString();
      EXPECT_NEAR(each.height(), 175, 1);
    }
  }
}

TEST(ExportPrintSize, TheWholeSheetStatesTheSheetsResolutionInEveryFormat) {
  // An A4 sheet exports 2480 x 3508 px: 300 dpi.
  for (const char* format : {"png", "jpg", "pdf"}) {
    SCOPED_TRACE(format);
    PrintEditor e;
    e.sheetOf(Section::editor, 210, 297);
    orv::testing::waitTask(
        DesignScreenShare(e.state)._downloadHD(QString::fromLatin1(format), Section::editor, false));
    ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
    ASSERT_EQ(e.shared[0].size(), 1u);
    const QString path = e.shared[0][0].path;
    if (QLatin1String(format) == QLatin1String("pdf")) {
      const std::optional<testing::ToolRun> images =
          testing::runReadBackTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
      if (!images) GTEST_SKIP() << "poppler-utils (pdfimages) is not installed";
      const std::vector<QSizeF> ppi = pdfImagePixelsPerInch(images->output);
      ASSERT_EQ(ppi.size(), 1u) << images->output.toStdString();
      EXPECT_NEAR(ppi[0].width(), 300, 1);
      EXPECT_NEAR(ppi[0].height(), 300, 1);
      continue;
    }
    const std::optional<testing::ToolRun> read =
        testing::runReadBackTool(QStringLiteral("identify"), {QStringLiteral("-verbose"), path});
    if (!read) GTEST_SKIP() << "ImageMagick's identify is not installed (scripts/setup-deps installs it)";
    ASSERT_EQ(read->exitCode, 0) << read->output.toStdString();
    const std::optional<QSizeF> ppi = testing::identifiedPixelsPerInch(read->output);
    ASSERT_TRUE(ppi) << read->output.toStdString();
    EXPECT_NEAR(ppi->width(), 300, 0.5);
    EXPECT_NEAR(ppi->height(), 300, 0.5);
    EXPECT_EQ(QImage(path).size(), QSize(2480, 3508));
  }
}

TEST(ExportPrintSize, TheLayeredFileStatesTheSheetsResolutionAndTheLayersNamesAsTheStudioShowsThem) {
  PrintEditor e;
  e.sheetOf(Section::editor, 210, 297, 2);
  orv::testing::waitTask(DesignScreenFileALivelli(e.state)._condividiALivelli(false, Section::editor));
  ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
  ASSERT_EQ(e.shared[0].size(), 1u);
  const std::optional<testing::ToolRun> read = testing::psdToolsReading(e.shared[0][0].path);
  if (!read) GTEST_SKIP() << "psd-tools (Debian python3-psd-tools) is not installed";
  ASSERT_EQ(read->exitCode, 0) << read->output.toStdString();
  const QStringList lines = read->output.trimmed().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3) << read->output.toStdString();
  const QString word = S::current()->t(QStringLiteral("design.layer_word"));
  EXPECT_EQ(lines[0].toStdString(), (word + QStringLiteral(" 1")).toStdString());
  EXPECT_EQ(lines[1].toStdString(), (word + QStringLiteral(" 2")).toStdString());
  const QStringList ppi = lines.back().split(QLatin1Char(' '));
  ASSERT_EQ(ppi.size(), 3) << read->output.toStdString();
  // 2480 px across 210 mm.
  EXPECT_NEAR(ppi[1].toDouble(), 299.96, 0.01);
  EXPECT_NEAR(ppi[2].toDouble(), 299.96, 0.01);
}

}  // namespace
}  // namespace orv::ui
