#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/src/surface/triangle_rasteriser.h"

namespace orv {
namespace {

QImage pieno(int w, int h, uint32_t argb) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb);
  return image;
}

int scarto(uint32_t x, uint32_t y) {
  int worst = 0;
  for (int shift : {24, 16, 8, 0})
    worst = std::max(worst, std::abs(int((x >> shift) & 0xff) - int((y >> shift) & 0xff)));
  return worst;
}

CanvasVertices quadrato(double lato, double texLato) {
  CanvasVertices q;
  q.positions = {{0, 0}, {lato, 0}, {lato, lato}, {0, lato}};
  q.texCoords = {{0, 0}, {texLato, 0}, {texLato, texLato}, {0, texLato}};
  q.indices = {0, 1, 2, 0, 2, 3};
  return q;
}

QImage disegnato(const CanvasVertices& mesh, const QImage& texture, const CanvasPaint& paint, QImage sotto) {
  {
    QPainterCanvas canvas(sotto);
    canvas.drawVertices(mesh, texture, paint);
  }
  return sotto;
}

// Vertex colours multiply the texels; a mesh without texture coordinates is drawn in its
// colours, or in the paint's colour without them; a textured mesh without its texture
// draws nothing.
TEST(VertexMesh, ColoursModulateOrReplaceTheTexture) {
  CanvasVertices q = quadrato(8, 2);
  q.colors.assign(4, 0xFF808080);
  const QImage bianco = pieno(2, 2, 0xFFFFFFFF);
  EXPECT_LE(scarto(disegnato(q, bianco, CanvasPaint(), pieno(8, 8, 0)).pixel(4, 4), 0xFF808080), 1);
  EXPECT_EQ(disegnato(q, QImage(), CanvasPaint(), pieno(8, 8, 0)).pixel(4, 4), 0u);
  q.texCoords.clear();
  q.colors.assign(4, 0xFF00FF00);
  EXPECT_EQ(disegnato(q, QImage(), CanvasPaint(), pieno(8, 8, 0)).pixel(4, 4), 0xFF00FF00u);
  q.colors.clear();
  EXPECT_EQ(disegnato(q, QImage(), CanvasPaint::fill(0xFF0000FF), pieno(8, 8, 0)).pixel(4, 4), 0xFF0000FFu);
  // Colours blend across a triangle.
  q.colors = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
  const QImage sfumato = disegnato(q, QImage(), CanvasPaint(), pieno(8, 8, 0));
  EXPECT_LT(qRed(sfumato.pixel(0, 4)), 40);
  EXPECT_GT(qRed(sfumato.pixel(7, 4)), 215);
}

// Past the texture's edge a clamped axis repeats the edge texel, a decal axis draws
// nothing and a repeating axis starts the texture again.
TEST(VertexMesh, TileModesPerAxis) {
  QImage texture = pieno(2, 1, 0xFFFF0000);
  texture.setPixel(1, 0, 0xFF0000FF);
  struct Caso {
    CanvasTileMode modo;
    uint32_t a3;  // u = 3.5: one texel past the right edge, then the next
    uint32_t a2;
  };
  for (const Caso& c :
       {Caso{CanvasTileMode::clamp, 0xFF0000FF, 0xFF0000FF}, Caso{CanvasTileMode::decal, 0, 0},
        Caso{CanvasTileMode::repeat, 0xFF0000FF, 0xFFFF0000}}) {
    CanvasVertices q = quadrato(4, 4);
    q.tileX = c.modo;
    const QImage out = disegnato(q, texture, CanvasPaint(), pieno(4, 4, 0));
    EXPECT_EQ(out.pixel(0, 1), 0xFFFF0000u) << int(c.modo);
    EXPECT_EQ(out.pixel(3, 1), c.a3) << int(c.modo);
    EXPECT_EQ(out.pixel(2, 1), c.a2) << int(c.modo);
  }
  EXPECT_EQ(sampleTexture(texture, 1e12 + 0.5, 0.5, true, CanvasTileMode::repeat),
            sampleTexture(texture, 0.5, 0.5, true, CanvasTileMode::repeat));
}

// Bilinear sampling between texels mixes all four, even when some of them agree; four equal
// texels give that texel back at any fraction.
TEST(VertexMesh, BilinearSamplingMixesTheFourNearestTexels) {
  QImage texture = pieno(2, 2, 0xFF000000);
  texture.setPixel(0, 1, 0xFF0000FF);
  texture.setPixel(1, 1, 0xFF0000FF);
  EXPECT_EQ(sampleTexture(texture, 1.0, 1.0, true), 0xFF000080u);
  texture.setPixel(1, 1, 0xFF000000);
  EXPECT_EQ(sampleTexture(texture, 1.0, 1.0, true), 0xFF000040u);
  const QImage uniforme = pieno(3, 3, 0xFF336699);
  for (const QPointF at : {QPointF(1.3, 0.7), QPointF(2.1, 2.9), QPointF(0.5, 0.5)})
    EXPECT_EQ(sampleTexture(uniforme, at.x(), at.y(), true), 0xFF336699u) << at.x() << ',' << at.y();
}

// A clearing paint clears under its triangles only, not over the rest of their box.
TEST(VertexMesh, AClearingPaintClearsUnderTheTrianglesOnly) {
  CanvasVertices t;
  t.positions = {{0, 0}, {8, 0}, {0, 8}};
  const QImage out =
      disegnato(t, QImage(), CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear), pieno(8, 8, 0xFFFFFFFF));
  EXPECT_EQ(out.pixel(1, 1), 0u);
  EXPECT_EQ(out.pixel(7, 7), 0xFFFFFFFFu);
}

// A recording keeps the colours and tile modes and replays them to the same pixels.
TEST(VertexMesh, RecordingKeepsColoursAndTiling) {
  CanvasVertices q = quadrato(8, 2);
  q.colors.assign(4, 0xFF808080);
  q.tileY = CanvasTileMode::decal;
  RecordingCanvas recorder;
  recorder.drawVertices(q, pieno(2, 2, 0xFFFFFFFF), CanvasPaint());
  const CanvasPicture picture = recorder.finishRecording();
  ASSERT_EQ(picture.commands().size(), 1u);
  EXPECT_EQ(*picture.commands()[0].vertices, q);
  EXPECT_TRUE(picture.commands()[0].describe().contains(QStringLiteral("coloured")));
  QImage replay = pieno(8, 8, 0);
  {
    QPainterCanvas canvas(replay);
    canvas.drawPicture(picture);
  }
  EXPECT_EQ(replay, disegnato(q, pieno(2, 2, 0xFFFFFFFF), CanvasPaint(), pieno(8, 8, 0)));
}

}  // namespace
}  // namespace orv
