#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/widgets/pannello_filtri.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::strokeThrough;

struct FilterEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  FilterEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(2));
    layer(1)->strokes = {strokeThrough({{50, 50}, {350, 350}})};
    layer(1)->strokes[0]->width = 30;
    auto text = std::make_shared<TextElement>();
    layer(1)->texts.push_back(text);
    a._docActiveLayerIdx(0);
    host.setChild(screen);
    host.resize(600, 500);
    host.show();
    state._screenWidget = screen;
  }
  DesignScreenFiltriLivello filters() { return DesignScreenFiltriLivello(state); }
  StatoFiltri& stato() { return state._statoFiltri; }
  void open(int index) { orv::testing::waitTask(filters()._apriFiltriLivello(layer(index)->id)); }
  PannelloFiltri* panel() { return screen->findChild<PannelloFiltri*>(QStringLiteral("pannello_filtri")); }
  QString notice(const char* key) const { return S::current()->t(QLatin1String(key)); }
};

TEST(LayerFilters, AnEmptyLayerOpensNothing) {
  FilterEditor e;
  e.layer(0)->strokes.clear();
  e.open(0);
  EXPECT_FALSE(e.stato().livelloId);
  EXPECT_FALSE(e.panel());
  EXPECT_EQ(e.host.testo(), e.notice("design.layer_flatten_empty"));
}

TEST(LayerFilters, ThePreviewStandsInForTheFilteredLayerOnlyWhileItIsActiveAndNotHeld) {
  FilterEditor e;
  e.open(1);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1) << "the filtered layer becomes the active one";
  ASSERT_TRUE(e.panel());
  ASSERT_TRUE(e.stato().sorgente);
  EXPECT_EQ(e.stato().larghezzaSorgente, 400) << "at most 1000 px: the sheet's own size";
  ASSERT_TRUE(e.filters()._anteprimaFiltroSullaTela());
  e.stato().confronta = true;
  EXPECT_FALSE(e.filters()._anteprimaFiltroSullaTela()) << "held: the unfiltered layer";
  e.stato().confronta = false;
  e.a._docActiveLayerIdx(0);
  EXPECT_FALSE(e.filters()._anteprimaFiltroSullaTela());
  e.a._docActiveLayerIdx(1);
  EXPECT_TRUE(e.filters()._anteprimaFiltroSullaTela());
}

TEST(LayerFilters, SlidersMovedTogetherCostOnePreviewAfterTheirPause) {
  FilterEditor e;
  e.open(1);
  const int generation = e.stato().generazione;
  auto* size = e.panel()->findChild<QSlider*>(QStringLiteral("filtro_mm"));
  ASSERT_TRUE(size);
  size->setValue(100);
  e.timers.advance(100'000);
  size->setValue(300);
  e.timers.advance(149'000);
  EXPECT_EQ(e.stato().generazione, generation);
  e.timers.advance(1'000);
  EXPECT_EQ(e.stato().generazione, generation + 1);
}

TEST(LayerFilters, TheSizeStaysInsideTheChosenFiltersRange) {
  FilterEditor e;
  struct Case {
    FiltroLivello from;
    double size;
    FiltroLivello to;
    double kept;
  };
  const Case cases[] = {
      {FiltroLivello::mosso, 15, FiltroLivello::puntini, 6},
      {FiltroLivello::mosso, 15, FiltroLivello::grana, 15},
      {FiltroLivello::puntini, 0.3, FiltroLivello::sfoca, 0.3},
      {FiltroLivello::sfoca, 0.2, FiltroLivello::mosso, 0.5},
  };
  for (const Case& c : cases) {
    e.stato().filtro = c.from;
    e.stato().dimensione = c.size;
    e.filters()._sceltoFiltro(c.to);
    EXPECT_EQ(e.stato().dimensione, c.kept) << static_cast<int>(c.to);
  }
  EXPECT_EQ(testoMillimetri(2.2), QStringLiteral("2,2 mm"));
}

TEST(LayerFilters, ApplyMakesOneImageLayerAndUndoBringsBackStrokesAndTexts) {
  FilterEditor e;
  const QString id = e.layer(1)->id;
  e.layer(1)->alphaLock = true;
  e.open(1);
  e.stato().filtro = FiltroLivello::sfoca;
  orv::testing::waitTask(e.filters()._applicaFiltro());
  const DesignLayerPtr flat = e.layer(1);
  EXPECT_EQ(flat->id, id);
  EXPECT_TRUE(flat->strokes.empty());
  EXPECT_TRUE(flat->texts.empty());
  EXPECT_FALSE(flat->alphaLock);
  ASSERT_EQ(flat->images.size(), 1u);
  EXPECT_EQ(flat->images[0]->size, QSizeF(400, 400));
  EXPECT_FALSE(e.stato().livelloId) << "the panel closed";
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer(1)->strokes.size(), 1u);
  EXPECT_EQ(e.layer(1)->texts.size(), 1u);
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(e.layer(1)->images.size(), 1u);
}

TEST(LayerFilters, TheStrokeBeingDrawnCountsAsContentOfTheActiveLayer) {
  FilterEditor e;
  e.layer(0)->strokes.clear();
  EXPECT_FALSE(DesignScreenExport(e.state)._layerHasRasterizableContent(0));
  e.state._liveStroke = strokeThrough({{1, 1}});
  EXPECT_TRUE(DesignScreenExport(e.state)._layerHasRasterizableContent(0));
  e.a._docActiveLayerIdx(1);
  EXPECT_FALSE(DesignScreenExport(e.state)._layerHasRasterizableContent(0)) << "only on the active layer";
  EXPECT_FALSE(DesignScreenExport(e.state)._layerHasRasterizableContent(5));
}

}  // namespace
}  // namespace orv::ui
