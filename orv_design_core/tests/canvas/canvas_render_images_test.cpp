#include "orv_design_core/src/canvas/canvas_render_images.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

ImageElement elementAt(QRectF rect) {
  ImageElement e;
  e.position = rect.topLeft();
  e.size = rect.size();
  QImage pixels(2, 1, QImage::Format_ARGB32_Premultiplied);
  pixels.setPixel(0, 0, 0xFFFF0000);
  pixels.setPixel(1, 0, 0xFF0000FF);
  e.image = pixels;
  return e;
}

QStringList logOf(const ImageElement& e, DesignCanvasPainterInputs inputs = {}, double factor = 1,
                  ImageBlendMode layerBlend = ImageBlendMode::normal,
                  std::optional<QRectF> sheet = std::nullopt) {
  const DesignCanvasPainter painter(0, 0, {}, 37.8, std::move(inputs));
  painter._setSheetClip(sheet);
  RecordingCanvas canvas;
  CanvasRenderImages(painter)._drawImage(canvas, e, factor, layerBlend);
  return canvas.log();
}

const CanvasOp* drawOf(const ImageElement& e, DesignCanvasPainterInputs inputs, double factor,
                       ImageBlendMode layerBlend, RecordingCanvas& canvas) {
  const DesignCanvasPainter painter(0, 0, {}, 37.8, std::move(inputs));
  CanvasRenderImages(painter)._drawImage(canvas, e, factor, layerBlend);
  for (const CanvasOp& c : canvas.commands()) {
    if (c.kind == CanvasOp::Kind::drawImageRect || c.kind == CanvasOp::Kind::drawVertices) return &c;
  }
  return nullptr;
}

TEST(CanvasImages, UnloadedPixelsAndReferenceImagesDrawNothing) {
  ImageElement e = elementAt(QRectF(0, 0, 10, 10));
  e.image.reset();
  EXPECT_TRUE(logOf(e).isEmpty());
  ImageElement reference = elementAt(QRectF(0, 0, 10, 10));
  reference.role = ImageElementRole::reference;
  DesignCanvasPainterInputs exclude;
  exclude.excludeReferenceContent = true;
  EXPECT_TRUE(logOf(reference, exclude).isEmpty());
  EXPECT_FALSE(logOf(reference).isEmpty());
}

TEST(CanvasImages, OpacityAndBlendModes) {
  ImageElement e = elementAt(QRectF(0, 0, 10, 10));
  e.opacity = 0.5;
  RecordingCanvas a;
  EXPECT_NEAR(drawOf(e, {}, 0.5, ImageBlendMode::normal, a)->paint.alpha(), 0.25, 0.003);
  e.opacity = 1;
  RecordingCanvas b;
  EXPECT_EQ(drawOf(e, {}, 3, ImageBlendMode::normal, b)->paint.alpha(), 1.0);
  RecordingCanvas c;
  EXPECT_EQ(drawOf(e, {}, 1, ImageBlendMode::multiply, c)->paint.blendMode, CanvasBlendMode::multiply);
  e.blendMode = ImageBlendMode::screen;
  RecordingCanvas d;
  EXPECT_EQ(drawOf(e, {}, 1, ImageBlendMode::multiply, d)->paint.blendMode, CanvasBlendMode::screen);
  for (ImageBlendMode light :
       {ImageBlendMode::vividLight, ImageBlendMode::linearLight, ImageBlendMode::pinLight}) {
    e.blendMode = light;
    RecordingCanvas r;
    EXPECT_EQ(drawOf(e, {}, 1, ImageBlendMode::normal, r)->paint.blendMode, CanvasBlendMode::hardLight);
  }
}

TEST(CanvasImages, PlainDrawingTranslatesRotatesFlipsThenScales) {
  ImageElement e = elementAt(QRectF(10, 20, 40, 20));
  e.rotation = 0.5;
  e.flipX = true;
  const QStringList log = logOf(e);
  ASSERT_EQ(log.size(), 6);
  EXPECT_EQ(log[0], QStringLiteral("save"));
  EXPECT_EQ(log[1], QStringLiteral("concat [1 0 0 1 30 30]"));
  EXPECT_TRUE(log[2].startsWith(QStringLiteral("concat [0.877583")));
  EXPECT_EQ(log[3], QStringLiteral("concat [-1 0 0 1 0 0]"));
  EXPECT_TRUE(log[4].startsWith(QStringLiteral("drawImageRect 2x1 (0,0 2x1) -> (-20,-10 40x20)")));
  EXPECT_EQ(log[5], QStringLiteral("restore"));
}

