#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_3d.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// Six vertices along y = 0 at x = 0, 10, 20, 30 (0..3), 4 off to the side and 5 on no
// visible triangle; two visible triangles, at mean depths 1 and 7 / 3 (farthest first).
ProiezioneMaglia vista() {
  ProiezioneMaglia p;
  p.punti = {0, 0, 10, 0, 20, 0, 30, 0, 0, 50, 40, 0};
  p.profondita = {1, 1, 3, 3, 1, 3};
  p.triangoli = {0, 1, 4, 2, 3, 4};
  p.scala = 1;
  p.lato = 0;
  return p;
}

// Where a strip's corners lie along x (the threads here run along y = 0).
std::pair<double, double> lungoX(const _Striscia& s) {
  double a = s.punti[0].x(), b = a;
  for (const QPointF& p : s.punti) {
    a = std::min(a, p.x());
    b = std::max(b, p.x());
  }
  return {a, b};
}

TEST(StrisceDeiFili, ADashedLineTenWidthsLongDrawsFourWidthsAGapOfTwoAndAHalfAndThreeAndAHalf) {
  const ProiezioneMaglia p = vista();
  _Filo filo = _Filo::dallaPelle(p, LineaSulCorpo{{0, 1, 2}, false, true}, 0xFF112233, 2);
  ASSERT_EQ(filo.punti.size(), 3u);
  // 20 px long with w = 2: dashes 0..8 and 13..20, across the middle point at 10.
  const std::vector<_Striscia> strisce = _strisceDeiFili(p, {filo});
  std::vector<std::pair<double, double>> pezzi;
  for (const _Striscia& s : strisce) pezzi.push_back(lungoX(s));
  const std::vector<std::pair<double, double>> attesi = {{0, 8}, {0, 8}, {13, 20}, {13, 20}};
  ASSERT_EQ(pezzi.size(), attesi.size());
  for (std::size_t i = 0; i < pezzi.size(); ++i) {
    EXPECT_NEAR(pezzi[i].first, attesi[i].first, 1e-9) << i;
    EXPECT_NEAR(pezzi[i].second, attesi[i].second, 1e-9) << i;
  }
  for (const _Striscia& s : strisce) {
    EXPECT_EQ(s.colore, 0xFF112233u);
    const auto [basso, alto] = std::minmax({s.punti[0].y(), s.punti[1].y(), s.punti[2].y()});
    EXPECT_NEAR(alto - basso, 2, 1e-9) << "one width across";
  }
  // A whole line is two triangles per piece between its points.
  filo.tratteggiato = false;
  EXPECT_EQ(_strisceDeiFili(p, {filo}).size(), 4u);
}

TEST(StrisceDeiFili, ALessonLineVanishesWhereTheSkinTurnsAwayAStrokeDoesNot) {
  const ProiezioneMaglia p = vista();
  // Vertex 5 lies on no visible triangle: the piece 3–5 of a lesson line is not drawn.
  const _Filo linea = _Filo::dallaPelle(p, LineaSulCorpo{{2, 3, 5}, false, false}, 0xFF000000, 2);
  EXPECT_EQ(_strisceDeiFili(p, {linea}).size(), 2u);
  _Filo tratto = linea;
  tratto.daTratto = true;
  EXPECT_EQ(_strisceDeiFili(p, {tratto}).size(), 4u);
  EXPECT_TRUE(_strisceDeiFili(p, {}).empty());
}

TEST(StrisceDeiFili, StripsFollowTheTrianglesBehindThemAndAnArrowEndsTheLastPiece) {
  ProiezioneMaglia p = vista();
  p.scala = 10;
  p.lato = 2.5;  // tolerance 0.2
  // The far piece (depths 1 and 1) comes after triangle 0 (depth 1 < 1.2); the near one
  // (depths 3) after triangle 1 too.
  const _Filo vicino = _Filo::dallaPelle(p, LineaSulCorpo{{2, 3}, false, false}, 0xFF0000FF, 2);
  const _Filo lontano = _Filo::dallaPelle(p, LineaSulCorpo{{0, 1}, true, false}, 0xFFFF0000, 2);
  // Threads given near first: the strips come out ordered by the triangle they follow.
  const std::vector<_Striscia> strisce = _strisceDeiFili(p, {vicino, lontano});
  ASSERT_EQ(strisce.size(), 5u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(strisce[i].dopo, 0) << i;
    EXPECT_EQ(strisce[i].colore, 0xFFFF0000u);
  }
  // The arrowhead: tip 2.5 widths past the end, corners a width back and 2.2 widths out.
  const _Striscia& freccia = strisce[2];
  EXPECT_EQ(freccia.vertici, (std::array<int, 3>{1, 1, 1}));
  EXPECT_NEAR(freccia.punti[0].x(), 15, 1e-9);
  EXPECT_NEAR(freccia.punti[1].x(), 8, 1e-9);
  EXPECT_NEAR(std::abs(freccia.punti[1].y()), 4.4, 1e-9);
  EXPECT_EQ(strisce[3].dopo, 1);
  EXPECT_EQ(strisce[4].dopo, 1);
  // Without the tolerance the far piece's key depth 1 finds no triangle below it.
  p.lato = 0;
  EXPECT_EQ(_strisceDeiFili(p, {lontano}).front().dopo, -1);
}

}  // namespace
}  // namespace orv::ui
