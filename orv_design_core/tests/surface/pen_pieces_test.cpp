#include "orv_design_core/src/surface/pen_pieces.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

QImage transparentImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

PenPiece penPiece(QPointF from, QPointF pull, QPointF to, double width, double alpha = 1, bool over = true) {
  PenPiece p;
  p.from = from;
  p.pull = pull;
  p.to = to;
  p.width = width;
  p.alpha = alpha;
  p.overPieces = over;
  return p;
}

double distanceToSegment(QPointF a, QPointF b, QPointF q) {
  const QPointF d = b - a;
  const double l2 = QPointF::dotProduct(d, d);
  const double u = l2 > 0 ? std::clamp(QPointF::dotProduct(q - a, d) / l2, 0.0, 1.0) : 0.0;
  const QPointF n = a + u * d - q;
  return std::hypot(n.x(), n.y());
}

// The distance from q to the piece's curve, through a fine polyline of it.
double distanceToCurve(const PenPiece& p, QPointF q) {
  if (p.straight()) return distanceToSegment(p.from, p.to, q);
  double best = 1e300;
  QPointF prev = p.from;
  for (int i = 1; i <= 400; ++i) {
    const double t = i / 400.0;
    const QPointF at = (1 - t) * (1 - t) * p.from + 2 * t * (1 - t) * p.pull + t * t * p.to;
    best = std::min(best, distanceToSegment(prev, at, q));
    prev = at;
  }
  return best;
}

// The share of pixel (x, y) within width / 2 of the curve, from 32 x 32 points in it.
double exactShare(const PenPiece& p, const QTransform& m, int x, int y) {
  const QTransform back = m.inverted();
  const double r = p.width / 2;
  int inside = 0;
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i)
      inside += distanceToCurve(p, back.map(QPointF(x + (i + 0.5) / 32, y + (j + 0.5) / 32))) <= r ? 1 : 0;
  return inside / 1024.0;
}

// A pen piece covers each pixel by the share of it the piece's edge leaves inside, taken
// straight across the pixel: round dots and lines, at the sheet's scale, zoomed and turned.
// The whole ink is the piece's area within 1 %, and no pixel strays more than a few levels
// from its exact share (the edge's bend across one pixel, most at a small round end); the
// painter's round shapes, whose flattened outlines lie inside the curve, fell further short.
TEST(PenPieces, EachPixelTakesItsShareOfThePiecesEdge) {
  struct Caso {
    const char* name;
    PenPiece piece;
    QTransform m;
    double area;  // of the piece, in target pixels
  } cases[] = {
      {"a dot", penPiece({20.3, 19.6}, {20.3, 19.6}, {20.3, 19.6}, 8.4), QTransform(), M_PI * 4.2 * 4.2},
      {"a zoomed dot", penPiece({7.1, 8.3}, {7.1, 8.3}, {7.1, 8.3}, 3), QTransform::fromScale(2.7, 2.7),
       M_PI * 4.05 * 4.05},
      {"a line", penPiece({6.2, 9.7}, {19.7, 19.25}, {33.2, 28.8}, 5), QTransform(),
       5 * std::hypot(27.0, 19.1) + M_PI * 2.5 * 2.5},
      {"a turned line", penPiece({6.2, 9.7}, {14.7, 9.7}, {23.2, 9.7}, 4),
       QTransform().translate(20, 2).rotate(37), 4 * 17 + M_PI * 4},
  };
  for (const Caso& c : cases) {
    QImage image = transparentImage(48, 40);
    layPenPieces(image, c.m, {c.piece}, 0xFF000000);
    const QTransform back = c.m.inverted();
    const double scale = std::sqrt(std::fabs(c.m.determinant()));
    double ink = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(image.pixel(x, y));
        ink += a / 255.0;
        // Pixels well away from the piece: nothing laid there.
        if (distanceToCurve(c.piece, back.map(QPointF(x + 0.5, y + 0.5))) * scale >
            c.piece.width / 2 * scale + 2) {
          EXPECT_EQ(a, 0) << c.name;
          continue;
        }
        worst = std::max(worst, std::abs(a - int(std::lround(255 * exactShare(c.piece, c.m, x, y)))));
      }
    EXPECT_NEAR(ink, c.area, 0.01 * c.area) << c.name;
    EXPECT_LE(worst, 10) << c.name;
  }
}

