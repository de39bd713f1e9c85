#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <numbers>

#include "orv_canvas_ui/src/features/mannequin/corpo3d_giro.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/src/base/timer_service.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

// n sections along y at heights 0, 1, ..., each a circle of the given girths (one per
// section), base and widest as given.
GeometriaMetro geometriaDi(std::vector<double> giri, std::int64_t base, std::int64_t largo) {
  GeometriaMetro g;
  for (std::size_t i = 0; i < giri.size(); ++i) {
    SezioneMetro s{double(i), giri[i], giri[i] / std::numbers::pi, {}};
    const double r = giri[i] / (2 * std::numbers::pi);
    for (int k = 0; k < 64; ++k) {
      const double a = 2 * std::numbers::pi * k / 64;
      s.anello.insert(s.anello.end(), {float(r * std::cos(a)), float(i), float(r * std::sin(a))});
    }
    g.sezioni.push_back(std::move(s));
  }
  g.base = base;
  g.largo = largo;
  return g;
}

// The string table with the texts the tape shows, in a language.
class Testi {
 public:
  explicit Testi(const char* lingua) : prima_(S::current()) {
    S::makeCurrent(std::make_shared<S>(QString::fromUtf8(lingua),
                                       Json{{"design",
                                             {{"metro_calcolo", "calc"},
                                              {"metro_niente", "niente"},
                                              {"metro_aiuto", "aiuto"},
                                              {"metro_tornano", "tornano"},
                                              {"metro_non_tornano", "scarto {n}"},
                                              {"metro_giro_base", "Base"},
                                              {"metro_giro_largo", "Largo"},
                                              {"metro_lunghezza", "Lung"},
                                              {"metro_larghezza", "larga {n}"}}}},
                                       std::vector<Json>{}));
  }
  ~Testi() { S::makeCurrent(prima_); }

 private:
  std::shared_ptr<const S> prima_;
};

class Metro3dTest : public ::testing::Test {
 protected:
  ManualTimerService timers;
  MagliaInterna modello{timers};
  ~Metro3dTest() override { modello.dispose(); }
};

