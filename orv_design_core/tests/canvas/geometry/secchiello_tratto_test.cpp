#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

const std::vector<QPointF> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(Secchiello, WriterSkipsShortContoursAndPlacesTheHeaderOnce) {
  const Ricolora recolour{{10, 20, 30}, {200, 100, 50}};
  const auto points =
      puntiDelSecchiello({{{1, 1}, {2, 2}}, kSquare, {{20, 20}, {30, 20}, {30, 30}}}, recolour);
  ASSERT_EQ(points.size(), 3u + 4u + 1u + 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(points[i].pressure(), -2);
    EXPECT_EQ(points[i].position(), QPointF(0, 0));
  }
  EXPECT_EQ(points[7].pressure(), -1);
  EXPECT_EQ(points[7].position(), QPointF(0, 10));  // repeats the last written position
  const auto contours = contorniDelSecchiello(points);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0], kSquare);
  DrawStroke stroke;
  stroke.brushId = QStringLiteral("stamp.secchiello");
  stroke.points = points;
  EXPECT_EQ(ricoloraDelSecchiello(stroke), recolour);
  stroke.brushId = QStringLiteral("vector.classic");
  EXPECT_FALSE(ricoloraDelSecchiello(stroke));
}

TEST(Secchiello, HeaderOnlyStrokesHaveNoContours) {
  DrawStroke stroke;
  stroke.brushId = QStringLiteral("stamp.secchiello");
  for (double p : pressioniRicolora(Ricolora{})) stroke.points.emplace_back(QPointF(0, 0), p);
  EXPECT_TRUE(contorniDelSecchiello(stroke.points).empty());
  EXPECT_TRUE(pathDelSecchiello(stroke).isEmpty());
}

TEST(Secchiello, NestedContoursFillRingsAndIslands) {
  DrawStroke stroke;
  stroke.brushId = QStringLiteral("stamp.secchiello");
  stroke.points = puntiDelSecchiello({{{0, 0}, {30, 0}, {30, 30}, {0, 30}},
                                      {{5, 5}, {25, 5}, {25, 25}, {5, 25}},
                                      {{12, 12}, {18, 12}, {18, 18}, {12, 18}}},
                                     std::nullopt);
  const QPainterPath path = pathDelSecchiello(stroke);
  EXPECT_TRUE(path.contains(QPointF(2, 2)));
  EXPECT_FALSE(path.contains(QPointF(8, 8)));
  EXPECT_TRUE(path.contains(QPointF(15, 15)));
}

TEST(Ricolora, PressuresRoundTripAndBadHeaders) {
  const Ricolora r{{255, 0, 7}, {1, 2, 3}};
  const auto p = pressioniRicolora(r);
  EXPECT_EQ(p[0], -2.0 - (255 * 256 + 0));
  EXPECT_EQ(ricoloraDaPressioni({p[0], p[1], p[2], 1.0}), r);
  EXPECT_FALSE(ricoloraDaPressioni({p[0], p[1]}));
  EXPECT_FALSE(ricoloraDaPressioni({-70000.0, p[1], p[2]}));
}

TEST(OrdineDelMotore, PlainFillsFirstNewestLowestThenRecolouringThenInk) {
  auto make = [](const char* id, bool recolour) {
    auto s = std::make_shared<DrawStroke>();
    s->brushId = QString::fromLatin1(id);
    if (recolour) {
      s->points = puntiDelSecchiello({kSquare}, Ricolora{});
    } else {
      s->points = puntiDelSecchiello({kSquare}, std::nullopt);
    }
    return s;
  };
  auto pen1 = make("vector.classic", false), fillA = make("stamp.secchiello", false);
  auto pen2 = make("vector.classic", false), fillB = make("stamp.secchiello", false);
  auto recolour = make("stamp.secchiello", true);
  EXPECT_EQ(ordineDelMotore({pen1, fillA, pen2, fillB}),
            (std::vector<DrawStrokePtr>{fillB, fillA, pen1, pen2}));
  EXPECT_EQ(ordineDelMotore({pen1, recolour, fillA, pen2}),
            (std::vector<DrawStrokePtr>{fillA, recolour, pen1, pen2}));
  EXPECT_EQ(ordineDelMotore({pen2, pen1}), (std::vector<DrawStrokePtr>{pen2, pen1}));
}

}  // namespace
}  // namespace orv
