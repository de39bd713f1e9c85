#include "orv_canvas_ui/src/features/design/screen/session/design_screen_file_a_livelli.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/file/file_a_livelli.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A shown editor whose A4 sheet is painted at 794 x 1123, with a layer of ink at full
// strength, one at half strength in multiply, and the client's photo as a reference layer.
struct LayeredEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;

  LayeredEditor() {
    host.setChild(screen);
    host.resize(600, 400);
    host.show();
    state._screenWidget = screen;
    state._docWidthMm = 210;
    state._docHeightMm = 297;
    (*state._doc().sheets())[0]->frameSize = QSizeF(794, 1123);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(3));
    for (int i = 0; i < 3; ++i) {
      layer(i)->strokes = {
          testing::strokeThrough({{100, 200.0 + 100 * i}, {400, 200.0 + 100 * i}, {700, 200.0 + 100 * i}})};
      layer(i)->strokes[0]->width = 30;
    }
    layer(1)->opacity = 0.5;
    layer(1)->blendMode = ImageBlendMode::multiply;
    layer(2)->isReferenceLayer = true;
  }
  // The file's alpha at a point of the sheet.
  static int alphaAt(const LivelloFile& layer, int w, QPointF sheetPoint) {
    const double scale = 3508.0 / 1123;
    const int x = static_cast<int>(sheetPoint.x() * scale);
    const int y = static_cast<int>(sheetPoint.y() * scale);
    return static_cast<unsigned char>(layer.rgba[(static_cast<qsizetype>(y) * w + x) * 4 + 3]);
  }
};

TEST(FileALivelli, EveryLayerAtPrintSizeWithItsOwnOpacityAndBlendInItsRecord) {
  LayeredEditor e;
  const std::optional<QByteArray> file =
      orv::testing::waitTask(DesignScreenFileALivelli(e.state)._fileALivelli(false, std::nullopt));
  ASSERT_TRUE(file);
  const std::optional<FileALivelli> read = leggiFileALivelli(*file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->w, 2480);
  EXPECT_EQ(read->h, 3508);
  ASSERT_EQ(read->livelli.size(), 2u) << "the reference layer stays out";
  EXPECT_EQ(read->livelli[0].nome, QStringLiteral("L0"));
  EXPECT_EQ(read->livelli[1].nome, QStringLiteral("L1"));
  EXPECT_NEAR(read->livelli[1].opacita, 0.5, 0.01);
  EXPECT_EQ(read->livelli[1].fusione, ImageBlendMode::multiply);
  // The same pen on both layers: the half-strength layer's ink is as strong as the other's,
  // its opacity is only in its record.
  const int full = LayeredEditor::alphaAt(read->livelli[0], read->w, QPointF(400, 200));
  EXPECT_GT(full, 100);
  EXPECT_NEAR(LayeredEditor::alphaAt(read->livelli[1], read->w, QPointF(400, 300)), full, 12);
  EXPECT_EQ(LayeredEditor::alphaAt(read->livelli[1], read->w, QPointF(400, 200)), 0) << "only its own ink";

  const std::optional<QByteArray> withPhoto =
      orv::testing::waitTask(DesignScreenFileALivelli(e.state)._fileALivelli(true, std::nullopt));
  ASSERT_TRUE(withPhoto);
  EXPECT_EQ(leggiFileALivelli(*withPhoto)->livelli.size(), 3u) << "with the switch on";
}

TEST(FileALivelli, ASheetWithoutAFrameIsWrittenAtTheSizeItsStrokesWereDrawnAt) {
  LayeredEditor e;
  (*e.state._doc().sheets())[0]->frameSize.reset();
  const QSizeF content = DesignScreenFloatingSheets(e.state)._sheetContentPaintSize(0);
  ASSERT_GT(content.height(), 0);
  // A stroke across the sheet's lower right, where a sheet painted at another size would
  // leave it out or put it elsewhere.
  const QPointF corner(content.width() * 0.9, content.height() * 0.9);
  e.layer(0)->strokes = {testing::strokeThrough({corner - QPointF(40, 0), corner, corner + QPointF(20, 0)})};
  e.layer(0)->strokes[0]->width = 12;
  const std::optional<QByteArray> file =
      orv::testing::waitTask(DesignScreenFileALivelli(e.state)._fileALivelli(false, std::nullopt));
  ASSERT_TRUE(file);
  const std::optional<FileALivelli> read = leggiFileALivelli(*file);
  ASSERT_TRUE(read);
  const double scale = read->h / content.height();
  const int x = static_cast<int>(corner.x() * scale), y = static_cast<int>(corner.y() * scale);
  EXPECT_GT(
      static_cast<unsigned char>(read->livelli[0].rgba[(static_cast<qsizetype>(y) * read->w + x) * 4 + 3]),
      100)
      << "painted at " << content.width() << " x " << content.height();
}

TEST(FileALivelli, AFileOpensAsDraftLayersInItsOrderAndAnUnreadableOneSaysSo) {
  LayeredEditor e;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(1));
  const int w = 20;
  const int h = 10;
  std::vector<LivelloFile> layers;
  const ImageBlendMode modes[] = {ImageBlendMode::normal, ImageBlendMode::multiply, ImageBlendMode::screen};
  for (int i = 0; i < 3; ++i) {
    QByteArray rgba(w * h * 4, '\0');
    for (int p = 0; p < w * h; ++p) {
      rgba[p * 4 + i] = char(255);
      rgba[p * 4 + 3] = char(255);
    }
    layers.push_back({QStringLiteral("strato %1").arg(i), rgba, 0.25 * (i + 1), i != 1, modes[i]});
  }
  const std::optional<QByteArray> file = scriviFileALivelli(w, h, layers);
  ASSERT_TRUE(file);
  orv::testing::waitTask(DesignScreenFileALivelli(e.state)._apriFileALivelli(*file));
  std::vector<DesignLayerPtr> opened;
  for (const DesignLayerPtr& layer : e.a._docLayers()->items())
    if (layer->name.startsWith(QStringLiteral("strato"))) opened.push_back(layer);
  ASSERT_EQ(opened.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const DesignLayer& layer = *opened[static_cast<std::size_t>(i)];
    EXPECT_EQ(layer.name, QStringLiteral("strato %1").arg(i));
    EXPECT_EQ(layer.layerKind, DesignLayerKind::draft);
    EXPECT_NEAR(layer.opacity, 0.25 * (i + 1), 0.01) << i;
    EXPECT_EQ(layer.blendMode, modes[i]) << i;
    EXPECT_EQ(layer.visible, i != 1) << i;
    EXPECT_EQ(layer.images.size(), 1u) << i;
  }

  orv::testing::waitTask(DesignScreenFileALivelli(e.state)._apriFileALivelli(QByteArray("8BPS broken")));
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.file_livelli_non_letto")));
}

}  // namespace
}  // namespace orv::ui
