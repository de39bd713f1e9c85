// The needle stroke being drawn hands on each point once, as it comes, with the angle the
// stroke's replay from its points gives that point.

#include "orv_canvas_ui/src/features/design/gpu/barra_del_tratto_vivo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

TEST(BarraDelTrattoVivo, HandsOnEachPointOnceWithTheBarItsReplayGivesIt) {
  DrawStroke tratto;
  BarraDelTrattoVivo barra;
  EXPECT_TRUE(barra.nuovi(tratto).empty());
  std::vector<QPointF> punti;
  std::size_t dati = 0;
  for (int i = 0; i <= 80; ++i) {
    // A curve that turns back on itself, a point or two at a time as the pen delivers them.
    const QPointF p(2.0 * i, 30 * std::sin(i / 12.0));
    punti.push_back(p);
    tratto.points.push_back(StrokePoint(p, 0.7));
    if (i % 3 == 1) continue;
    const std::vector<PuntoDellAgo> nuovi = barra.nuovi(tratto);
    ASSERT_FALSE(nuovi.empty()) << i;
    EXPECT_EQ(nuovi.back().punto.position(), p) << i;
    dati += nuovi.size();
    const std::optional<std::vector<double>> rigioco = angoliBarraDelTratto(punti);
    ASSERT_EQ(nuovi.back().barra.has_value(), rigioco.has_value()) << i;
    if (rigioco) {
      EXPECT_DOUBLE_EQ(*nuovi.back().barra, rigioco->back()) << i;
    }
  }
  EXPECT_EQ(dati, punti.size());
  EXPECT_TRUE(barra.nuovi(tratto).empty());
}

TEST(BarraDelTrattoVivo, ANewStrokeStartsAgainFromItsFirstPoint) {
  DrawStroke primo;
  for (int i = 0; i < 20; ++i) primo.points.push_back(StrokePoint(QPointF(3.0 * i, 0), 0.7));
  BarraDelTrattoVivo barra;
  EXPECT_NEAR(*barra.nuovi(primo).back().barra, 0, 1e-9);
  DrawStroke secondo;
  for (int i = 0; i < 20; ++i) secondo.points.push_back(StrokePoint(QPointF(0, 3.0 * i), 0.7));
  const std::vector<PuntoDellAgo> nuovi = barra.nuovi(secondo);
  ASSERT_EQ(nuovi.size(), 20u);
  EXPECT_FALSE(nuovi.front().barra);
  EXPECT_NEAR(*nuovi.back().barra, M_PI / 2, 1e-9);
}

}  // namespace
}  // namespace orv::ui
