#include "orv_canvas_ui/src/features/portfolio/portfolio_project_preview.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A straight stroke of eleven points at the ink's full strength (no speed opacity).
DrawStrokePtr line(QPointF from, QPointF to, quint32 color = 0xff000000u, double width = 4) {
  auto s = std::make_shared<DrawStroke>();
  s->penSpeedOpacity = false;
  for (int i = 0; i <= 10; ++i) s->points.push_back(StrokePoint(from + (to - from) * (i / 10.0), 1));
  s->color = color;
  s->width = width;
  return s;
}

DesignLayerPtr layerWith(std::vector<DrawStrokePtr> strokes, const char* id = "l1") {
  auto layer = std::make_shared<DesignLayer>();
  layer->id = QString::fromLatin1(id);
  layer->strokes = std::move(strokes);
  return layer;
}

TextElementPtr text() {
  auto t = std::make_shared<TextElement>();
  t->id = QStringLiteral("t1");
  t->text = QStringLiteral("Ciao");
  t->color = 0xff000000u;
  t->fontSize = 40;
  t->position = QPointF(100, 100);
  return t;
}

DesignCanvasSheetPtr sheetWith(std::vector<DesignLayerPtr> layers, QSizeF logical = {1000, 1414}) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->layers =
      std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
  sheet->logicalPaintSize = logical;
  return sheet;
}

QByteArray encoded(const OrvCanvasProjectLoad& project) {
  return OrvCanvasProjectCodec::encodeDocument(project).json;
}

OrvCanvasProjectLoad documentOf(std::vector<DesignCanvasSheetPtr> sheets, double widthMm = 210,
                                double heightMm = 297) {
  OrvCanvasProjectLoad project;
  project.sheets = std::move(sheets);
  project.docWidthMm = widthMm;
  project.docHeightMm = heightMm;
  return project;
}

std::optional<QImage> render(const OrvCanvasProjectLoad& project, int longSide, bool crop) {
  const std::optional<QByteArray> png = orv::testing::waitTask(
      PortfolioProjectPreview::renderPngFromProjectJson(encoded(project), longSide, crop));
  if (!png) return std::nullopt;
  return QImage::fromData(*png, "PNG");
}

// How many pixels are clearly of the colour (its strongest channel over 150, the others under 100).
int pixelsOf(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const auto near = [](int a, int b) { return std::abs(a - b) < 100; };
      count +=
          near(qRed(p), qRed(colour)) && near(qGreen(p), qGreen(colour)) && near(qBlue(p), qBlue(colour));
    }
  return count;
}

// Pixels clearly darker than the white paper.
int inked(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 200;
  return count;
}

TEST(PortfolioProjectPreview, TheWholeSheetTakesItsMillimetresAtTheLongSide) {
  const struct {
    double widthMm, heightMm;
    QSizeF logical;
    QSize expected;
  } cases[] = {
      {210, 297, {1000, 1414}, {362, 512}},
      {297, 210, {1414, 1000}, {512, 362}},
      {150, 150, {1000, 1000}, {512, 512}},
  };
  for (const auto& c : cases) {
    auto sheet = sheetWith({layerWith({line({100, 100}, {300, 300})})}, c.logical);
    sheet->docWidthMm = c.widthMm;
    sheet->docHeightMm = c.heightMm;
    // The sheet's own millimetres win over the document's.
    const std::optional<QImage> image = render(documentOf({sheet}, 100, 400), 512, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), c.expected) << c.widthMm << " x " << c.heightMm;
    EXPECT_EQ(image->pixel(image->width() - 2, image->height() - 2), qRgb(255, 255, 255)) << "on white";
    EXPECT_GT(inked(*image), 20) << "the stroke is drawn";
  }
}

TEST(PortfolioProjectPreview, TheSheetDrawnOnIsPickedWhenTheActiveOneIsEmpty) {
  auto hidden = layerWith({line({100, 100}, {900, 900}, 0xff0000ffu)});
  hidden->visible = false;
  OrvCanvasProjectLoad project =
      documentOf({sheetWith({layerWith({})}), sheetWith({hidden}),
                  sheetWith({layerWith({line({100, 100}, {900, 900}, 0xffff0000u, 12)})})});
  project.activeSheetIndex = 1;
  EXPECT_EQ(PortfolioProjectPreview::_resolveSheetIndex(project), 2);
  const std::optional<QImage> image = render(project, 256, false);
  ASSERT_TRUE(image);
  EXPECT_GT(pixelsOf(*image, qRgb(255, 0, 0)), 20) << "the third sheet's red stroke";
  EXPECT_EQ(pixelsOf(*image, qRgb(0, 0, 255)), 0) << "nothing of a hidden layer";

  EXPECT_FALSE(render(documentOf({sheetWith({hidden})}), 256, false)) << "hidden content only";
  EXPECT_FALSE(render(documentOf({sheetWith({layerWith({})})}), 256, false)) << "nothing drawn";
  EXPECT_FALSE(orv::testing::waitTask(PortfolioProjectPreview::renderPngFromProjectJson("not json", 256)));
}

