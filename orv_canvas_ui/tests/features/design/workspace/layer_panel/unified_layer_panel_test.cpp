#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"
#include "platform/src/json/json.h"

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

TEST_F(LayerPanelTest, TheAddPhotosButtonShowsOnceTheEditorOffersTheGallery) {
  make();
  ToolbarButton* photos = panel->headerButton(QStringLiteral("livelli_foto"));
  ASSERT_NE(photos, nullptr);
  EXPECT_FALSE(photos->isVisible());
  bridge()->addImagesFromGallery = [this] { calls << QStringLiteral("gallery"); };
  panel->rebuild();
  EXPECT_TRUE(photos->isVisible());
  tap(photos);
  EXPECT_EQ(calls, QStringList{"gallery"});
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

// The choose box shows whether it is ticked or not: white with a grey outline, or the
// accent's fill.
TEST_F(LayerPanelTest, TheChooseBoxIsAWhiteBoxWithAnOutlineOrTheAccentOnceChosen) {
  LayerInfo chosen = row("b");
  chosen.picked = true;
  bridge()->layers = {row("a"), chosen};
  make();
  for (const auto& [id, ticked] : {std::pair{"a", false}, std::pair{"b", true}}) {
    QWidget* box = panel->card(QString::fromLatin1(id))->findChild<QWidget*>("casella_livello");
    ASSERT_NE(box, nullptr);
    const QImage face = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = face.devicePixelRatio();
    const auto at = [&](int x, int y) { return QColor(face.pixel(int(x * dpr), int(y * dpr))); };
    const QRect inside(box->width() / 2 - 10, box->height() / 2 - 10, 20, 20);
    const QColor fill = at(inside.center().x(), inside.top() + 5);
    EXPECT_EQ(fill, ticked ? settings_kit::accent() : QColor(Qt::white)) << id;
    const QColor outline = at(inside.left(), inside.center().y());
    EXPECT_LT(outline.lightness(), 250) << id << ": the box's edge shows";
    EXPECT_GT(outline.alpha(), 0) << id;
  }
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

// A sheet's thumbnail keeps the sheet's shape: the tile shows it whole, so a mark at the
// very edge of a tall A4 sheet, or of a wide one, still shows in the tile.
TEST_F(LayerPanelTest, AThumbnailShowsTheWholeSheetUpToItsEdges) {
  struct Case {
    const char* name;
    QSize sheet;
    QRect mark;  // in the sheet's pixels, a black band along one edge
    QRect seen;  // where in the 34 x 34 tile it must show
  };
  const Case cases[] = {
      {"the bottom of a tall sheet", {160, 226}, {0, 206, 160, 20}, {10, 31, 14, 2}},
      {"the top of a tall sheet", {160, 226}, {0, 0, 160, 20}, {10, 1, 14, 2}},
      {"the right of a wide sheet", {226, 160}, {206, 0, 20, 160}, {31, 10, 2, 14}},
      {"the left of a wide sheet", {226, 160}, {0, 0, 20, 160}, {1, 10, 2, 14}},
  };
  for (const Case& c : cases) {
    QImage sheet(c.sheet, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter(&sheet).fillRect(c.mark, Qt::black);
    LayerInfo drawn = row("a", true);
    drawn.thumbnail = sheet;
    bridge()->layers = {drawn};
    make();
    auto* tile = panel->card(QStringLiteral("a"))->findChild<QLabel*>(QStringLiteral("livello_miniatura"));
    ASSERT_NE(tile, nullptr);
    const QImage shown = tile->pixmap().toImage();
    int darkest = 255;
    for (int y = c.seen.top(); y <= c.seen.bottom(); ++y)
      for (int x = c.seen.left(); x <= c.seen.right(); ++x)
        darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    EXPECT_LT(darkest, 100) << c.name;
  }
}

TEST_F(LayerPanelTest, TheLayerInUseOffersItsMaskBoxOnTheActiveSheet) {
  const auto b = bridge();
  b->layers = {row("a"), row("b", true)};
  b->maskAction = [this](const QString& id, const QString& action) { calls << id + ":" + action; };
  make();
  QWidget* add = find("maschera_aggiungi");
  ASSERT_NE(add, nullptr);
  tap(add);
  EXPECT_EQ(calls, QStringList{"b:aggiungi"});
  MascheraInfo mask;
  mask.inModifica = true;
  b->layers[1].mask = mask;
  publish();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(find("maschera_aggiungi"), nullptr);
  QWidget* hide = find("maschera_nascondi");
  ASSERT_NE(hide, nullptr);
  tap(hide);
  EXPECT_EQ(calls.back(), "b:fine") << "the lit hide pill ends the editing";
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

// Grouping and merging act on the layers chosen in this panel's own list, so they name its
// choice key (the editor zone's here, not the active sheet's).
TEST_F(LayerPanelTest, GroupAndMergeNameThePanelsChoiceKey) {
  const auto b = bridge();
  LayerInfo a = row("a");
  LayerInfo c = row("c", true);
  a.picked = c.picked = true;
  b->zoneLayers[QStringLiteral("editor")] = {a, c};
  b->groupChosenLayers = [this](const QString& key) { calls << "group:" + key; };
  b->mergeChosenLayers = [this](const QString& key) { calls << "merge:" + key; };
  make();
  tap(panel->headerButton(QStringLiteral("livelli_gruppo")));
  tap(panel->headerButton(QStringLiteral("livelli_unisci")));
  EXPECT_EQ(calls, (QStringList{"group:zone:editor", "merge:zone:editor"}));
}

// The question before a sheet with content goes is the editor's (it asks whoever calls),
// so the panel hands the sheet over at once and asks nothing itself.
TEST_F(LayerPanelTest, TheSheetsDeleteButtonHandsTheSheetToTheEditor) {
  const auto b = bridge();
  b->floatingSheetLayers[1] = {row("f", true)};
  b->deleteFloatingSheet = [this](int i) { calls << QStringLiteral("delete:%1").arg(i); };
  make({.sheetIndex = 1, .zoneOff = true});
  tap(panel->headerButton(QStringLiteral("livelli_elimina_foglio")));
  EXPECT_EQ(calls, QStringList{"delete:1"});
  EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("foglio_elimina_domanda")), nullptr);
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
  bridge()->setSheetLayerVisible = [this](int, const QString& id, bool on) {
    calls << QStringLiteral("%1:%2").arg(id).arg(on);
  };
  make({.sheetIndex = 0, .zoneOff = true});
  QTest::mouseClick(find<QPushButton>("versione_v2"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"v1:0", "v2:1"}));
}

// Three layers of group G1 at half opacity on the active sheet, with the group operations.
struct GroupPanelTest : LayerPanelTest {
  std::vector<std::pair<double, bool>> opacities;
  const std::shared_ptr<const S> strings = S::current();
  void TearDown() override { S::makeCurrent(strings); }
  void SetUp() override {
    S::makeCurrent(std::make_shared<S>(QStringLiteral("en"),
                                       Json{{"design",
                                             {{"gruppo_sottotitolo", "Group \u00b7 {n}%"},
                                              {"layer_blend_multiply", "Multiply"},
                                              {"layer_blend_normal", "Normal"}}}},
                                       std::vector<Json>{}));
    std::vector<LayerInfo> rows;
    for (const char* id : {"a", "b", "c"}) {
      LayerInfo r = row(id, QLatin1String(id) == QLatin1String("c"));
      r.groupId = QStringLiteral("G1");
      r.groupOpacity = 0.5;
      r.groupBlendMode = QStringLiteral("multiply");
      r.visible = QLatin1String(id) != QLatin1String("a");
      rows.push_back(r);
    }
    const auto b = bridge();
    b->layers = rows;
    b->toggleSelectedGroup = [this](const QString& g) { calls << "select:" + g; };
    b->toggleGroupCollapsed = [this](const QString& g) { calls << "fold:" + g; };
    b->setGroupVisible = [this](const QString& g, bool on) {
      calls << QStringLiteral("show:%1:%2").arg(g).arg(on);
    };
    b->setGroupBlendAndOpacity = [this](const QString& g, bool fine, const std::optional<QString>& blend,
                                        std::optional<double> opacity) {
      if (blend) calls << QStringLiteral("blend:%1:%2:%3").arg(g, *blend).arg(fine);
      if (opacity) opacities.emplace_back(*opacity, fine);
    };
    b->selectGroupLayers = [this](const QString& g) { calls << "move:" + g; };
    b->mergeGroup = [this](const QString& g) { calls << "merge:" + g; };
    b->dissolveGroup = [this](const QString& g) { calls << "ungroup:" + g; };
  }
  void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
};

TEST_F(GroupPanelTest, TheGroupLineShowsTitleCountAndOpacityAndCollapsingKeepsTheCount) {
  make();
  EXPECT_EQ(find<QLabel>("gruppo_titolo")->text(), QStringLiteral("G1 (3)"));
  EXPECT_EQ(find<QLabel>("gruppo_sottotitolo")->text(), QStringLiteral("Group \u00b7 50%"));
  ASSERT_NE(panel->card(QStringLiteral("c")), nullptr);
  EXPECT_LT(panel->card(QStringLiteral("c"))->mapTo(panel.get(), QPoint()).y(),
            panel->card(QStringLiteral("a"))->mapTo(panel.get(), QPoint()).y());
  EXPECT_EQ(find("gruppo_riquadro_G1"), nullptr);  // closed until chosen
  click("gruppo_nome_G1");                         // with commands the name chooses the group
  click("gruppo_occhio_G1");                       // one layer shows, so the eye hides them all
  tap(find("gruppo_freccia_G1"));
  EXPECT_EQ(calls, (QStringList{"select:G1", "show:G1:0", "fold:G1"}));

  bridge()->collapsedGroupIds = {QStringLiteral("G1")};
  publish();
  EXPECT_EQ(panel->card(QStringLiteral("a")), nullptr);
  EXPECT_EQ(find<QLabel>("gruppo_titolo")->text(), QStringLiteral("G1 (3)"));
}

TEST_F(GroupPanelTest, TheChosenGroupsBoxSendsLiveOpacityThenOneFinalAndItsPills) {
  bridge()->selectedGroupId = QStringLiteral("G1");
  make();
  auto* slider = find<QSlider>("gruppo_opacita_G1");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value(), 500);
  slider->setSliderDown(true);
  for (int v = 550; v <= 700; v += 50) slider->setValue(v);
  slider->setSliderDown(false);  // the end of the drag
  ASSERT_EQ(opacities.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(opacities[i].second) << i;
  EXPECT_EQ(opacities.back(), std::make_pair(0.7, true));
  EXPECT_EQ(find<QLabel>("gruppo_opacita_valore")->text(), QStringLiteral("70%"));

  EXPECT_EQ(find<QPushButton>("gruppo_fusione_G1")->text(), QStringLiteral("Multiply"));
  for (const char* pill : {"gruppo_fusione_G1", "gruppo_sposta_G1", "gruppo_unisci_G1", "gruppo_sciogli_G1"})
    click(pill);
  EXPECT_EQ(calls, (QStringList{"blend:G1:normal:1", "move:G1", "merge:G1", "ungroup:G1"}));
}

TEST_F(GroupPanelTest, WithoutGroupOperationsTheNameOnlyFoldsAndThereIsNoEyeOrBox) {
  bridge()->toggleSelectedGroup = nullptr;
  bridge()->selectedGroupId = QStringLiteral("G1");
  make();
  EXPECT_EQ(find("gruppo_occhio_G1"), nullptr);
  EXPECT_EQ(find("gruppo_riquadro_G1"), nullptr);
  click("gruppo_nome_G1");
  EXPECT_EQ(calls, QStringList{"fold:G1"});
}

}  // namespace
}  // namespace orv::ui
