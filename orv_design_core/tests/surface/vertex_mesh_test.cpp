#include <gtest/gtest.h>

#include <QPainter>
#include <array>
#include <cmath>
#include <random>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/pixel_compositor.h"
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

// A mesh over many rows is drawn by bands of rows on workers: its pixels are the ones each
// row drawn on its own gives, and the ones each triangle drawn alone gives, triangles of every
// size overlapping in the mesh's order, also when a mesh of many triangles is read by workers too.
TEST(VertexMesh, AMeshSharedOutByRowsDrawsWhatEachRowOrTriangleDrawnAloneGives) {
  QImage texture(16, 16, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texture.setPixel(x, y, qPremultiply(qRgba(x * 16, y * 16, 90, 60 + x * 12)));
  // Cells per side: 20 x 30 cells of about 20 px, or 70 x 105 cells of under 6 px (29k triangles).
  for (const int fitta : {1, 3}) {
    const int righe = 20 * fitta + (fitta > 1 ? 10 : 0), colonne = 30 * fitta + (fitta > 1 ? 15 : 0);
    const double dx = 600.0 / colonne, dy = 394.0 / righe;
    CanvasVertices mesh;
    mesh.tileX = CanvasTileMode::repeat;
    // Two grids, the second a third of a cell off the first, then one triangle over them all.
    for (const double shift : {0.0, 7.3 / fitta}) {
      const int base = static_cast<int>(mesh.positions.size());
      for (int i = 0; i <= righe; ++i)
        for (int j = 0; j <= colonne; ++j) {
          mesh.positions.emplace_back(j * dx + shift, i * dy + shift);
          mesh.texCoords.emplace_back(j * 3.1 / fitta, i * 2.3 / fitta);
          mesh.colors.push_back(qRgba(255, 200 + i % 50, 255 - j % 100, 90 + 5 * ((i + j) % 30)));
        }
      for (int i = 0; i < righe; ++i)
        for (int j = 0; j < colonne; ++j) {
          const int a = base + i * (colonne + 1) + j;
          mesh.indices.insert(mesh.indices.end(),
                              {a, a + 1, a + colonne + 2, a, a + colonne + 2, a + colonne + 1});
        }
    }
    const int big = static_cast<int>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {{-5, -5}, {640, 30}, {90, 420}});
    mesh.texCoords.insert(mesh.texCoords.end(), {{0, 0}, {16, 0}, {0, 16}});
    mesh.colors.insert(mesh.colors.end(), {0x80FFFFFF, 0x40FFFFFF, 0xC0FFFFFF});
    mesh.indices.insert(mesh.indices.end(), {big, big + 1, big + 2});
    const QImage sotto = pieno(620, 410, 0xFF203040);
    QImage intera = sotto;
    rasteriseTexturedTriangles(intera, QTransform(), mesh, texture, true, 0.9f);
    QImage perRighe = sotto;
    for (int y = 0; y < perRighe.height(); ++y)
      rasteriseTexturedTriangles(perRighe, QTransform(), mesh, texture, true, 0.9f, QRect(0, y, 620, 1));
    // The mesh's order: each triangle drawn alone, one after another.
    QImage perTriangoli = sotto;
    for (int t = 0; t < mesh.triangleCount(); ++t) {
      CanvasVertices solo;
      solo.tileX = mesh.tileX;
      for (const int v : mesh.triangle(t)) {
        solo.positions.push_back(mesh.positions[std::size_t(v)]);
        solo.texCoords.push_back(mesh.texCoords[std::size_t(v)]);
        solo.colors.push_back(mesh.colors[std::size_t(v)]);
      }
      rasteriseTexturedTriangles(perTriangoli, QTransform(), solo, texture, true, 0.9f);
    }
    ASSERT_NE(intera, sotto) << fitta;
    EXPECT_EQ(intera, perRighe) << fitta;
    EXPECT_EQ(intera, perTriangoli) << fitta;
  }
}