TEST(CanvasImages, SheetClipCutsImagesAcrossTheEdgeOnly) {
  const QRectF sheet(0, 0, 100, 100);
  const ImageElement across = elementAt(QRectF(80, 10, 40, 20));
  EXPECT_EQ(logOf(across, {}, 1, ImageBlendMode::normal, sheet)[1], QStringLiteral("clipRect (0,0 100x100)"));
  const ImageElement beside = elementAt(QRectF(100, 10, 40, 20));
  EXPECT_FALSE(
      logOf(beside, {}, 1, ImageBlendMode::normal, sheet).join(' ').contains(QStringLiteral("clipRect")));
  DesignCanvasPainterInputs selected;
  selected.selectedImageId = across.id;
  EXPECT_FALSE(logOf(across, selected, 1, ImageBlendMode::normal, sheet)
                   .join(' ')
                   .contains(QStringLiteral("clipRect")));
}

TEST(CanvasImages, WarpsGridsAndUnusableQuads) {
  const ImageElement e = elementAt(QRectF(0, 0, 40, 20));
  DesignCanvasPainterInputs quad;
  quad.warpPreviewImageId = e.id;
  quad.warpPreviewQuad = ImageWarpQuad({0, 0}, {3.9, 0}, {3.9, 20}, {0, 20});
  EXPECT_TRUE(logOf(e, quad).join(' ').contains(QStringLiteral("drawImageRect")));
  quad.warpPreviewQuad = ImageWarpQuad({0, 0}, {50, 5}, {45, 30}, {0, 20});
  EXPECT_TRUE(logOf(e, quad).join(' ').contains(QStringLiteral("drawVertices 128 triangles")));
  DesignCanvasPainterInputs both = quad;
  both.warpPreviewGriglia = GrigliaDeformazione::dalRettangolo(e.rect(), 3, 3);
  const QString withGrid = logOf(e, both).join(' ');
  EXPECT_TRUE(withGrid.contains(QStringLiteral("drawVertices")));
  EXPECT_FALSE(withGrid.contains(QStringLiteral("128 triangles")));
}