// A curve's ink is its length times its width and its round ends.
TEST(PenPieces, ACurvesInkIsItsLengthTimesItsWidth) {
  const PenPiece curve = penPiece({4, 30}, {24, 2}, {44, 30}, 6);
  double length = 0;
  QPointF prev = curve.from;
  for (int i = 1; i <= 2000; ++i) {
    const double t = i / 2000.0;
    const QPointF at = (1 - t) * (1 - t) * curve.from + 2 * t * (1 - t) * curve.pull + t * t * curve.to;
    length += std::hypot(at.x() - prev.x(), at.y() - prev.y());
    prev = at;
  }
  QImage image = transparentImage(48, 40);
  layPenPieces(image, QTransform(), {curve}, 0xFF000000);
  double ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) / 255.0;
  EXPECT_NEAR(ink, 6 * length + M_PI * 9, 0.01 * (6 * length + M_PI * 9));
}

// Where two pieces overlap, opaque ones build up and lighter ones keep the densest.
TEST(PenPieces, OpaquePiecesBuildUpAndLighterOnesKeepTheDensest) {
  struct Caso {
    const char* name;
    double first, second;
    bool over;
    int alpha;  // where both cover the pixel whole
  } cases[] = {
      {"opaque over opaque", 0.6, 0.6, true, 214},
      {"light, the same twice", 0.6, 0.6, false, 153},
      {"light, the denser second", 0.3, 0.6, false, 153},
      {"light, the denser first", 0.6, 0.3, false, 153},
  };
  for (const Caso& c : cases) {
    QImage image = transparentImage(40, 20);
    layPenPieces(image, QTransform(),
                 {penPiece({5, 10}, {12, 10}, {19, 10}, 6, c.first, c.over),
                  penPiece({13, 10}, {20, 10}, {27, 10}, 6, c.second, c.over)},
                 0xFF0080FF);
    EXPECT_NEAR(qAlpha(image.pixel(16, 10)), c.alpha, 1) << c.name;
    EXPECT_NEAR(qAlpha(image.pixel(8, 10)), std::lround(255 * c.first), 1) << c.name;
    EXPECT_NEAR(qAlpha(image.pixel(24, 10)), std::lround(255 * c.second), 1) << c.name;
  }
}

// The canvas lays pen pieces the same wherever its clip cuts them, over what the layer
// already holds; under a transform that does not keep shapes it strokes them with the
// painter, which still inks about their area.
TEST(PenPieces, TheCanvasLaysThemAlikeWhereverItsClipCutsAndStrokesThemOtherwise) {
  const std::vector<PenPiece> pieces = {penPiece({6, 6}, {20, 30}, {34, 8}, 5, 0.9),
                                        penPiece({34, 8}, {38, 4}, {42, 14}, 5, 0.7, false)};
  QImage under = transparentImage(48, 40);
  under.fill(0x80402010);
  QImage whole = under.copy();
  {
    QPainterCanvas canvas(whole);
    canvas.drawPenPieces(pieces, 0xFF2050A0);
  }
  QImage clipped = under.copy();
  {
    QPainterCanvas canvas(clipped);
    canvas.clipRect(QRectF(10.5, 3, 20, 30));
    canvas.drawPenPieces(pieces, 0xFF2050A0);
  }
  QImage direct = under.copy();
  layPenPieces(direct, QTransform(), pieces, 0xFF2050A0);
  EXPECT_EQ(whole, direct);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool inside = x >= 11 && x < 31 && y >= 3 && y < 33;
      EXPECT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : under.pixel(x, y)) << x << "," << y;
    }

  const auto inkOf = [](const QImage& image) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y));
    return ink;
  };
  QImage stretched = transparentImage(96, 40), drawn = transparentImage(96, 40);
  {
    QPainterCanvas canvas(stretched);
    canvas.scale(2, 1);
    canvas.drawPenPieces({pieces[0]}, 0xFF2050A0);
  }
  layPenPieces(drawn, QTransform(), {penPiece({12, 6}, {40, 30}, {68, 8}, 5, 0.9)}, 0xFF2050A0);
  EXPECT_GT(inkOf(stretched), inkOf(drawn));
  EXPECT_LT(inkOf(stretched), 2.5 * inkOf(drawn));
}

