#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/project/canvas_subtree_memo.h"
#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/progetto_montato.h"

namespace orv::ui {
namespace {

TEST(RichiestaAperturaProgetto, EqualIdsAreEqualAndHashAlikeWhateverTheStyle) {
  const RichiestaAperturaProgetto a{.bozza = QStringLiteral("d1")};
  const RichiestaAperturaProgetto styled{
      .bozza = QStringLiteral("d1"), .stile = QStringLiteral("fine"), .varianti = true};
  EXPECT_EQ(a, styled);
  // Equal values must hash alike, or a hashed set holds the same request twice.
  EXPECT_EQ(a.hash(), styled.hash());
  EXPECT_NE(a, (RichiestaAperturaProgetto{.portfolio = QStringLiteral("d1")}));
  EXPECT_EQ(
      a.toString(),
      QStringLiteral("RichiestaAperturaProgetto(portfolio: null, bozza: d1, stile: null, varianti: false)"));
}

TEST(ProgettoMontato, TheMountKeyAndTheTwoFlagsDecideEquality) {
  const ProgettoMontato a{.bozza = QStringLiteral("d1"), .generazione = 3};
  ProgettoMontato nextGeneration = a;
  nextGeneration.generazione = 4;
  EXPECT_NE(a, nextGeneration);
  EXPECT_NE(a, a.inSmontaggio());
  EXPECT_EQ(a, (ProgettoMontato{.bozza = QStringLiteral("d1"), .generazione = 3}));
  EXPECT_EQ(a.hash(), (ProgettoMontato{.bozza = QStringLiteral("d1"), .generazione = 3}).hash());
  EXPECT_EQ(a.inSmontaggio().toString(),
            QStringLiteral("ProgettoMontato((null, d1, false, null, 3), inCorso: true, vuoto: false)"));
}

TEST(ProgettoMontato, ARequestForANewProjectNeverMatchesAndApplyingRaisesTheGeneration) {
  const ProgettoMontato blank{.generazione = 2};
  EXPECT_FALSE(blank.coincideCon({}));
  EXPECT_FALSE(ProgettoMontato::nienteMontato().coincideCon({.bozza = QStringLiteral("x")}));
  const ProgettoMontato draft = blank.applica({.bozza = QStringLiteral("x")});
  EXPECT_TRUE(draft.coincideCon({.bozza = QStringLiteral("x")}));
  EXPECT_FALSE(draft.coincideCon({.portfolio = QStringLiteral("x")}));
  EXPECT_EQ(draft.generazione, 3);
  EXPECT_FALSE(draft.inCorso || draft.vuoto);
  EXPECT_EQ(draft.inSmontaggio().applica({}).generazione, 4);
}

TEST(EsitoCambioProgetto, TextForms) {
  EXPECT_EQ(esitoCambioProgettoText(EsitoCambioProgetto::giaMontato),
            QStringLiteral("EsitoCambioProgetto.giaMontato"));
  EXPECT_EQ(esitoCambioProgettoText(EsitoCambioProgetto::salvataggioFallito),
            QStringLiteral("EsitoCambioProgetto.salvataggioFallito"));
}

TEST(CanvasSubtreeMemo, AnEqualKeyHandsBackTheVerySubtreeWithoutBuilding) {
  CanvasSubtreeMemo<ProgettoMontato::Chiave, int> memo;
  int builds = 0;
  const auto build = [&] {
    ++builds;
    return std::make_unique<int>(builds);
  };
  const ProgettoMontato a{.bozza = QStringLiteral("d"), .generazione = 1};
  int* first = memo.child(a.chiave(), build);
  EXPECT_EQ(memo.child(a.chiave(), build), first);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(*memo.child(a.applica({.bozza = QStringLiteral("d")}).chiave(), build), 2);
  memo.invalidate();
  EXPECT_EQ(memo.held(), nullptr);
}

TEST(WorkspaceSectionNotifier, ZoneAtPointLooksAtTheEditorZoneOnlyAndLeavesRightAndBottomEdgesOut) {
  const std::map<WorkspaceMegaSection, QSizeF> sizes{{WorkspaceMegaSection::editor, {100, 50}},
                                                     {WorkspaceMegaSection::stencil, {100, 50}}};
  struct Case {
    QPointF point;
    bool inside;
  };
  for (const Case& c : {Case{{3200, 3200}, true}, Case{{3299.9, 3249.9}, true}, Case{{3300, 3210}, false},
                        Case{{3210, 3250}, false}, Case{{3199.9, 3210}, false}, Case{{400, 3210}, false}}) {
    EXPECT_EQ(WorkspaceSectionNotifier::zonaAlPunto(c.point, sizes).has_value(), c.inside)
        << c.point.x() << "," << c.point.y();
  }
  EXPECT_FALSE(
      WorkspaceSectionNotifier::zonaAlPunto({3210, 3210}, {{WorkspaceMegaSection::stencil, {100, 50}}}));
}

}  // namespace
}  // namespace orv::ui