// A pixel is covered exactly when its centre lies inside a triangle, or on an edge that is a
// top or a left one. Corners on a grid of eighths let exact integer sums judge every pixel of
// triangles of every size, slant and winding, and of two triangles sharing an edge.
TEST(VertexMesh, APixelIsCoveredWhenItsCentreLiesInsideByTheTopLeftRule) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> anywhere(-40, 8 * 70), near(-60, 60);
  // Twice the signed area of (a, b, c) in sixty-fourths, positive counter-clockwise on screen.
  const auto cross = [](QPoint a, QPoint b, QPoint c) {
    return std::int64_t(b.x() - a.x()) * (c.y() - a.y()) - std::int64_t(b.y() - a.y()) * (c.x() - a.x());
  };
  const auto topLeft = [](QPoint a, QPoint b) { return (b.y() == a.y() && b.x() < a.x()) || b.y() > a.y(); };
  for (int caso = 0; caso < 400; ++caso) {
    std::array<QPoint, 4> v;  // in eighths of a pixel
    for (QPoint& q : v) q = QPoint(anywhere(rng), anywhere(rng));
    if (caso % 2 == 0)
      for (int k = 1; k < 4; ++k) v[k] = v[0] + QPoint(near(rng), near(rng));
    if (caso % 5 == 0) v[2].setY(v[1].y());  // a level edge
    CanvasVertices mesh;
    for (const QPoint q : v) mesh.positions.emplace_back(q.x() / 8.0, q.y() / 8.0);
    // The second triangle lies across the edge 0-1 from the first.
    mesh.indices = {0, 1, 2, 1, 0, 3};
    QImage out = pieno(64, 64, 0);
    rasteriseTexturedTriangles(out, QTransform(), mesh, QImage(), false, 0.5f);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const QPoint centre(8 * x + 4, 8 * y + 4);
        int covers = 0;
        for (const std::array<int, 3> t : {std::array{0, 1, 2}, std::array{1, 0, 3}}) {
          QPoint a = v[t[0]], b = v[t[1]], c = v[t[2]];
          const std::int64_t area = cross(a, b, c);
          if (area == 0) continue;
          if (area < 0) std::swap(b, c);
          const auto in = [&](QPoint e, QPoint f) {
            const std::int64_t w = cross(e, f, centre);
            return w > 0 || (w == 0 && topLeft(e, f));
          };
          covers += in(b, c) && in(c, a) && in(a, b);
        }
        // Half-opaque black, and that twice over where the second triangle overlaps the first.
        const int expected[3] = {0, 128, 192};
        ASSERT_EQ(qAlpha(out.pixel(x, y)), expected[covers]) << caso << " at " << x << ',' << y;
      }
  }
}

// Drawn whole, a row's pixels go two at a time and neighbours share their texel reads; each
// column drawn alone gives the same pixels, with smooth and plain sampling, every tile mode,
// corner colours or none, and a corner whose texture coordinate is not a number.
TEST(VertexMesh, AMeshDrawnWholeGivesWhatEachColumnDrawnAloneGives) {
  QImage texture(6, 5, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      texture.setPixel(x, y,
                       x < 2 && y < 2 ? 0xFF4080C0u : qPremultiply(qRgba(x * 40, y * 50, 200, 90 + 30 * x)));
  CanvasVertices grid;
  constexpr int kCells = 7;
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j) {
      // Magnified about ten times, reaching a texel and a half past every edge.
      grid.positions.emplace_back(j * 13.7 + 0.3 * i, i * 11.9 + 0.2 * j);
      grid.texCoords.emplace_back(-1.5 + j * 9.0 / kCells, -1.5 + i * 8.0 / kCells);
      grid.colors.push_back(qRgba(255, 120 + 15 * i, 255 - 20 * j, 160 + 10 * j));
    }
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      const int a = i * (kCells + 1) + j;
      grid.indices.insert(grid.indices.end(), {a, a + 1, a + kCells + 2, a, a + kCells + 2, a + kCells + 1});
    }
  grid.texCoords[3] = QPointF(std::nan(""), 1);
  for (const CanvasTileMode mode : {CanvasTileMode::clamp, CanvasTileMode::decal, CanvasTileMode::repeat})
    for (const bool smooth : {true, false})
      for (const bool coloured : {false, true}) {
        CanvasVertices mesh = grid;
        mesh.tileX = mode;
        mesh.tileY = mode == CanvasTileMode::repeat ? CanvasTileMode::clamp : mode;
        if (!coloured) mesh.colors.clear();
        const QImage sotto = pieno(100, 88, 0xFF203040);
        QImage whole = sotto;
        rasteriseTexturedTriangles(whole, QTransform(), mesh, texture, smooth, 1.0f);
        QImage perColumn = sotto;
        for (int x = 0; x < perColumn.width(); ++x)
          rasteriseTexturedTriangles(perColumn, QTransform(), mesh, texture, smooth, 1.0f,
                                     QRect(x, 0, 1, 88));
        ASSERT_NE(whole, sotto);
        EXPECT_EQ(whole, perColumn) << int(mode) << smooth << coloured;
      }
}