TEST_F(Metro3dTest, TheCardSaysWhatTheReadingsGive) {
  Testi testi("it");
  Metro3dStato stato;
  Metro3dCampi campi(stato);
  const auto avviso = [&] { return campi.findChild<QLabel*>("metro3d-avviso"); };
  EXPECT_EQ(avviso()->text(), "calc");
  EXPECT_FALSE(stato.pronto());
  stato.avviaMetro(modello);  // no mesh: ready with nothing to measure
  EXPECT_TRUE(stato.pronto());
  EXPECT_EQ(avviso()->text(), "niente");
  EXPECT_FALSE(campi.findChild<QLineEdit*>("metro3d-giro-base")->isVisibleTo(&campi));

  Metro3dStato misurato;
  Metro3dCampi carta(misurato);
  misurato.usaGeometria(geometriaDi({20, 25, 30}, 0, 2));
  EXPECT_EQ(misurato.sezioneManiglia(), 2);
  const auto campo = [&](const char* k) { return carta.findChild<QLineEdit*>(k); };
  const auto rigaCarta = [&] { return carta.findChild<QLabel*>("metro3d-riga"); };
  EXPECT_TRUE(campo("metro3d-giro-base")->isVisibleTo(&carta));
  EXPECT_EQ(rigaCarta()->text(), "aiuto");
  campo("metro3d-giro-base")->setText("30");
  EXPECT_TRUE(rigaCarta()->isHidden());  // one reading: no line
  EXPECT_DOUBLE_EQ(misurato.cmPerUnita(), 1.5);
  campo("metro3d-giro-largo")->setText("45");
  EXPECT_FALSE(rigaCarta()->isHidden());
  EXPECT_EQ(rigaCarta()->text(), "tornano");
  EXPECT_DOUBLE_EQ(misurato.scala().scarto, 0);
  campo("metro3d-giro-largo")->setText("48");
  EXPECT_DOUBLE_EQ(misurato.cmPerUnita(), 1.55);
  EXPECT_EQ(rigaCarta()->text(), "scarto 1,5");
  EXPECT_EQ(rigaCarta()->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
  {
    Testi inglese("en");
    misurato.notifyListeners();
    EXPECT_EQ(rigaCarta()->text(), "scarto 1.5");
  }
  // Only digits, points and commas get through.
  campo("metro3d-lunghezza")->clear();
  QTest::keyClicks(campo("metro3d-lunghezza"), "1a2,5");
  EXPECT_EQ(misurato.testo(CampoMetro::lunghezza), "12,5");
  misurato.dispose();
}

TEST_F(Metro3dTest, ReadingsAndTheHandleSection) {
  const struct {
    const char* testo;
    std::optional<double> cm;
  } casi[] = {{"12,5", 12.5},        {" 7 ", 7},         {"0", std::nullopt},   {"-5", std::nullopt},
              {"abc", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}};
  for (const auto& c : casi) EXPECT_EQ(Metro3dStato::leggiCm(c.testo), c.cm) << c.testo;
  Metro3dStato stato;
  stato.spostaLargo(3);  // no geometry: nothing
  EXPECT_EQ(stato.sezioneManiglia(), 0);
  stato.usaGeometria(geometriaDi({20, 22, 24, 26, 30}, 0, 4));
  stato.spostaLargo(2);
  EXPECT_EQ(stato.sezioneManiglia(), 2);
  stato.spostaLargo(0);  // the base: stays
  EXPECT_EQ(stato.sezioneManiglia(), 2);
  stato.spostaLargo(100);
  EXPECT_EQ(stato.sezioneManiglia(), 4);
  // No readings, no previous scale: zero; with a previous scale, that one.
  EXPECT_EQ(stato.cmPerUnita(), 0);
  Metro3dStato diPrima(2.5);
  diPrima.usaGeometria(geometriaDi({20, 30}, 0, 1));
  EXPECT_EQ(diPrima.cmPerUnita(), 2.5);
  // A geometry after dispose changes nothing.
  Metro3dStato chiuso;
  chiuso.dispose();
  chiuso.usaGeometria(geometriaDi({20, 30}, 0, 1));
  EXPECT_FALSE(chiuso.pronto());
  EXPECT_FALSE(chiuso.geometria());
  stato.dispose();
  diPrima.dispose();
}

TEST_F(Metro3dTest, TheDrawingLabelsTheRingsAndStepsAlongTheLimb) {
  Testi testi("it");
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/m.glb")));
  const GeometriaMetro g = geometriaDi({2, 2, 2, 2, 2}, 0, 4);
  Metro3dStato stato;
  stato.usaGeometria(g);
  const CameraMaglia fronte{0, 0, 1};
  DisegnoMetro d = DisegnoMetro::di(*modello.maglia(), {400, 400}, fronte, g, stato);
  ASSERT_EQ(d.anelloBase.size(), 64u);
  ASSERT_EQ(d.etichette.size(), 3u);
  EXPECT_EQ(d.etichette[0].testo, QStringLiteral("Base \u00B7 \u2014 cm"));
  EXPECT_FALSE(d.etichette[0].seconda);
  EXPECT_EQ(d.etichette[2].testo, QStringLiteral("Lung \u00B7 \u2014 cm"));
  EXPECT_FALSE(d.etichette[2].aDestra);
  // The front point faces the viewer (largest z at yaw 0): ring index 16 of 64.
  EXPECT_DOUBLE_EQ(d.fronteBase.x(), d.anelloBase[16].x());
  // Sections 1 apart upwards: the view's y falls; a drag of 2.5 steps moves 2, 0.9 waits.
  EXPECT_LT(d.passi.direzione.y(), -0.99);
  const double passo = d.passi.pxPerPasso;
  ASSERT_GT(passo, 1);
  ManigliaLungoAsse maniglia(
      "m", [&](QPointF o) { return d.passiPer(o); },
      [&](std::int64_t k) { stato.spostaLargo(stato.sezioneManiglia() + k); }, nullptr);
  stato.spostaLargo(2);
  maniglia.inizia();
  maniglia.trascina({0, 2.5 * passo});    // down: towards the base
  EXPECT_EQ(stato.sezioneManiglia(), 2);  // 2 - 2 would be the base: stays
  stato.spostaLargo(4);
  maniglia.trascina({0, 2.5 * passo});
  EXPECT_EQ(stato.sezioneManiglia(), 2);
  maniglia.trascina({0, 0.9 * passo});
  EXPECT_EQ(stato.sezioneManiglia(), 2);
  maniglia.trascina({0, 0.2 * passo});  // 1.1 steps in all
  EXPECT_EQ(stato.sezioneManiglia(), 1);
  // With a previous scale the labels convert.
  Metro3dStato scala(3);
  scala.usaGeometria(g);
  d = DisegnoMetro::di(*modello.maglia(), {400, 400}, fronte, g, scala);
  EXPECT_EQ(d.etichette[0].testo, QStringLiteral("Base \u00B7 6,0 cm"));
  EXPECT_EQ(d.etichette[0].seconda, QStringLiteral("larga 1,9"));
  EXPECT_EQ(d.etichette[2].testo, QStringLiteral("Lung \u00B7 12,0 cm"));
  // A handle on the base section makes no steps.
  GeometriaMetro piatta = g;
  piatta.largo = 0;
  Metro3dStato suBase;
  suBase.usaGeometria(piatta);
  EXPECT_EQ(DisegnoMetro::di(*modello.maglia(), {400, 400}, fronte, piatta, suBase).passiPer({0, -1000}), 0);
  stato.dispose();
  scala.dispose();
  suBase.dispose();
}

TEST_F(Metro3dTest, TheOverlayShowsNothingWithoutAMeshAndItsHandleOverTheView) {
  QWidget pila;
  pila.resize(400, 400);
  Metro3dStato stato;
  auto* sopra = new Metro3dSopra(modello, stato, &pila);
  sopra->resize(400, 400);
  stato.usaGeometria(geometriaDi({2, 2, 2}, 0, 2));
  EXPECT_FALSE(sopra->disegno());  // no mesh
  EXPECT_TRUE(sopra->maniglia()->isHidden());
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/m.glb")));
  ASSERT_TRUE(sopra->disegno());
  EXPECT_FALSE(sopra->maniglia()->isHidden());
  EXPECT_EQ(sopra->maniglia()->parentWidget(), &pila);
  EXPECT_EQ(QRectF(sopra->maniglia()->geometry()).center().toPoint(), sopra->disegno()->maniglia.toPoint());
  EXPECT_TRUE(sopra->testAttribute(Qt::WA_TransparentForMouseEvents));
  delete sopra;
  stato.dispose();
}

TEST_F(Metro3dTest, TheZoneKeepsItsEndsApart) {
  Corpo3dZonaStato zona;
  zona.spostaDa(3);
  EXPECT_EQ(zona.da(), 0);
  std::vector<double> giri(48, 2);
  zona.usaGeometria(geometriaDi(giri, 0, 47));
  EXPECT_EQ(zona.da(), 0);
  EXPECT_EQ(zona.a(), 47);
  zona.spostaA(30);
  zona.spostaDa(50);
  EXPECT_EQ(zona.da(), 29);
  zona.spostaDa(5);
  zona.spostaA(2);
  EXPECT_EQ(zona.a(), 6);
  zona.spostaDa(-4);
  EXPECT_EQ(zona.da(), 0);
  // One section: nothing moves; after dispose a geometry changes nothing.
  Corpo3dZonaStato una;
  una.usaGeometria(geometriaDi({2}, 0, 0));
  una.spostaA(3);
  EXPECT_EQ(una.a(), 0);
  Corpo3dZonaStato vuota;
  vuota.avviaZona(modello);  // no mesh
  EXPECT_TRUE(vuota.pronto());
  EXPECT_EQ(vuota.sezioni(), 0);
  zona.dispose();
  zona.usaGeometria(geometriaDi({2, 2}, 0, 1));
  EXPECT_EQ(zona.a(), 6);
  una.dispose();
  vuota.dispose();
}

TEST_F(Metro3dTest, TheZoneOverlayRingsAndHandles) {
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/m.glb")));
  QWidget pila;
  pila.resize(400, 400);
  Corpo3dZonaStato zona;
  auto* sopra = new Corpo3dZonaSopra(modello, zona, &pila);
  sopra->resize(400, 400);
  EXPECT_TRUE(sopra->manigliaDa()->isHidden());
  zona.usaGeometria(geometriaDi({2}, 0, 0));  // one section: nothing
  EXPECT_TRUE(sopra->manigliaDa()->isHidden());
  EXPECT_TRUE(sopra->anelloDa().empty());
  zona.usaGeometria(geometriaDi({2, 2, 2, 2, 2}, 0, 4));
  ASSERT_FALSE(sopra->manigliaDa()->isHidden());
  EXPECT_EQ(sopra->anelloDa().size(), 64u);
  EXPECT_EQ(QRectF(sopra->manigliaA()->geometry()).center().toPoint(),
            piuADestra(sopra->anelloA()).toPoint());
  // Dragging the far end down by 2 section steps moves it 2 towards the first.
  const double passo = std::abs(sopra->anelloA()[0].y() - sopra->anelloDa()[0].y()) / 4;
  sopra->manigliaA()->inizia();
  sopra->manigliaA()->trascina({0, 2 * passo + 0.01});
  EXPECT_EQ(zona.a(), 2);
  // Seen end-on (looking down the limb): the handles do not move.
  modello.impostaCamera({0, -1.4, 1});
  const std::int64_t da = zona.da();
  sopra->manigliaDa()->inizia();
  sopra->manigliaDa()->trascina({300, 300});
  EXPECT_LE(std::abs(zona.da() - da), 1);
  delete sopra;
  zona.dispose();
}

TEST_F(Metro3dTest, TheConfirmButtonFollowsTheStep) {
  const std::shared_ptr<const S> prima = S::current();
  int conferme = 0;
  const auto pannello = [&](Metro3dStato* metro, Corpo3dZonaStato* zona, bool nuovo) {
    return std::make_unique<Corpo3dGiro>(
        modello, [&] { ++conferme; }, [] {}, metro, zona, nuovo, std::nullopt);
  };
  {
    auto p = pannello(nullptr, nullptr, false);
    EXPECT_EQ(p->fatto()->objectName(), "corpo3d-fatto");
    EXPECT_EQ(p->fatto()->text(), "design.corpo3d_fatto");
    EXPECT_TRUE(p->fatto()->isEnabled());
    EXPECT_FALSE(p->findChild<QWidget*>("metro3d-campi"));
    EXPECT_FALSE(p->findChild<QWidget*>("metro3d-disegno"));
    p->fatto()->click();
    EXPECT_EQ(conferme, 1);
  }
  Corpo3dZonaStato zona;
  Metro3dStato metro;
  {
    auto p = pannello(nullptr, &zona, false);
    EXPECT_EQ(p->fatto()->objectName(), "corpo3d-taglia");
    EXPECT_EQ(p->fatto()->text(), "design.corpo3d_taglia");
    EXPECT_FALSE(p->fatto()->isEnabled());
    zona.usaGeometria(geometriaDi({2}, 0, 0));
    EXPECT_FALSE(p->fatto()->isEnabled());
    zona.usaGeometria(geometriaDi({2, 2}, 0, 1));
    EXPECT_TRUE(p->fatto()->isEnabled());
  }
  {
    auto p = pannello(&metro, nullptr, true);
    EXPECT_EQ(p->fatto()->objectName(), "corpo3d-metti");
    EXPECT_EQ(p->fatto()->text(), "design.corpo3d_metti_nel_progetto");
    EXPECT_TRUE(p->findChild<QWidget*>("metro3d-campi"));
    EXPECT_TRUE(p->findChild<QWidget*>("metro3d-disegno"));
    metro.usaGeometria(geometriaDi({20, 30}, 0, 1));
    EXPECT_FALSE(p->fatto()->isEnabled());
    p->fatto()->click();
    EXPECT_EQ(conferme, 1);
    metro.impostaTesto(CampoMetro::giroBase, "30");
    EXPECT_TRUE(p->fatto()->isEnabled());
  }
  {
    // The zone rules win over the tape's.
    Metro3dStato misurato(2);
    Corpo3dZonaStato nuova;
    auto p = pannello(&misurato, &nuova, true);
    EXPECT_EQ(p->fatto()->objectName(), "corpo3d-taglia");
    EXPECT_FALSE(p->fatto()->isEnabled());
    p.reset();
    misurato.dispose();
    nuova.dispose();
  }
  {
    // A body that had a scale can be confirmed before any reading.
    Metro3dStato diPrima(1.2);
    auto p = pannello(&diPrima, nullptr, false);
    EXPECT_EQ(p->fatto()->objectName(), "corpo3d-fatto");
    EXPECT_TRUE(p->fatto()->isEnabled());
    p.reset();
    diPrima.dispose();
  }
  zona.dispose();
  metro.dispose();
  S::makeCurrent(prima);
}

// The rings and the tape are drawn over the body: a stack that keeps the view on top hides
// them, leaving only the handles.
TEST_F(Metro3dTest, TheRingsAndTheTapeAreDrawnAboveTheBodyView) {
  Corpo3dZonaStato zona;
  Metro3dStato metro;
  for (const bool conLaZona : {true, false}) {
    Corpo3dGiro p(
        modello, [] {}, [] {}, conLaZona ? nullptr : &metro, conLaZona ? &zona : nullptr, true, std::nullopt);
    p.resize(900, 800);
    p.show();
    const QWidget* vista = p.findChild<MagliaInternaVista*>();
    const QWidget* disegno = p.findChild<QWidget*>(conLaZona ? "zona3d-disegno" : "metro3d-disegno");
    ASSERT_TRUE(vista && disegno);
    ASSERT_EQ(vista->parentWidget(), disegno->parentWidget());
    const QObjectList& pila = vista->parentWidget()->children();
    EXPECT_GT(pila.indexOf(disegno), pila.indexOf(vista)) << (conLaZona ? "zone" : "tape");
    EXPECT_TRUE(disegno->isVisible());
  }
  zona.dispose();
  metro.dispose();
}

}  // namespace
}  // namespace orv::ui
