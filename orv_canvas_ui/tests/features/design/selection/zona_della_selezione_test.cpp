#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

PezzoZona rett(QPointF a, QPointF b, bool togli = false) {
  return PezzoZona{FormaZona::rettangolo, {a, b}, togli};
}

const PezzoZona kA = rett({0, 0}, {10, 10});
const PezzoZona kB = rett({20, 20}, {30, 30});

// Counts the notifications of one zone.
struct Conta {
  explicit Conta(ZonaDellaSelezione& z) {
    z.addListener([this] { ++n; });
  }
  int n = 0;
};

TEST(ZonaDellaSelezione, EachModeChipTogglesBackToNew) {
  ZonaDellaSelezione z;
  Conta conta(z);
  z.scegliModo(ModoZona::aggiungi);
  EXPECT_EQ(z.modo(), ModoZona::aggiungi);
  z.scegliModo(ModoZona::aggiungi);
  EXPECT_EQ(z.modo(), ModoZona::nuova);
  z.scegliModo(ModoZona::togli);
  z.scegliModo(ModoZona::aggiungi);
  EXPECT_EQ(z.modo(), ModoZona::aggiungi);
  z.scegliModo(ModoZona::nuova);
  EXPECT_EQ(z.modo(), ModoZona::nuova);
  EXPECT_EQ(conta.n, 5);
  z.scegliModo(ModoZona::nuova);
  EXPECT_EQ(conta.n, 5);
}

TEST(ZonaDellaSelezione, PiecesCombineByTheMode) {
  ZonaDellaSelezione z;
  Conta conta(z);

  // Cutting out of nothing changes nothing and tells nobody.
  z.scegliModo(ModoZona::togli);
  z.aggiungiPezzo(kA);
  EXPECT_TRUE(z.zona().pezzi().empty());
  EXPECT_EQ(conta.n, 1);

  // Adding to nothing takes the piece as the whole zone.
  z.scegliModo(ModoZona::aggiungi);
  z.impostaBordo(5);
  z.aggiungiPezzo(kA);
  EXPECT_EQ(z.zona(), ZonaScelta({kA}, false, 5));

  z.inverti();
  z.aggiungiPezzo(kB);
  EXPECT_EQ(z.zona(), ZonaScelta({kA, kB}, true, 5));
  z.scegliModo(ModoZona::togli);
  z.aggiungiPezzo(kB);
  EXPECT_EQ(z.zona(), ZonaScelta({kA, kB, rett({20, 20}, {30, 30}, true)}, true, 5));

  // A new piece replaces an inverted zone with a plain one and keeps the edge.
  z.scegliModo(ModoZona::nuova);
  z.aggiungiPezzo(kB);
  EXPECT_EQ(z.zona(), ZonaScelta({kB}, false, 5));

  const int prima = conta.n;
  z.aggiungiPezzo(rett({0, 0}, {0, 10}));
  z.aggiungiPezzo(PezzoZona{FormaZona::contorno, {{0, 0}, {5, 5}}, false});
  EXPECT_EQ(conta.n, prima);
  EXPECT_EQ(z.zona(), ZonaScelta({kB}, false, 5));
}

TEST(ZonaDellaSelezione, TheEdgeIsClampedAndOnlyAChangeNotifies) {
  struct Caso {
    double dato;
    double atteso;
  };
  const Caso casi[] = {{75, 60},
                       {-3, 0},
                       {12.6, 12.6},
                       {60, 60},
                       {std::numeric_limits<double>::quiet_NaN(), 0},
                       {std::numeric_limits<double>::infinity(), 0}};
  for (const Caso& c : casi) {
    ZonaDellaSelezione z;
    z.impostaBordo(c.dato);
    EXPECT_EQ(z.zona().bordo(), c.atteso) << c.dato;
  }

  ZonaDellaSelezione z;
  Conta conta(z);
  z.impostaBordo(0);
  z.impostaBordo(std::nan(""));
  EXPECT_EQ(conta.n, 0);
  z.impostaBordo(80);
  z.impostaBordo(60);
  EXPECT_EQ(conta.n, 1);
}

TEST(ZonaDellaSelezione, AZoneThatOnlyCutsCannotBeInvertedAndGivesNoValue) {
  ZonaDellaSelezione z;
  z.impostaRestaDentro(true);
  z.riprendi(ZonaScelta({rett({0, 0}, {10, 10}, true)}));
  EXPECT_FALSE(z.haZona());
  EXPECT_FALSE(z.value().has_value());

  Conta conta(z);
  z.inverti();
  EXPECT_EQ(conta.n, 0);
  EXPECT_FALSE(z.zona().inv());

  z.riprendi(ZonaScelta({kA}));
  ASSERT_TRUE(z.value().has_value());
  EXPECT_EQ(*z.value(), ZonaScelta({kA}));
  z.impostaRestaDentro(false);
  EXPECT_FALSE(z.value().has_value());
}

TEST(ZonaDellaSelezione, ClearingKeepsTheEdgeAndAnEmptyZoneStaysQuiet) {
  ZonaDellaSelezione z;
  Conta conta(z);
  z.pulisci();
  EXPECT_EQ(conta.n, 0);

  z.impostaBordo(9);
  z.aggiungiPezzo(kA);
  z.inverti();
  conta.n = 0;
  z.pulisci();
  EXPECT_EQ(conta.n, 1);
  EXPECT_EQ(z.zona(), ZonaScelta(std::vector<PezzoZona>{}, false, 9));

  // An inverted zone with no pieces is cleared too: it covers the whole sheet.
  z.riprendi(ZonaScelta(std::vector<PezzoZona>{}, true, 9));
  conta.n = 0;
  z.pulisci();
  EXPECT_EQ(conta.n, 1);
  EXPECT_FALSE(z.zona().inv());
}

TEST(ZonaDellaSelezione, OnlyChangesNotifyButThePanelFlagAlwaysDoes) {
  ZonaDellaSelezione z;
  Conta conta(z);
  z.impostaRestaDentro(false);
  z.scegliForma(FormaSelezione::rettangolo);
  z.riprendi(ZonaScelta());
  EXPECT_EQ(conta.n, 0);

  z.impostaRestaDentro(true);
  z.scegliForma(FormaSelezione::ovale);
  z.riprendi(ZonaScelta({kA}));
  z.riprendi(ZonaScelta({kA}));
  EXPECT_EQ(conta.n, 3);
  EXPECT_EQ(z.forma(), FormaSelezione::ovale);

  z.apriChiudiPannello();
  z.apriChiudiPannello();
  EXPECT_EQ(conta.n, 5);
  EXPECT_FALSE(z.pannelloAperto());
}

}  // namespace
}  // namespace orv::ui