// A mesh drawn through a shift, a scale or a turn lays what its corners moved beforehand lay.
TEST(VertexMesh, AMovedMeshDrawsWhatItsMovedCornersDraw) {
  QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture.setPixel(x, y, qPremultiply(qRgba(x * 30, y * 30, 200, 255)));
  CanvasVertices mesh;
  mesh.positions = {{1.25, 2.5}, {30.5, 4}, {12, 27.75}, {33, 30}};
  mesh.texCoords = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  mesh.colors = {0xFFFFFFFF, 0xFF80C0FF, 0xC0FFFFFF, 0xFFFFFFFF};
  mesh.indices = {0, 1, 2, 1, 3, 2};
  QTransform turn;
  turn.rotate(12);
  for (const QTransform& moved :
       {QTransform(), QTransform::fromTranslate(7, -1.5), QTransform::fromTranslate(-0.25, 3),
        QTransform::fromScale(1.5, 0.75), turn}) {
    CanvasVertices premoved = mesh;
    for (QPointF& p : premoved.positions) p = moved.map(p);
    QImage through = pieno(48, 40, 0xFF101820), before = through;
    rasteriseTexturedTriangles(through, moved, mesh, texture, true, 1.0f);
    rasteriseTexturedTriangles(before, QTransform(), premoved, texture, true, 1.0f);
    ASSERT_NE(through, pieno(48, 40, 0xFF101820)) << moved.type();
    EXPECT_EQ(through, before) << moved.type();
  }
}

// Clearing takes out exactly the pixels the triangles cover, and the probe tells whether any
// of those is painted, whatever lies beside them in their box.
TEST(VertexMesh, ClearingAndProbingFollowTheDrawsCoverage) {
  CanvasVertices t;
  t.positions = {{0, 0}, {24.5, 0}, {0, 17.25}};
  QImage coperti = pieno(24, 18, 0);
  rasteriseTexturedTriangles(coperti, QTransform(), t, QImage(), false, 1.0f);
  QImage pulito = pieno(24, 18, 0xFFFFFFFF);
  clearTriangles(pulito, QTransform(), t, QRect(0, 0, 24, 12));
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool via = y < 12 && coperti.pixel(x, y) != 0;
      ASSERT_EQ(pulito.pixel(x, y), via ? 0u : 0xFFFFFFFFu) << x << ',' << y;
    }
  QImage vuoto = pieno(24, 18, 0);
  EXPECT_TRUE(trianglesCoverOnlyClearPixels(vuoto, QTransform(), t));
  vuoto.setPixel(23, 17, 0x80808080);  // in the box, outside the triangle
  EXPECT_TRUE(trianglesCoverOnlyClearPixels(vuoto, QTransform(), t));
  vuoto.setPixel(12, 4, 0x01000000);
  EXPECT_FALSE(trianglesCoverOnlyClearPixels(vuoto, QTransform(), t));
  EXPECT_TRUE(trianglesCoverOnlyClearPixels(vuoto, QTransform(), t, QRect(0, 8, 24, 10)));
}