TEST(PortfolioProjectPreview, TheCropIsTheDrawingWithAMarginWithinTheSheet) {
  // A square sheet of 1000 logical units at a long side of 500: half a pixel per unit, and a
  // margin of 30 units (3 % of 1000) around what the stroke covers.
  const DesignLayerPtr inMiddle = layerWith({line({500, 500}, {600, 500})});
  const QRectF drawn = LayerBoundsCalculator::calculate(*inMiddle).value();
  const std::optional<QImage> middle =
      render(documentOf({sheetWith({inMiddle}, {1000, 1000})}, 100, 100), 500, true);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->size(), QSize(qRound((drawn.width() + 60) * 0.5), qRound((drawn.height() + 60) * 0.5)));
  EXPECT_GT(inked(*middle), 10);

  // At the corner the margin stops at the sheet's edge.
  const DesignLayerPtr atCorner = layerWith({line({0, 0}, {100, 0})});
  const QRectF corner = LayerBoundsCalculator::calculate(*atCorner).value();
  const std::optional<QImage> clipped =
      render(documentOf({sheetWith({atCorner}, {1000, 1000})}, 100, 100), 500, true);
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->size(),
            QSize(qRound((corner.right() + 30) * 0.5), qRound((corner.bottom() + 30) * 0.5)));
}

TEST(PortfolioProjectPreview, TinySizesFallBackToTheMillimetresAtALongSideOf1536) {
  auto sheet = sheetWith({layerWith({line({10, 10}, {20, 20})})}, {4, 4});
  sheet->frameSize = QSizeF(100, 6);
  EXPECT_EQ(PortfolioProjectPreview::_logicalPaintSize(*sheet, 210, 297), QSizeF(1086, 1536));
  sheet->frameSize = QSizeF(300, 400);
  EXPECT_EQ(PortfolioProjectPreview::_logicalPaintSize(*sheet, 210, 297), QSizeF(300, 400));
}

TEST(PortfolioProjectPreview, OnlyStrokesAreBaked) {
  auto texts = layerWith({}, "texts");
  texts->texts = {text()};
  auto both = layerWith({line({10, 10}, {200, 200})}, "both");
  both->texts = {text()};
  const std::optional<PortfolioProjectPreview::RasterCaches> baked =
      PortfolioProjectPreview::_buildRasterCaches({1000, 1000}, {texts, both}, 100);
  ASSERT_TRUE(baked);
  ASSERT_EQ(baked->cache.size(), 1u);
  EXPECT_EQ(baked->cache.begin()->first, "both");
  EXPECT_EQ(baked->cursor.at("both"), (LayerRasterBakeCursor{0, 1, 0}));
  EXPECT_EQ(baked->scale.at("both"), 2.0);
  EXPECT_EQ(baked->cache.at("both").size(), QSize(2000, 2000));
  EXPECT_FALSE(PortfolioProjectPreview::_buildRasterCaches({1000, 1000}, {texts}, 100))
      << "no stroke layer, no caches";
}

// The engine's bake a host installs is asked first, with the sheet's layers, the skin age and
// the export scale, and its bitmaps are what the picture shows; when it
// gives nothing, or none is installed, the CPU bakes the strokes.
TEST(PortfolioProjectPreview, TheInstalledEngineBakeComesFirstAndTheCpuBakesWithoutIt) {
  struct Chiesto {
    QSizeF logical;
    std::size_t layers = 0;
    double anni = 0, scale = 0;
  };
  std::vector<Chiesto> chiesti;
  bool risponde = true;
  PortfolioProjectPreview::usaCotturaDelMotore(
      [&](QSizeF logical, std::vector<DesignLayerPtr> layers, ProjectBrushTable, double anni,
          double scale) -> QCoro::Task<std::optional<PortfolioProjectPreview::RasterCaches>> {
        chiesti.push_back({logical, layers.size(), anni, scale});
        if (!risponde) co_return std::nullopt;
        // The engine's picture of the layer: red where the CPU would draw the black stroke.
        QImage red(500, 500, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::transparent);
        for (int y = 240; y < 260; ++y)
          for (int x = 100; x < 400; ++x) red.setPixel(x, y, 0xFFFF0000u);
        PortfolioProjectPreview::RasterCaches out;
        out.cache.emplace(layers.front()->id, red);
        out.cursor.emplace(layers.front()->id, LayerRasterBakeCursor{0, 1, 0});
        out.scale.emplace(layers.front()->id, scale);
        co_return out;
      });
  OrvCanvasProjectLoad project =
      documentOf({sheetWith({layerWith({line({200, 500}, {800, 500})})}, {1000, 1000})}, 100, 100);
  project.sectionUi = DesignSectionUiRecord{};
  project.sectionUi->anniPelle = 3;
  const std::optional<QImage> engine = render(project, 500, false);
  ASSERT_TRUE(engine);
  ASSERT_EQ(chiesti.size(), 1u);
  EXPECT_EQ(chiesti[0].logical, QSizeF(1000, 1000));
  EXPECT_EQ(chiesti[0].layers, 1u);
  EXPECT_EQ(chiesti[0].anni, 3);
  EXPECT_DOUBLE_EQ(chiesti[0].scale, 0.5);
  EXPECT_GT(pixelsOf(*engine, 0xFFFF0000u), 1000);
  EXPECT_EQ(pixelsOf(*engine, 0xFF000000u), 0);

  risponde = false;
  const std::optional<QImage> cpu = render(project, 500, false);
  ASSERT_TRUE(cpu);
  EXPECT_EQ(chiesti.size(), 2u);
  EXPECT_EQ(pixelsOf(*cpu, 0xFFFF0000u), 0);
  EXPECT_GT(inked(*cpu), 500);

  PortfolioProjectPreview::usaCotturaDelMotore({});
  const std::optional<QImage> senza = render(project, 500, false);
  ASSERT_TRUE(senza);
  EXPECT_EQ(chiesti.size(), 2u);
  EXPECT_EQ(senza->convertToFormat(QImage::Format_ARGB32), cpu->convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace orv::ui