// An eraser's pieces take from each pixel the strength times its share of their shape, the
// edge over a pixel by the distance from the nearest piece, where pieces overlap the larger
// share once; through the canvas, the same pixels inside its clip and none outside; under a
// transform that bends shapes, or on a canvas of records, the canvas answers that it cannot.
TEST(PenPieces, AnErasersPiecesTakeTheStrengthTimesTheShareByTheDistanceOnce) {
  const std::vector<PenPiece> pieces = {penPiece({6, 10.3}, {20, 10.3}, {34, 10.3}, 9),
                                        penPiece({20, 4}, {20, 4}, {20, 4}, 6),
                                        penPiece({30, 12}, {36, 30}, {44, 18}, 5)};
  const auto share = [&](int x, int y) {
    double best = 0;
    for (const PenPiece& p : pieces)
      best = std::max(
          best, std::clamp(p.width / 2 + 0.5 - distanceToCurve(p, QPointF(x + 0.5, y + 0.5)), 0.0, 1.0));
    return best;
  };
  for (const double strength : {1.0, 0.5, 0.2}) {
    QImage image = transparentImage(48, 40);
    image.fill(0xFF406080);
    erasePenPieces(image, QTransform(), pieces, strength);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x) {
        const double keep = 1 - strength * share(x, y);
        EXPECT_NEAR(qAlpha(image.pixel(x, y)), 255 * keep, 1.01) << strength << " at " << x << "," << y;
        EXPECT_NEAR(qBlue(image.pixel(x, y)), 0x80 * keep, 1.01) << strength << " at " << x << "," << y;
      }
  }

  QImage under = transparentImage(48, 40);
  under.fill(0xC0402010);
  QImage whole = under.copy(), clipped = under.copy();
  {
    QPainterCanvas canvas(whole);
    EXPECT_TRUE(canvas.erasePenPieces(pieces, 0.5));
  }
  {
    QPainterCanvas canvas(clipped);
    canvas.clipRect(QRectF(10.5, 3, 20, 30));
    EXPECT_TRUE(canvas.erasePenPieces(pieces, 0.5));
  }
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool inside = x >= 11 && x < 31 && y >= 3 && y < 33;
      EXPECT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : under.pixel(x, y)) << x << "," << y;
    }
  QImage stretched = under.copy();
  {
    QPainterCanvas canvas(stretched);
    canvas.scale(2, 1);
    EXPECT_FALSE(canvas.erasePenPieces(pieces, 0.5));
  }
  EXPECT_EQ(stretched, under);
  RecordingCanvas recording;
  EXPECT_FALSE(recording.erasePenPieces(pieces, 0.5));
}

