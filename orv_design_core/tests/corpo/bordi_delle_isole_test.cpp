#include "orv_design_core/src/corpo/bordi_delle_isole.h"

#include <gtest/gtest.h>

#include <QLineF>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

// A square of two triangles in uv (an island with four border edges), and a lone triangle
// beside it.
MagliaGlbPtr isoleDiProva() {
  return MagliaGlb::crea(std::vector<float>(21), {},
                         {0.1f, 0.1f, 0.4f, 0.1f, 0.4f, 0.4f, 0.1f, 0.4f, 0.6f, 0.6f, 0.9f, 0.6f, 0.6f, 0.9f},
                         {0, 1, 2, 0, 2, 3, 4, 5, 6}, {}, {}, true);
}

TEST(BordiDelleIsole, BorderEdgesAreThoseOfOneTriangle) {
  const MagliaGlbPtr m = isoleDiProva();
  const auto b = BordiDelleIsole::di(*m);
  EXPECT_EQ(b->inizi, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b->fini, (std::vector<std::int32_t>{1, 2, 3, 0, 5, 6, 4}));
  EXPECT_EQ(b->opposti, (std::vector<std::int32_t>{2, 0, 0, 2, 6, 4, 5}));
  EXPECT_EQ(BordiDelleIsole::di(*m), b);
  // Indices past 2^21 keep their own keys.
  EXPECT_NE(chiaveDelloSpigolo(0, 2097152 + 1), chiaveDelloSpigolo(1, 1));
  EXPECT_EQ(chiaveDelloSpigolo(7, 3), chiaveDelloSpigolo(3, 7));
}