// However the canvas draws a plain mesh (straight into the layer where it lies on clear
// pixels, through a picture of its own elsewhere), the pixels are the mesh's picture
// composited source-over.
TEST(VertexMesh, AMeshDrawsAsItsPictureCompositedOverWhatLiesUnder) {
  QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      texture.setPixel(x, y, qPremultiply(qRgba(x * 30, 255 - y * 30, 77, 40 + x * y * 3)));
  CanvasVertices t;
  t.positions = {{0, 0}, {64, 0}, {0, 40}};
  t.texCoords = {{0, 0}, {8, 0}, {0, 8}};
  CanvasPaint paint = CanvasPaint::layer(0.8);
  paint.filterQuality = CanvasFilterQuality::high;
  QImage picture = pieno(64, 40, 0);
  rasteriseTexturedTriangles(picture, QTransform(), t, texture, true, 0.8f);
  const auto fondo = [](bool whole) {
    QImage f = pieno(64, 40, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 64; ++x)
        if (whole || x * 40 + y * 64 > 64 * 40 + 64)
          f.setPixel(x, y, qPremultiply(qRgba(x * 4, 200, y * 6, 100 + x)));
    return f;
  };
  for (const bool whole : {false, true}) {
    QImage expected = fondo(whole);
    {
      QPainter p(&expected);
      p.drawImage(0, 0, picture);
    }
    EXPECT_EQ(disegnato(t, texture, paint, fondo(whole)), expected) << whole;
  }
  EXPECT_EQ(disegnato(t, texture, paint, pieno(64, 40, 0)), picture);
  // In a layer of its own, off the target's corner, over paint.
  QImage inLayer = fondo(true);
  {
    QPainterCanvas canvas(inLayer);
    canvas.saveLayer(QRectF(5, 3, 50, 30), CanvasPaint::layer(1.0));
    canvas.drawVertices(t, texture, paint);
    canvas.restore();
  }
  QImage expected = fondo(true);
  {
    QPainter p(&expected);
    p.drawImage(QPoint(5, 3), picture.copy(5, 3, 50, 30));
  }
  EXPECT_EQ(inLayer, expected);
}

// A large layer is read for paint by workers, a band of rows each: one painted pixel in the
// last band under a translucent mesh still sends the draw through its own picture.
TEST(VertexMesh, OnePaintedPixelFarDownALargeLayerIsSeen) {
  // Two translucent squares over each other: laid straight on a painted pixel, one after the
  // other, they round differently from their picture composited on it.
  CanvasVertices t;
  t.positions = {{0, 0}, {700, 0}, {0, 700}, {700, 700}, {0, 0}, {700, 0}, {0, 700}, {700, 700}};
  t.colors = {0x80406080, 0x80406080, 0x80406080, 0x80406080, 0x6690C020, 0x6690C020, 0x6690C020, 0x6690C020};
  t.indices = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
  QImage picture = pieno(700, 700, 0);
  rasteriseTexturedTriangles(picture, QTransform(), t, QImage(), false, 1.0f);
  const uint32_t first = premultipliedArgb(0x80406080), second = premultipliedArgb(0x6690C020);
  const auto composited = [&](uint32_t under) {
    QImage one = pieno(1, 1, under);
    QPainter p(&one);
    p.drawImage(0, 0, pieno(1, 1, picture.pixel(650, 690)));
    p.end();
    return one.pixel(0, 0);
  };
  uint32_t under = 0;
  for (uint32_t k = 1; k < 255 * 16 && !under; ++k) {
    const uint32_t a = 16 + k % 240, c = (k * 7) % (a + 1);
    const uint32_t candidate = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 3);
    const uint32_t straight = compositePixel(CanvasBlendMode::srcOver, second,
                                             compositePixel(CanvasBlendMode::srcOver, first, candidate));
    if (straight != composited(candidate)) under = candidate;
  }
  ASSERT_NE(under, 0u);
  QImage sotto = pieno(700, 700, 0);
  sotto.setPixel(650, 690, under);
  QImage expected = sotto;
  {
    QPainter p(&expected);
    p.drawImage(0, 0, picture);
  }
  EXPECT_EQ(disegnato(t, QImage(), CanvasPaint(), sotto), expected);
}