// A wide eraser or pen dragged a little at a time lays pieces far wider than their steps,
// each over most of the ones before it: every pixel still takes its share from all of them.
// The eraser keeps the largest share by the distance; opaque ink is whole wherever a piece
// covers the pixel whole, and lighter ink builds up, or keeps the densest, by the pieces
// that cover it (checked away from every piece's edge); a piece laid over a gap between
// pieces apart fills it. Straight and turned, zoomed.
TEST(PenPieces, AWideDragOfPiecesOverEachOtherTakesEachPixelsShareFromAllOfThem) {
  std::vector<PenPiece> drag;
  QPointF at(30, 40);
  for (int i = 0; i < 24; ++i) {
    const QPointF to = at + QPointF(4 + (i % 3), 1.5 * std::sin(i * 0.7));
    const QPointF pull = i % 3 == 2 ? (at + to) / 2 + QPointF(0.8, -1.6) : (at + to) / 2;
    drag.push_back(penPiece(at, pull, to, 70 + (i % 5)));
    at = to;
  }
  // Two dots apart on a row, then the line between them: it fills the gap they leave.
  drag.push_back(penPiece({20, 100}, {20, 100}, {20, 100}, 60));
  drag.push_back(penPiece({150, 100}, {150, 100}, {150, 100}, 60));
  drag.push_back(penPiece({20, 100}, {85, 100}, {150, 100}, 60));
  const QTransform transforms[] = {QTransform(), QTransform().translate(40, -20).rotate(23).scale(1.3, 1.3)};
  for (const QTransform& m : transforms) {
    const double scale = std::sqrt(std::fabs(m.determinant()));
    const QTransform back = m.inverted();
    constexpr int kW = 170, kH = 130;
    // Each piece's distance from each pixel's centre, in target pixels.
    std::vector<std::vector<double>> distance(drag.size(), std::vector<double>(kW * kH));
    for (std::size_t i = 0; i < drag.size(); ++i)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          distance[i][y * kW + x] = distanceToCurve(drag[i], back.map(QPointF(x + 0.5, y + 0.5))) * scale;
    for (const double strength : {1.0, 0.5}) {
      QImage image = transparentImage(kW, kH);
      image.fill(0xFF406080);
      erasePenPieces(image, m, drag, strength);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          double share = 0;
          for (std::size_t i = 0; i < drag.size(); ++i)
            share = std::max(share,
                             std::clamp(drag[i].width / 2 * scale + 0.5 - distance[i][y * kW + x], 0.0, 1.0));
          ASSERT_NEAR(qAlpha(image.pixel(x, y)), 255 * (1 - strength * share), 1.01)
              << strength << " at " << x << "," << y;
        }
    }
    struct Ink {
      double alpha;
      bool over;
    };
    for (const Ink ink : {Ink{1, true}, Ink{0.6, true}, Ink{0.6, false}}) {
      std::vector<PenPiece> pieces = drag;
      for (PenPiece& p : pieces) p.alpha = ink.alpha, p.overPieces = ink.over;
      QImage image = transparentImage(kW, kH);
      layPenPieces(image, m, pieces, 0xFF000000);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          int covering = 0;
          bool onAnEdge = false;
          for (std::size_t i = 0; i < drag.size(); ++i) {
            const double inside = drag[i].width / 2 * scale - distance[i][y * kW + x];
            onAnEdge = onAnEdge || std::fabs(inside) < 1;
            covering += inside > 0 ? 1 : 0;
          }
          if (onAnEdge) continue;
          const double expected = covering == 0 ? 0
                                  : ink.over    ? 1 - std::pow(1 - ink.alpha, covering)
                                                : ink.alpha;
          ASSERT_NEAR(qAlpha(image.pixel(x, y)), 255 * expected, 2.01)
              << ink.alpha << (ink.over ? " over" : " under") << " at " << x << "," << y;
        }
    }
  }
}

// A growing eraser's shares kept from pass to pass take from every pixel what measuring all
// of its pieces afresh in the frame's pixels takes: as it grows, while its newest pieces
// bend with each pass, on a layer lying anywhere in the frame and under a box's clip; once
// a piece it kept changes, or the view moves, it starts afresh.
TEST(PenPieces, AGrowingErasersKeptSharesTakeWhatMeasuringAfreshTakes) {
  const QRect frame(0, 0, 200, 150);
  QImage layer = transparentImage(170, 130);
  layer.fill(0xE0704020);
  const QPoint origin(13, 7);
  const auto grown = [](int n, double bend) {
    std::vector<PenPiece> pieces;
    for (int i = 0; i < n; ++i) {
      const QPointF from(20 + 5 * i, 60 + 10 * std::sin(i * 0.4)),
          to(25 + 5 * i, 60 + 10 * std::sin((i + 1) * 0.4));
      // The newest two still bend with the next points.
      const QPointF pull = (from + to) / 2 + (i >= n - 2 ? QPointF(0, bend) : QPointF());
      pieces.push_back(penPiece(from, pull, to, 56));
    }
    return pieces;
  };
  KeptEraserShares kept;
  QTransform view = QTransform().translate(-9, 4).rotate(8).scale(1.2, 1.2);
  for (int n = 1; n <= 26; ++n) {
    std::vector<PenPiece> pieces = grown(n, n % 2 ? 1.5 : -1.0);
    if (n == 20) pieces[3].width = 50;
    if (n == 24) view = view * QTransform::fromTranslate(0, 3);
    // Every other pass the box of the newest piece alone, else all of the layer.
    const QRectF newest =
        penPiecesBounds({pieces.back()}, view * QTransform::fromTranslate(-origin.x(), -origin.y()));
    const QRect clip = n % 2 ? newest.toAlignedRect().adjusted(-6, -6, 6, 6) : QRect();
    QImage taken = layer.copy(), afresh = layer.copy();
    erasePenPieces(taken, origin, view, frame, pieces, 0.8, clip, kept);
    KeptEraserShares none;
    erasePenPieces(afresh, origin, view, frame, pieces, 0.8, clip, none);
    ASSERT_EQ(taken, afresh) << "after " << n << " pieces";
    ASSERT_NE(taken, layer) << "after " << n << " pieces";
  }
  EXPECT_GT(kept.piecesKept(), 0u);
  EXPECT_LT(kept.piecesKept(), 26u);
}

