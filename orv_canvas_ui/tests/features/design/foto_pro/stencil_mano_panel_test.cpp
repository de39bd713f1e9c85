#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_operazioni.h"

namespace orv::ui {
namespace {

struct CountedStencil {
  StencilManoSession session;
  int told = 0;
  CountedStencil() {
    session.params = *StencilManualeParams::preset(StencilModo::base);
    session.addListener([this] { ++told; });
  }
};

TEST(HandStencilSession, ChoosingTheModeAgainPutsItsPresetBackAndOtherwiseTellsNoOne) {
  CountedStencil c;
  scegliModo(c.session, StencilModo::contorni);
  EXPECT_EQ(c.session.modo, StencilModo::contorni);
  EXPECT_EQ(c.session.params, *StencilManualeParams::preset(StencilModo::contorni));
  EXPECT_EQ(c.told, 1);
  scegliModo(c.session, StencilModo::contorni);
  EXPECT_EQ(c.told, 1) << "unchanged parameters: nothing happens";
  setParams(c.session, conNero(c.session.params, 0.2));
  scegliModo(c.session, StencilModo::contorni);
  EXPECT_EQ(c.session.params, *StencilManualeParams::preset(StencilModo::contorni)) << "the sliders go back";
  const StencilManualeParams kept = conBianco(c.session.params, 0.7);
  setParams(c.session, kept);
  scegliModo(c.session, StencilModo::colori);
  EXPECT_EQ(c.session.params, kept) << "colours keep the parameters";
  const int told = c.told;
  scegliModo(c.session, StencilModo::colori);
  EXPECT_EQ(c.told, told);
}

TEST(HandStencilSession, TheBlackAndWhitePointsKeepApartAndCreateNeedsSomethingToDraw) {
  StencilManualeParams p;
  p.bianco = 0.6;
  EXPECT_DOUBLE_EQ(conNero(p, 0.9).nero, 0.55);
  EXPECT_DOUBLE_EQ(conNero(p, -1).nero, 0);
  p.nero = 0.3;
  EXPECT_DOUBLE_EQ(conBianco(p, 0.1).bianco, 0.35);
  p.bianco = 0.02;
  EXPECT_GE(conNero(p, 0.5).nero, -0.03) << "a white point under 0.05 still gives a defined value";

  StencilManoSession s;
  EXPECT_FALSE(canCreate(s)) << "closed";
  apri(s, QStringLiteral("photo"));
  EXPECT_TRUE(canCreate(s));
  s.params.linee = false;
  s.params.ombre = false;
  EXPECT_FALSE(canCreate(s)) << "neither lines nor shadows";
  s.modo = StencilModo::colori;
  EXPECT_TRUE(canCreate(s)) << "the colour map needs neither";
  EXPECT_FALSE(separaPossibile(s));
  s.modo = StencilModo::realismo;
  s.params.linee = s.params.ombre = true;
  EXPECT_TRUE(separaPossibile(s));
  setBusy(s, true);
  EXPECT_FALSE(canCreate(s));
  chiudi(s);
  EXPECT_FALSE(s.aperta);
  EXPECT_FALSE(s.immagineId);
  EXPECT_FALSE(s.busy);
}

struct StencilPanel {
  StencilManoSession session;
  AliveFlag alive;
  int created = 0;
  int cancelled = 0;
  std::unique_ptr<StencilManoPanel> panel;
  StencilPanel() {
    apri(session, QStringLiteral("photo"));
    panel = std::make_unique<StencilManoPanel>(StencilManoPanelProps{.sessione = &session,
                                                                     .vivo = alive.token(),
                                                                     .alCrea = [this] { ++created; },
                                                                     .alAnnulla = [this] { ++cancelled; }});
  }
  template <typename W>
  W* find(const char* name) {
    return panel->findChild<W*>(QString::fromLatin1(name));
  }
  bool shown(const char* name) {
    QWidget* w = find<QWidget>(name);
    return w && w->isVisibleTo(panel.get());
  }
};

TEST(HandStencilPanel, ColoursHideThePhotoSplitAndFineControls) {
  StencilPanel p;
  EXPECT_TRUE(p.shown("stencil_mano_foto_sotto"));
  EXPECT_TRUE(p.shown("stencil_mano_regola"));
  EXPECT_FALSE(p.shown("stencil_mano_nero")) << "the fine controls start folded";
  p.find<QPushButton>("stencil_mano_regola")->click();
  EXPECT_TRUE(p.shown("stencil_mano_nero"));
  p.find<QPushButton>("stencil_mano_modo_colori")->click();
  EXPECT_EQ(p.session.modo, StencilModo::colori);
  for (const char* hidden :
       {"stencil_mano_foto_sotto", "stencil_mano_separa", "stencil_mano_regola", "stencil_mano_nero"})
    EXPECT_FALSE(p.shown(hidden)) << hidden;
  p.find<QPushButton>("stencil_mano_crea")->click();
  EXPECT_EQ(p.created, 1);
}

TEST(HandStencilPanel, TheSplitShowsOnlyWithLinesAndShadowsAndCreateWaitsForOne) {
  StencilPanel p;
  StencilManualeParams params = p.session.params;
  params.ombre = false;
  setParams(p.session, params);
  setSepara(p.session, true);
  EXPECT_FALSE(p.shown("stencil_mano_separa")) << "split on but no shadows";
  params.ombre = true;
  setParams(p.session, params);
  EXPECT_TRUE(p.shown("stencil_mano_separa"));
  params.linee = params.ombre = false;
  setParams(p.session, params);
  EXPECT_FALSE(p.find<QPushButton>("stencil_mano_crea")->isEnabled());
  setBusy(p.session, true);
  EXPECT_FALSE(p.find<QPushButton>("stencil_mano_annulla")->isEnabled());
}

TEST(HandStencilPanel, TheBlackSliderStopsUnderTheWhiteOne) {
  StencilPanel p;
  p.find<QPushButton>("stencil_mano_regola")->click();
  StencilManualeParams params = p.session.params;
  params.bianco = 0.5;
  setParams(p.session, params);
  auto* black = p.find<FotoSlider>("stencil_mano_nero");
  ASSERT_TRUE(black);
  black->slider()->setValue(FotoSlider::kPassi);
  EXPECT_DOUBLE_EQ(p.session.params.nero, 0.45);
  auto* zones = p.find<FotoSlider>("stencil_mano_zone");
  params = p.session.params;
  params.ombre = true;
  setParams(p.session, params);
  ASSERT_TRUE(p.shown("stencil_mano_zone"));
  zones->slider()->setValue(FotoSlider::kPassi * 6 / 10);
  EXPECT_EQ(p.session.params.zone, 4) << "2 + 0.6 of 4, a whole number";
}

}  // namespace
}  // namespace orv::ui