TEST(CanvasImages, FlippedWarpShowsTheSameMirrorAsThePlainDrawing) {
  ImageElement e = elementAt(QRectF(0, 0, 40, 20));
  e.flipX = true;
  auto render = [&](DesignCanvasPainterInputs inputs) {
    QImage target(40, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    const DesignCanvasPainter painter(0, 0, {}, 37.8, std::move(inputs));
    QPainterCanvas canvas(target);
    CanvasRenderImages(painter)._drawImage(canvas, e, 1);
    canvas.flush();
    return target;
  };
  DesignCanvasPainterInputs warp;
  warp.warpPreviewImageId = e.id;
  warp.warpPreviewQuad = ImageWarpQuad::fromRect(e.rect());
  for (const QImage& img : {render({}), render(warp)}) {
    EXPECT_EQ(img.pixel(2, 10), 0xFF0000FFu);   // blue on the left
    EXPECT_EQ(img.pixel(37, 10), 0xFFFF0000u);  // red on the right
  }
}

TEST(ImageWarpVertices, NineByNineGridOfTriangles) {
  const CanvasVertices mesh =
      buildImageWarpVertices(ImageWarpQuad({0, 0}, {80, 0}, {80, 40}, {0, 40}), QSizeF(16, 8));
  ASSERT_EQ(mesh.positions.size(), 81u);
  EXPECT_EQ(mesh.indices.size(), 384u);
  EXPECT_EQ(mesh.positions[9 * 4 + 4], QPointF(40, 20));
  EXPECT_EQ(mesh.texCoords[80], QPointF(16, 8));
  EXPECT_EQ((std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 6)),
            (std::vector<int>{0, 1, 9, 1, 10, 9}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(CanvasImagesPixelPreview, ThePreviewOfThisImageReplacesItsPixels) {
  ImageElement e = elementAt(QRectF(0, 0, 10, 10));
  e.id = QStringLiteral("photo");
  QImage edited(4, 4, QImage::Format_ARGB32_Premultiplied);
  edited.fill(0xFF00FF00);
  auto preview = std::make_shared<ImagePixelPreview>();
  DesignCanvasPainterInputs inputs;
  inputs.pixelPreview = preview;
  auto drawn = [&](const ImageElement& image) {
    RecordingCanvas canvas;
    const CanvasOp* c = drawOf(image, inputs, 1, ImageBlendMode::normal, canvas);
    return c ? std::optional<QImage>(c->image) : std::nullopt;
  };
  EXPECT_EQ(drawn(e), e.image);  // nothing previewed
  preview->show(QStringLiteral("photo"), edited);
  EXPECT_EQ(drawn(e), edited);
  ImageElement other = e;
  other.id = QStringLiteral("other");
  EXPECT_EQ(drawn(other), e.image);
  preview->showOriginal(true);
  EXPECT_EQ(drawn(e), e.image);
  preview->showOriginal(false);
  // A preview shows even while the element's own pixels are unloaded, scaled into its rectangle.
  e.image.reset();
  EXPECT_EQ(drawn(e), edited);
  const QStringList log = logOf(e, inputs);
  EXPECT_TRUE(log.filter(QStringLiteral("drawImageRect 4x4 (0,0 4x4) -> (-5,-5 10x10)")).size() == 1)
      << log.join('\n').toStdString();
}

TEST(CanvasImagesPixelPreview, AnotherPreviewObjectRepaints) {
  DesignCanvasPainterInputs inputs;
  inputs.pixelPreview = std::make_shared<ImagePixelPreview>();
  const DesignCanvasPainter base(0, 0, {}, 1, inputs);
  EXPECT_FALSE(DesignCanvasPainter(0, 0, {}, 1, inputs).shouldRepaint(base));
  DesignCanvasPainterInputs chrome = inputs;
  chrome.chromeSplit = chrome.chromeOverlayOnly = true;
  DesignCanvasPainterInputs otherChrome = chrome;
  otherChrome.pixelPreview = std::make_shared<ImagePixelPreview>();
  EXPECT_TRUE(
      DesignCanvasPainter(0, 0, {}, 1, otherChrome).shouldRepaint(DesignCanvasPainter(0, 0, {}, 1, chrome)));
}

TEST(CanvasImagesLookup, FindImageSearchesFromTheBottomLayer) {
  auto imageWithId = [](const char* id) {
    auto i = std::make_shared<ImageElement>();
    i->id = QString::fromLatin1(id);
    return i;
  };
  auto low = std::make_shared<DesignLayer>(), high = std::make_shared<DesignLayer>();
  const auto a = imageWithId("a"), twinLow = imageWithId("twin"), twinHigh = imageWithId("twin");
  low->images = {a, twinLow};
  high->images = {twinHigh};
  const DesignCanvasPainter painter(1, 0, {low, nullptr, high}, 1);
  const CanvasRenderImages images(painter);
  EXPECT_EQ(images._findImage(QStringLiteral("a")), a);
  EXPECT_EQ(images._findImage(QStringLiteral("twin")), twinLow);
  EXPECT_EQ(images._findImage(QStringLiteral("missing")), nullptr);
}

TEST(CanvasImagesLookup, OffTheSheetIsAStrictOverlapTest) {
  struct Case {
    QRectF rect;
    QSizeF canvas;
    bool off;
  };
  const QSizeF sheet(100, 50);
  const std::vector<Case> cases = {
      {{10, 10, 20, 20}, sheet, false},     // inside
      {{-20, 10, 20, 20}, sheet, true},     // touches the left edge from outside
      {{100, 10, 20, 20}, sheet, true},     // touches the right edge
      {{10, -20, 20, 20}, sheet, true},     // touches the top edge
      {{10, 50, 20, 20}, sheet, true},      // touches the bottom edge
      {{-19.5, 10, 20, 20}, sheet, false},  // half a unit over the edge
      {{300, 300, 5, 5}, sheet, true},
      {{300, 300, 5, 5}, QSizeF(4, 50), false},  // a canvas 4 wide has no outside
  };
  for (const Case& c : cases) {
    ImageElement e = elementAt(c.rect);
    EXPECT_EQ(CanvasRenderImages::_fuoriDalFoglio(e, c.canvas), c.off) << c.rect.x() << "," << c.rect.y();
  }
}

}  // namespace
}  // namespace orv