// A soft eraser's pieces take from each pixel the strength times their shape's share
// blurred: within four levels of what the painter's own stroke of the same path, blurred,
// takes; the same pixels wherever the clip cuts, none outside it; under a transform that
// bends shapes the canvas answers that it cannot.
TEST(PenPieces, ASoftErasersPiecesTakeTheirBlurredShareAlikeWhereverTheClipCuts) {
  std::vector<QPointF> path;
  for (int i = 0; i <= 10; ++i) path.emplace_back(30 + 10 * i, 60 + 12 * std::sin(i * 0.5));
  std::vector<PenPiece> pieces;
  for (std::size_t i = 1; i < path.size(); ++i)
    pieces.push_back(penPiece(path[i - 1], (path[i - 1] + path[i]) / 2, path[i], 30));
  QImage under = transparentImage(160, 120);
  under.fill(0xFF406080);
  QImage whole = under.copy(), clipped = under.copy(), stroked = under.copy();
  {
    QPainterCanvas canvas(whole);
    EXPECT_TRUE(canvas.erasePenPiecesSoftly(pieces, 0.8, 4));
  }
  {
    QPainterCanvas canvas(clipped);
    canvas.clipRect(QRectF(60.5, 20, 40, 70));
    EXPECT_TRUE(canvas.erasePenPiecesSoftly(pieces, 0.8, 4));
  }
  {
    QPainterCanvas canvas(stroked);
    QPainterPath line(path.front());
    for (const QPointF& p : path) line.lineTo(p);
    CanvasPaint paint;
    paint.style = CanvasPaintStyle::stroke;
    paint.strokeWidth = 30;
    paint.strokeCap = Qt::RoundCap;
    paint.strokeJoin = Qt::RoundJoin;
    paint.blendMode = CanvasBlendMode::dstOut;
    paint.color = 0xCCFFFFFF;
    paint.maskBlurSigma = 4;
    canvas.drawPath(line, paint);
  }
  int worst = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      worst = std::max(worst, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stroked.pixel(x, y))));
      const bool inside = x >= 61 && x < 101 && y >= 20 && y < 90;
      ASSERT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : under.pixel(x, y)) << x << "," << y;
    }
  EXPECT_LE(worst, 4);
  EXPECT_LT(qAlpha(whole.pixel(80, 60 + int(12 * std::sin(2.5)))), 70)
      << "the middle of the path kept its ink";
  QImage stretched = under.copy();
  {
    QPainterCanvas canvas(stretched);
    canvas.scale(2, 1);
    EXPECT_FALSE(canvas.erasePenPiecesSoftly(pieces, 0.8, 4));
  }
  EXPECT_EQ(stretched, under);
}

// Pieces far off, of no width or with no numbers in them lay nothing and never reach the
// pixels through an overflow.
TEST(PenPieces, PiecesThatCannotBeLaidLayNothing) {
  const double nan = std::nan("");
  const PenPiece cases[] = {
      penPiece({1e12, 5}, {1e12 + 1, 6}, {1e12 + 2, 7}, 4),
      penPiece({nan, 5}, {6, 6}, {7, 7}, 4),
      penPiece({5, 5}, {6, 6}, {7, 7}, 0),
      penPiece({5, 5}, {6, 6}, {7, 7}, nan),
      penPiece({5, 5}, {6, 6}, {7, 7}, 4, 0),
  };
  for (const PenPiece& p : cases) {
    QImage image = transparentImage(16, 16);
    layPenPieces(image, QTransform(), {p}, 0xFF000000);
    EXPECT_EQ(image, transparentImage(16, 16)) << p.from.x() << " " << p.width << " " << p.alpha;
  }
}

}  // namespace
}  // namespace orv