// Only a draw whose every laid pixel is opaque may go straight over painted pixels: a faded
// paint, a translucent texel or corner colour, or a decal's clear border each let what lies
// under show through.
TEST(VertexMesh, ADrawIsOpaqueOnlyWhenNothingItLaysLetsTheUnderShow) {
  const QImage opaca = pieno(4, 4, 0xFF336699);
  QImage unTexelVelato = opaca;
  unTexelVelato.setPixel(3, 0, qPremultiply(qRgba(10, 20, 30, 254)));
  CanvasVertices colorata = quadrato(8, 4);
  colorata.colors = {0xFFFFFFFF, 0xFF808080, 0xFF000000, 0xFF102030};
  CanvasVertices unAngoloVelato = colorata;
  unAngoloVelato.colors[2] = 0xFE000000;
  CanvasVertices decalX = quadrato(8, 4);
  decalX.tileX = CanvasTileMode::decal;
  CanvasVertices decalY = quadrato(8, 4);
  decalY.tileY = CanvasTileMode::decal;
  CanvasVertices ripetuta = quadrato(8, 12);
  ripetuta.tileX = ripetuta.tileY = CanvasTileMode::repeat;
  CanvasVertices semplice;
  semplice.positions = {{0, 0}, {8, 0}, {0, 8}};
  struct Caso {
    const char* nome;
    CanvasVertices mesh;
    QImage texture;
    float opacity;
    bool opaque;
  };
  const Caso casi[] = {
      {"opaque texels, clamped", quadrato(8, 4), opaca, 1.0f, true},
      {"faded", quadrato(8, 4), opaca, 0.99f, false},
      {"one translucent texel", quadrato(8, 4), unTexelVelato, 1.0f, false},
      {"opaque corner colours", colorata, opaca, 1.0f, true},
      {"one translucent corner", unAngoloVelato, opaca, 1.0f, false},
      {"decal across", decalX, opaca, 1.0f, false},
      {"decal down", decalY, opaca, 1.0f, false},
      {"repeated", ripetuta, opaca, 1.0f, true},
      {"a texture without alpha", quadrato(8, 4), opaca.convertToFormat(QImage::Format_RGB32), 1.0f, true},
      {"plain", semplice, QImage(), 1.0f, true},
      {"plain, translucent corners", unAngoloVelato, QImage(), 1.0f, false},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(drawsOnlyOpaquePixels(c.mesh, c.texture, c.opacity), c.opaque) << c.nome;
}

// An opaque mesh drawn over paint, its later triangles over its earlier ones, lays what its
// picture drawn alone and laid over the paint lays.
TEST(VertexMesh, AnOpaqueMeshOverPaintLaysItsOwnPicture) {
  QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture.setPixel(x, y, qRgb(x * 30, 255 - y * 30, (x * y * 7) & 255));
  CanvasVertices t;
  t.positions = {{2, 1}, {60, 5}, {9, 37}, {50, 38}, {3, 20}, {63, 25}};
  t.texCoords = {{0, 0}, {8, 0}, {0, 8}, {8, 8}, {-3, 4}, {11, 4}};
  t.colors = {0xFFFFFFFF, 0xFF909090, 0xFF405060, 0xFFFFFFFF, 0xFF202020, 0xFFC0A080};
  CanvasPaint paint = CanvasPaint::layer(1.0);
  paint.filterQuality = CanvasFilterQuality::high;
  ASSERT_TRUE(drawsOnlyOpaquePixels(t, texture, 1.0f));
  QImage picture = pieno(64, 40, 0);
  rasteriseTexturedTriangles(picture, QTransform(), t, texture, true, 1.0f);
  QImage fondo = pieno(64, 40, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) fondo.setPixel(x, y, qPremultiply(qRgba(x * 4, 200, y * 6, 100 + x)));
  QImage expected = fondo;
  {
    QPainter p(&expected);
    p.drawImage(0, 0, picture);
  }
  EXPECT_EQ(disegnato(t, texture, paint, fondo), expected);
}

}  // namespace
}  // namespace orv
