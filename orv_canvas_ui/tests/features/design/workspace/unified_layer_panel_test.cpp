#include "orv_canvas_ui/src/features/design/workspace/unified_layer_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

LayerInfo row(const char* id, bool active = false) {
  LayerInfo r;
  r.id = QString::fromLatin1(id);
  r.name = QString::fromLatin1(id);
  r.isActive = active;
  r.blendMode = QStringLiteral("normal");
  r.opacity = 0.3;
  return r;
}

struct LayerPanelTest : ::testing::Test, testing::ToolbarFixture {
  std::unique_ptr<UnifiedLayerPanel> panel;

  void make(UnifiedLayerPanel::Options options = {}) {
    panel = std::make_unique<UnifiedLayerPanel>(container, timers, haptics, options);
    panel->show();
  }
  template <typename T = QWidget>
  T* find(const char* name) {
    return panel->findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(LayerPanelTest, AnEmptyScopeShowsTheHeaderAndOneLineOnly) {
  make();
  EXPECT_NE(find("livelli_vuoto"), nullptr);
  EXPECT_NE(panel->headerButton(QStringLiteral("livelli_aggiungi")), nullptr);
  EXPECT_EQ(panel->commands(), nullptr);
  bridge()->addLayer = [this] { calls << QStringLiteral("addLayer"); };
  tap(panel->headerButton(QStringLiteral("livelli_aggiungi")));
  EXPECT_EQ(calls, QStringList{"addLayer"});
}

TEST_F(LayerPanelTest, RowsGoToTheirScopesOperations) {
  const auto b = bridge();
  b->zoneLayers[QStringLiteral("editor")] = {row("a"), row("b", true)};
  b->selectZoneLayer = [this](const QString& zone, const QString& id) { calls << zone + ":select:" + id; };
  b->setZoneLayerVisible = [this](const QString& zone, const QString& id, bool on) {
    calls << zone + QStringLiteral(":visible:%1:%2").arg(id).arg(on);
  };
  make();
  ASSERT_EQ(panel->scope().kind, LayerPanelScopeKind::editorZone);
  tap(panel->card(QStringLiteral("a")));
  tap(panel->card(QStringLiteral("a"))->findChild<QWidget*>("livello_occhio"));
  EXPECT_EQ(calls, (QStringList{"editor:select:a", "editor:visible:a:0"}));
  // The top layer comes first.
  EXPECT_LT(panel->card(QStringLiteral("b"))->y(), panel->card(QStringLiteral("a"))->y());
}

TEST_F(LayerPanelTest, AHiddenLayersThumbnailIsFaded) {
  LayerInfo hidden = row("a");
  hidden.visible = false;
  bridge()->layers = {hidden, row("b", true)};
  make();
  EXPECT_DOUBLE_EQ(panel->card(QStringLiteral("a"))->thumbnailOpacity(), 0.45);
  EXPECT_DOUBLE_EQ(panel->card(QStringLiteral("b"))->thumbnailOpacity(), 1.0);
  bridge()->layers[0].visible = true;
  publish();
  EXPECT_DOUBLE_EQ(panel->card(QStringLiteral("a"))->thumbnailOpacity(), 1.0);
}

TEST_F(LayerPanelTest, TheLayerInUseOffersItsMaskBoxOnTheActiveSheet) {
  const auto b = bridge();
  b->layers = {row("a"), row("b", true)};
  b->azioneMaschera = [this](const QString& id, const QString& action) { calls << id + ":" + action; };
  make();
  QWidget* add = find("maschera-aggiungi");
  ASSERT_NE(add, nullptr);
  tap(add);
  EXPECT_EQ(calls, QStringList{"b:aggiungi"});
  MascheraInfo mask;
  mask.inModifica = true;
  b->layers[1].mask = mask;
  publish();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(find("maschera-aggiungi"), nullptr);
  EXPECT_NE(find("maschera-fine"), nullptr);
}

TEST_F(LayerPanelTest, DraggingTheOpacitySendsEveryStepAndReadsTheLast) {
  bridge()->layers = {row("a"), row("b", true)};
  std::vector<double> sent;
  bridge()->setLayerOpacity = [&](const QString& id, double value) {
    EXPECT_EQ(id, QStringLiteral("b"));
    sent.push_back(value);
  };
  make();
  auto* slider = panel->commands()->findChild<QSlider*>("livello_opacita");
  EXPECT_EQ(slider->value(), 300);
  for (int v = 300; v <= 800; v += 50) slider->setValue(v);
  EXPECT_EQ(sent.size(), 10u);
  EXPECT_DOUBLE_EQ(sent.back(), 0.80);
  EXPECT_EQ(panel->commands()->findChild<QLabel*>("livello_opacita_valore")->text(), QStringLiteral("80%"));
  // The editor's publication of the new value moves nothing and sends nothing back.
  bridge()->layers[1].opacity = 0.8;
  publish();
  EXPECT_EQ(sent.size(), 10u);
}

TEST_F(LayerPanelTest, TheBlendChooserSendsOnlyAChangeAndClosesEitherWay) {
  bridge()->layers = {row("a", true)};
  QStringList blends;
  bridge()->setLayerBlend = [&](const QString&, const QString& blend) { blends << blend; };
  make();
  ComandiInUso* card = panel->commands();
  QTest::mouseClick(card->findChild<QPushButton*>("livello_fusione"), Qt::LeftButton);
  EXPECT_TRUE(card->chooserOpen());
  QTest::mouseClick(card->findChild<QPushButton*>("fusione_normal"), Qt::LeftButton);
  EXPECT_FALSE(card->chooserOpen());
  EXPECT_TRUE(blends.isEmpty());
  QTest::mouseClick(card->findChild<QPushButton*>("livello_fusione"), Qt::LeftButton);
  QTest::mouseClick(card->findChild<QPushButton*>("fusione_multiply"), Qt::LeftButton);
  EXPECT_EQ(blends, QStringList{"multiply"});
  // A single layer cannot be deleted, and the bottom layer cannot clip.
  EXPECT_EQ(card->findChild<QPushButton*>("livello_elimina"), nullptr);
  EXPECT_EQ(card->findChild<QCheckBox*>("livello_aggancia_sotto"), nullptr);
  EXPECT_NE(card->findChild<QCheckBox*>("livello_dentro_la_linea"), nullptr);
}

TEST_F(LayerPanelTest, ANewLayerInUseGetsAFreshCardAndTheSameListUpdatesInPlace) {
  bridge()->layers = {row("a", true), row("b")};
  make();
  QPointer<ComandiInUso> first = panel->commands();
  const int built = panel->cardsBuilt();
  bridge()->layers[0].opacity = 0.6;
  publish();
  EXPECT_EQ(panel->commands(), first.data());
  EXPECT_EQ(panel->cardsBuilt(), built);
  EXPECT_TRUE(panel->card(QStringLiteral("a"))->subtitle().endsWith(QStringLiteral("60%")));
  bridge()->layers[0].isActive = false;
  bridge()->layers[1].isActive = true;
  publish();
  EXPECT_EQ(panel->commands()->layerId(), QStringLiteral("b"));
}

TEST_F(LayerPanelTest, ALongPressRenamesExceptOnAFloatingSheet) {
  bridge()->layers = {row("a")};
  bridge()->renameLayer = [this](const QString& id) {
    calls << QStringLiteral("rename:") + id;
    return QtFuture::makeReadyFuture();
  };
  bridge()->selectLayer = [this](const QString& id) { calls << QStringLiteral("select:") + id; };
  make();
  LayerCard* card = panel->card(QStringLiteral("a"));
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(100, 10));
  timers.advance(kLongPressMicros);
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(calls, QStringList{"rename:a"});
  bridge()->floatingSheetLayers[2] = {row("f")};
  make({.sheetIndex = 2, .zoneOff = true});
  card = panel->card(QStringLiteral("f"));
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(100, 10));
  timers.advance(kLongPressMicros);
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(calls, QStringList{"rename:a"});
}

