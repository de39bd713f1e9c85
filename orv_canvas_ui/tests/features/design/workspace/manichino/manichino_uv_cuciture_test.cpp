#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_cuciture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orv::ui {

void PrintTo(const PassoTela& passo, std::ostream* os) {
  if (const auto* a = std::get_if<ApriTratto>(&passo)) {
    *os << "Apri(" << a->fattore << ", " << a->isola << ")";
  } else if (const auto* t = std::get_if<TimbraPunto>(&passo)) {
    *os << "Timbra(" << t->punto.uv.x() << ", " << t->punto.uv.y() << " on " << t->punto.isola << ")";
  } else {
    *os << "Chiudi";
  }
}

namespace {

PuntoSullaPelle P(double u, double v, int isola, std::optional<double> densita = std::nullopt) {
  return {QPointF(u, v), 0.5, densita, isola};
}
PassoTela T(double u, double v, int isola, std::optional<double> densita = std::nullopt) {
  return TimbraPunto{P(u, v, isola, densita)};
}
const PassoTela C = ChiudiTratto{};

struct Campione {
  std::optional<PuntoSullaPelle> principale;
  std::vector<PuntoSullaPelle> bordi;
  std::vector<PassoTela> passi;
};

struct Caso {
  const char* nome;
  double soglia;
  double larghezza;
  std::vector<Campione> campioni;
  std::vector<PassoTela> fine;
};

// A stroke whose pen crosses to a second island while its edge keeps to the first; the
// second island's piece is drawn at the ratio of its densities to the first's (1 there).
Caso cambioDopoQuattro(double densitaSeconda, double fattore, const char* nome) {
  const double d = densitaSeconda;
  return {nome,
          0.06,
          0,
          {{P(0.10, 0.5, 1, 1.0), {}, {ApriTratto{1, 1}, T(0.10, 0.5, 1, 1.0)}},
           // The edge points keep the first island's trail under the pen for three samples.
           {P(0.70, 0.5, 2, d), {P(0.11, 0.5, 1)}, {T(0.11, 0.5, 1)}},
           {P(0.71, 0.5, 2, d), {P(0.12, 0.5, 1)}, {T(0.12, 0.5, 1)}},
           {P(0.72, 0.5, 2, d), {P(0.13, 0.5, 1)}, {T(0.13, 0.5, 1)}},
           {P(0.73, 0.5, 2, d),
            {P(0.14, 0.5, 1)},
            {T(0.14, 0.5, 1), C, ApriTratto{fattore, 2}, T(0.70, 0.5, 2, d), T(0.71, 0.5, 2, d),
             T(0.72, 0.5, 2, d), T(0.73, 0.5, 2, d)}}},
          {C}};
}

TEST(CuciturePennello, StepsOfAStroke) {
  const Caso casi[] = {
      {"one island",
       0.06,
       0,
       {{P(0.10, 0.5, 3), {}, {ApriTratto{1, 3}, T(0.10, 0.5, 3)}},
        {P(0.11, 0.5, 3), {}, {T(0.11, 0.5, 3)}},
        {P(0.12, 0.5, 3), {}, {T(0.12, 0.5, 3)}}},
       {C}},
      {"a clipped crossing: end extension, then a trail that waits for three points and starts pulled back",
       0.06,
       0.02,
       {{P(0.10, 0.5, 1), {}, {ApriTratto{1, 1}, T(0.10, 0.5, 1)}},
        {P(0.11, 0.5, 1), {}, {T(0.11, 0.5, 1)}},
        {P(0.12, 0.5, 1), {}, {T(0.12, 0.5, 1)}},
        {P(0.70, 0.5, 2), {}, {T(0.14, 0.5, 1), C}},
        {P(0.71, 0.5, 2), {}, {}},
        {P(0.72, 0.5, 2),
         {},
         {ApriTratto{1, 2}, T(0.68, 0.5, 2), T(0.70, 0.5, 2), T(0.71, 0.5, 2), T(0.72, 0.5, 2)}},
        {P(0.73, 0.5, 2), {}, {T(0.73, 0.5, 2)}}},
       {C}},
      {"without clipping no extension and no wait",
       0.06,
       0,
       {{P(0.10, 0.5, 1), {}, {ApriTratto{1, 1}, T(0.10, 0.5, 1)}},
        {P(0.70, 0.5, 2), {}, {C, ApriTratto{1, 2}, T(0.70, 0.5, 2)}}},
       {C}},
      cambioDopoQuattro(0.93, 1, "the fourth led sample switches; a factor of 0.93 is drawn as 1"),
      cambioDopoQuattro(0.3, 0.5, "a factor of 0.3 is drawn as 0.5"),
      cambioDopoQuattro(0.75, 0.75, "a factor of 0.75 is drawn as it is"),
      {"an edge point within the threshold of the main point is the same skin",
       0.06,
       0,
       {{P(0.10, 0.5, 1), {P(0.14, 0.5, 2)}, {ApriTratto{1, 1}, T(0.10, 0.5, 1)}}},
       {C}},
      {"a trail of one edge mark without the pen is never painted; off the body nothing",
       0.06,
       0,
       {{P(0.10, 0.5, 1), {P(0.30, 0.5, 2)}, {ApriTratto{1, 1}, T(0.10, 0.5, 1)}}, {std::nullopt, {}, {C}}},
       {}},
      {"two candidates at the same distance: the later one",
       0.25,
       0,
       {{P(0.5, 0.5, 1), {}, {ApriTratto{1, 1}, T(0.5, 0.5, 1)}},
        {std::nullopt, {P(0.25, 0.5, 1), P(0.75, 0.5, 1)}, {T(0.75, 0.5, 1)}}},
       {C}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    CuciturePennello c(caso.soglia);
    c.larghezza = caso.larghezza;
    for (std::size_t i = 0; i < caso.campioni.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.campione(caso.campioni[i].principale, caso.campioni[i].bordi), caso.campioni[i].passi);
    }
    EXPECT_EQ(c.fine(), caso.fine);
  }
}

TEST(CuciturePennello, ATrailLeftBehindIsPaintedAtTheEndAsAPieceOfItsOwn) {
  CuciturePennello c;
  c.campione(P(0.10, 0.5, 1), {P(0.30, 0.5, 2)});
  c.campione(P(0.11, 0.5, 1), {P(0.31, 0.5, 2)});
  EXPECT_EQ(c.fine(), (std::vector<PassoTela>{C, ApriTratto{1, 2}, T(0.30, 0.5, 2), T(0.31, 0.5, 2), C}));
}

TEST(CuciturePennello, WidthFactorsAndMedians) {
  EXPECT_EQ(fattoreDiLarghezza(0.93, 1), 1);
  EXPECT_EQ(fattoreDiLarghezza(0.9, 1), 1);
  EXPECT_EQ(fattoreDiLarghezza(0.3, 1), 0.5);
  EXPECT_EQ(fattoreDiLarghezza(2, 1), 1) << "never wider";
  EXPECT_EQ(fattoreDiLarghezza(0.3, 0), 1);
  EXPECT_EQ(mediana({3, 1, 2, 4}), 3) << "the upper middle";
  EXPECT_EQ(mediana({}), 0);
}

}  // namespace
}  // namespace orv::ui