TEST(BordiDelleIsole, StripsPastTheDrawnTrianglesEdges) {
  const MagliaGlbPtr m = isoleDiProva();
  const auto b = BordiDelleIsole::di(*m);
  // The square drawn, the lone triangle not.
  const std::vector<std::int32_t> vertici = {0, 1, 2, 0, 2, 3};
  const std::vector<QPointF> coordinate = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}};
  const std::vector<std::uint32_t> colori(6, 0xFFFFFFFF);
  RecordingCanvas c;
  b->dipingiIlMargine(c, coordinate, QImage(4, 4, QImage::Format_ARGB32_Premultiplied), CanvasPaint(),
                      *m->uvs, colori, 100, 100, vertici);
  const CanvasPicture pic = c.finishRecording();
  ASSERT_EQ(pic.commands().size(), 2u);
  const CanvasVertices& strisce = *pic.commands()[0].vertices;
  EXPECT_EQ(strisce.positions.size(), 4u * 6u);
  EXPECT_EQ(strisce.colors.size(), strisce.positions.size());
  // The first edge runs (10, 10) to (40, 10) in texels, with the square below it (+y): the
  // strip reaches 1.5 past both ends, 0.5 in and 1.5 out.
  const auto vicino = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-4; };
  EXPECT_TRUE(vicino(strisce.positions[0], QPointF(8.5, 10.5)));
  EXPECT_TRUE(vicino(strisce.positions[1], QPointF(41.5, 10.5)));
  EXPECT_TRUE(vicino(strisce.positions[2], QPointF(41.5, 8.5)));
  // The design's mapping continues past the edge.
  EXPECT_TRUE(vicino(strisce.texCoords[2], QPointF(10.5, -0.5)));
  // The lone triangle's edges are not drawn and their strips lie far from the square's, so
  // nothing of them is cleared; then the triangles that reach a strip are cleared: the
  // square's, not the lone one far from it.
  EXPECT_TRUE(pic.commands()[1].vertices->colors.empty());
  EXPECT_EQ(pic.commands()[1].paint.blendMode, CanvasBlendMode::clear);
  EXPECT_EQ(pic.commands()[1].vertices->indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

// Clearing only the triangles and the undrawn edges' strips near the drawn strips leaves the
// pixels that clearing every undrawn edge's strip and the whole mesh leaves: a neighbour the
// square's strip runs into is cleared there, wherever it lies among the cells, and the strips
// keep the gaps. The undrawn edges' strips are the ones a wrap of the other triangles draws.
TEST(BordiDelleIsole, TheClearLeavesThePixelsOfClearingTheWholeMesh) {
  // The square of isoleDiProva; a triangle 0.6 texels right of its edge, across three cells; a
  // thin one under it, past the texture's edge; one far away.
  const std::vector<float> uv = {0.1f,  0.1f,  0.4f,  0.1f,  0.4f,  0.4f,  0.1f,  0.4f, 0.406f,
                                 0.12f, 0.62f, 0.14f, 0.41f, 0.38f, 0.12f, 0.41f, 0.4f, 0.41f,
                                 0.2f,  1.3f,  0.8f,  0.8f,  0.95f, 0.8f,  0.8f,  0.95f};
  const MagliaGlbPtr m = MagliaGlb::crea(std::vector<float>(uv.size() / 2 * 3), {}, uv,
                                         {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, true);
  const auto b = BordiDelleIsole::di(*m);
  const std::vector<std::int32_t> vertici = {0, 1, 2, 0, 2, 3};
  // The design's middle on the square, so that its strips reach into the design too.
  const std::vector<QPointF> coordinate = {{1, 1}, {3, 1}, {3, 3}, {1, 1}, {3, 3}, {1, 3}};
  const std::vector<std::uint32_t> colori(6, 0xFFFFFFFF);
  QImage disegno(4, 4, QImage::Format_ARGB32_Premultiplied);
  disegno.fill(0xFF3060A0);
  RecordingCanvas registro;
  b->dipingiIlMargine(registro, coordinate, disegno, CanvasPaint(), uv, colori, 100, 100, vertici);
  const CanvasPicture pic = registro.finishRecording();
  ASSERT_GE(pic.commands().size(), 2u);
  RecordingCanvas degliAltri;
  b->dipingiIlMargine(degliAltri, std::vector<QPointF>(9), disegno, CanvasPaint(), uv,
                      std::vector<std::uint32_t>(9, 0xFFFFFFFF), 100, 100, {4, 5, 6, 7, 8, 9, 10, 11, 12});
  const CanvasPicture altri = degliAltri.finishRecording();
  ASSERT_FALSE(altri.commands().empty());
  QImage atteso(100, 100, QImage::Format_ARGB32_Premultiplied);
  atteso.fill(0);
  {
    QPainterCanvas canvas(atteso);
    canvas.drawVertices(*pic.commands()[0].vertices, pic.commands()[0].image, pic.commands()[0].paint);
    const CanvasPaint pulisci = CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear);
    CanvasVertices nonDisegnate;
    nonDisegnate.positions = altri.commands()[0].vertices->positions;
    canvas.drawVertices(nonDisegnate, QImage(), pulisci);
    CanvasVertices tutta;
    for (std::size_t v = 0; v < uv.size() / 2; ++v)
      tutta.positions.emplace_back(double(uv[2 * v]) * 100, double(uv[2 * v + 1]) * 100);
    tutta.indices.assign(m->indices->begin(), m->indices->end());
    canvas.drawVertices(tutta, QImage(), pulisci);
  }
  QImage fatto(100, 100, QImage::Format_ARGB32_Premultiplied);
  fatto.fill(0);
  {
    QPainterCanvas canvas(fatto);
    b->dipingiIlMargine(canvas, coordinate, disegno, CanvasPaint(), uv, colori, 100, 100, vertici);
  }
  QImage vuota(100, 100, QImage::Format_ARGB32_Premultiplied);
  vuota.fill(0);
  ASSERT_NE(atteso, vuota);
  EXPECT_EQ(fatto, atteso);
}

TEST(BordiDelleIsole, AClosedMeshWithoutSeamsDrawsNothing) {
  // A tetrahedron: every edge has two triangles.
  const MagliaGlbPtr m = MagliaGlb::crea(std::vector<float>(12), {}, {0, 0, 1, 0, 0, 1, 1, 1},
                                         {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0}, {}, {}, true);
  const auto b = BordiDelleIsole::di(*m);
  EXPECT_TRUE(b->chiavi.empty());
  RecordingCanvas c;
  b->dipingiIlMargine(c, std::vector<QPointF>(12), QImage(), CanvasPaint(), *m->uvs,
                      std::vector<std::uint32_t>(12, 0xFFFFFFFF), 8, 8, *m->indices);
  EXPECT_TRUE(c.log().isEmpty());
}

}  // namespace
}  // namespace orv