TEST_F(LayerPanelTest, DeletingASheetWithContentAsksFirst) {
  const auto b = bridge();
  b->floatingSheetLayers[1] = {row("f", true)};
  bool content = true;
  b->floatingSheetHasContent = [&](int) { return content; };
  b->deleteFloatingSheet = [this](int i) { calls << QStringLiteral("delete:%1").arg(i); };
  make({.sheetIndex = 1, .zoneOff = true});
  tap(panel->headerButton(QStringLiteral("livelli_elimina_foglio")));
  EXPECT_TRUE(calls.isEmpty()) << "a sheet with content is not deleted at once";
  QTest::mouseClick(find<QPushButton>("foglio_elimina_annulla"), Qt::LeftButton);
  EXPECT_TRUE(calls.isEmpty());
  tap(panel->headerButton(QStringLiteral("livelli_elimina_foglio")));
  QTest::mouseClick(find<QPushButton>("foglio_elimina_conferma"), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"delete:1"});
  content = false;
  tap(panel->headerButton(QStringLiteral("livelli_elimina_foglio")));
  EXPECT_EQ(calls, (QStringList{"delete:1", "delete:1"}));
}

TEST_F(LayerPanelTest, APressOnThePanelIsTheChromesUntilItIsLetGo) {
  bridge()->layers = {row("a")};
  make();
  QWidget* eye = panel->card(QStringLiteral("a"))->findChild<QWidget*>("livello_occhio");
  QTest::mousePress(eye, Qt::LeftButton);
  EXPECT_FALSE(bridge()->chromePointers.empty());
  QTest::mouseRelease(eye, Qt::LeftButton);
  EXPECT_TRUE(bridge()->chromePointers.empty());
}

TEST_F(LayerPanelTest, PickingAStencilVersionShowsOnlyIt) {
  const QString v = QStringLiteral("stencil-versioni:s");
  LayerInfo one = row("v1"), two = row("v2");
  one.name = QStringLiteral("v1 \u00B7 A");
  two.name = QStringLiteral("v2 \u00B7 A");
  one.groupId = two.groupId = v;
  two.visible = false;
  bridge()->floatingSheetLayers[0] = {two, one};
  bridge()->setFloatingSheetLayerVisible = [this](int, const QString& id, bool on) {
    calls << QStringLiteral("%1:%2").arg(id).arg(on);
  };
  make({.sheetIndex = 0, .zoneOff = true});
  QTest::mouseClick(find<QPushButton>("versione_v2"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"v1:0", "v2:1"}));
}

}  // namespace
}  // namespace orv::ui
