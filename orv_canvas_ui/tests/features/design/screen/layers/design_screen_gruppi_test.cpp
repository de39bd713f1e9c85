#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

// An editor whose active sheet holds layers named "0".."<n-1>", bottom first.
struct GroupsEditor : testing::StrokeEditor {
  explicit GroupsEditor(int n) {
    std::vector<DesignLayerPtr> layers;
    for (int i = 0; i < n; ++i) {
      auto layer = std::make_shared<DesignLayer>();
      layer->name = QString::number(i);
      layers.push_back(layer);
    }
    a._docLayers()->clear();
    a._docLayers()->addAll(layers);
  }
  QStringList names() const {
    QStringList out;
    for (const DesignLayerPtr& layer : *a._docLayers()) out << layer->name;
    return out;
  }
  DesignScreenGruppi groups() { return DesignScreenGruppi(state); }
  DesignScreenLayersMgmt mgmt() { return DesignScreenLayersMgmt(state); }
  int steps() const { return static_cast<int>(state._history.undoEntriesForAudit().size()); }
  ImageElementPtr imageOn(int i) {
    auto image = std::make_shared<ImageElement>();
    layer(i)->images.push_back(image);
    return image;
  }
};

TEST(DesignScreenGruppi, GroupingTwoOfSixMovesThemAsOneBlockUnderTheFreeName) {
  GroupsEditor e(6);
  e.layer(0)->groupId = QStringLiteral("G1");
  e.layer(5)->groupId = QStringLiteral("G3");
  e.layer(2)->opacitaGruppo = 0.5;
  e.a._docActiveLayerIdx(4);
  const DesignLayerPtr active = e.layer(4);
  e.state._selectedLayerIdsByKey[QStringLiteral("active")] = {e.layer(1)->id, e.layer(4)->id};
  e.state._collapsedGroupIds.insert(QStringLiteral("G2"));

  e.groups()._raggruppaScelti(QStringLiteral("active"));
  EXPECT_EQ(e.names(), QStringList({"0", "2", "3", "1", "4", "5"}));
  EXPECT_EQ(e.layer(3)->groupId, QStringLiteral("G2"));
  EXPECT_EQ(e.layer(4)->groupId, QStringLiteral("G2"));
  EXPECT_EQ(e.a._activeLayer(), active);
  EXPECT_EQ(e.state._focusedGroupId, QStringLiteral("G2"));
  EXPECT_FALSE(e.state._collapsedGroupIds.contains(QStringLiteral("G2")));
  EXPECT_FALSE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("active")));
  ASSERT_EQ(e.steps(), 1);

  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"0", "1", "2", "3", "4", "5"}));
  EXPECT_FALSE(e.layer(1)->inUnGruppo());
  EXPECT_EQ(e.layer(0)->groupId, QStringLiteral("G1"));
  EXPECT_EQ(e.layer(2)->opacitaGruppo, 0.5);
  EXPECT_EQ(e.a._activeLayer(), active);

  GroupsEditor one(3);
  one.state._selectedLayerIdsByKey[QStringLiteral("active")] = {one.layer(1)->id};
  one.groups()._raggruppaScelti(QStringLiteral("active"));
  one.groups()._raggruppaScelti(QStringLiteral("absent"));
  EXPECT_EQ(one.steps(), 0);
}

TEST(DesignScreenGruppi, AnOpacityDragIsOneStepAndValuesAreClamped) {
  GroupsEditor e(3);
  for (int i : {0, 1}) e.layer(i)->groupId = QStringLiteral("G1");
  const QString g = QStringLiteral("G1");
  for (const double value : {0.9, 0.7, 0.5}) e.groups()._impostaGruppo(g, false, std::nullopt, value);
  e.groups()._impostaGruppo(g, true, std::nullopt, 0.4);
  EXPECT_EQ(e.layer(0)->opacitaGruppo, 0.4);
  EXPECT_EQ(e.layer(2)->opacitaGruppo, 1.0);
  ASSERT_EQ(e.steps(), 1);
  e.mgmt()._undoLast();
  EXPECT_EQ(e.layer(0)->opacitaGruppo, 1.0);
  EXPECT_EQ(e.layer(1)->opacitaGruppo, 1.0);

  struct Case {
    std::optional<double> opacity;
    std::optional<QString> blend;
    double expectedOpacity;
    ImageBlendMode expectedBlend;
  };
  for (const Case& c : {Case{1.7, std::nullopt, 1.0, ImageBlendMode::normal},
                        Case{-0.2, QStringLiteral("multiply"), 0.0, ImageBlendMode::multiply},
                        Case{std::nullopt, QStringLiteral("no such blend"), 0.0, ImageBlendMode::normal}}) {
    e.groups()._impostaGruppo(g, true, c.blend, c.opacity);
    EXPECT_EQ(e.layer(1)->opacitaGruppo, c.expectedOpacity);
    EXPECT_EQ(e.layer(1)->fusioneGruppo, c.expectedBlend);
  }
}

TEST(DesignScreenGruppi, FocusTogglesAndUnfolds) {
  GroupsEditor e(2);
  e.state._collapsedGroupIds.insert(QStringLiteral("G1"));
  e.groups()._metteInFuocoGruppo(QStringLiteral("G1"));
  EXPECT_EQ(e.state._focusedGroupId, QStringLiteral("G1"));
  EXPECT_TRUE(e.state._collapsedGroupIds.isEmpty());
  e.groups()._metteInFuocoGruppo(QStringLiteral("G1"));
  EXPECT_FALSE(e.state._focusedGroupId);
}

TEST(DesignScreenGruppi, ShowHideAndUngroupAreStepsThatUndo) {
  GroupsEditor e(3);
  for (int i : {1, 2}) e.layer(i)->groupId = QStringLiteral("G1");
  e.groups()._mostraGruppo(QStringLiteral("G1"), false);
  EXPECT_FALSE(e.layer(1)->visible);
  EXPECT_TRUE(e.layer(0)->visible);
  e.state._focusedGroupId = QStringLiteral("G1");
  e.groups()._sciogliGruppo(QStringLiteral("G1"));
  EXPECT_FALSE(e.layer(2)->inUnGruppo());
  EXPECT_FALSE(e.state._focusedGroupId);
  EXPECT_EQ(e.steps(), 2);
  e.mgmt()._undoLast();
  e.mgmt()._undoLast();
  EXPECT_EQ(e.layer(2)->groupId, QStringLiteral("G1"));
  EXPECT_TRUE(e.layer(1)->visible);
}

TEST(DesignScreenGruppi, StencilVersionsHideTheEarlierOnesAndCountOn) {
  GroupsEditor e(4);
  const ImageElementPtr photo = e.imageOn(0);
  const QString group = gruppoVersioniDi(photo->id);
  const ImageElementPtr first = e.imageOn(1);
  const ImageElementPtr second = e.imageOn(2);
  const ImageElementPtr third = e.imageOn(3);
  e.groups()._versioneStencil(photo->id, first->id, QStringLiteral("fine"));
  e.groups()._versioneStencil(photo->id, second->id, QStringLiteral("fine"));
  e.groups()._versioneStencil(photo->id, third->id, QStringLiteral("bold"));
  EXPECT_EQ(e.names(), QStringList({"0", QString::fromUtf8("v1 · fine"), QString::fromUtf8("v2 · fine"),
                                    QString::fromUtf8("v3 · bold")}));
  EXPECT_FALSE(e.layer(1)->visible);
  EXPECT_FALSE(e.layer(2)->visible);
  EXPECT_TRUE(e.layer(3)->visible);
  for (int i : {1, 2, 3}) EXPECT_EQ(e.layer(i)->groupId, group);

  EXPECT_EQ(e.groups()._fotoDellaVersione(*third), photo);
  EXPECT_EQ(e.groups()._fotoDellaVersione(*photo), nullptr);
  e.layer(0)->images.clear();
  EXPECT_EQ(e.groups()._fotoDellaVersione(*third), nullptr);

  GroupsEditor plain(2);
  const ImageElementPtr version = plain.imageOn(1);
  plain.layer(0)->groupId = gruppoVersioniDi(QStringLiteral("p"));
  plain.layer(0)->name = QStringLiteral("no number");
  plain.groups()._versioneStencil(QStringLiteral("p"), version->id, QStringLiteral("x"));
  EXPECT_EQ(plain.layer(1)->name, QString::fromUtf8("v1 · x"));
  const int before = plain.steps();
  plain.groups()._versioneStencil(QStringLiteral("p"), QStringLiteral("on no layer"), QStringLiteral("x"));
  EXPECT_EQ(plain.steps(), before);
}

TEST(DesignScreenGruppi, TheBridgeCommandsActOnTheGroupOfTheIdTheyAreGiven) {
  GroupsEditor e(4);
  for (int i : {1, 2}) e.layer(i)->groupId = QStringLiteral("G1");
  e.layer(1)->strokes.push_back(testing::strokeThrough({{10, 10}, {20, 30}}));
  e.layer(2)->strokes.push_back(testing::strokeThrough({{50, 40}, {60, 44}}));
  DesignScreenBridge bridge;
  bool ownMerge = false;
  bridge.mergeGroup = [&](const QString&) { ownMerge = true; };
  e.groups()._registraGruppi(bridge);
  ASSERT_TRUE(bridge.showOnlyGroupLayer && bridge.toggleSelectedGroup && bridge.setGroupVisible &&
              bridge.setGroupBlendAndOpacity && bridge.selectGroupLayers && bridge.dissolveGroup &&
              bridge.groupChosenLayers);
  bridge.mergeGroup(QStringLiteral("G1"));
  EXPECT_TRUE(ownMerge) << "a slot already filled is kept";

  bridge.showOnlyGroupLayer(e.layer(2)->id);
  EXPECT_FALSE(e.layer(1)->visible);
  EXPECT_TRUE(e.layer(2)->visible);
  EXPECT_TRUE(e.layer(0)->visible) << "layers outside the group are left alone";
  bridge.showOnlyGroupLayer(e.layer(0)->id);  // in no group
  bridge.setGroupVisible(QStringLiteral("G1"), true);
  EXPECT_TRUE(e.layer(1)->visible);
  bridge.setGroupBlendAndOpacity(QStringLiteral("G1"), false, std::nullopt, 0.6);
  bridge.setGroupBlendAndOpacity(QStringLiteral("G1"), true, QStringLiteral("multiply"), 0.3);
  EXPECT_EQ(e.layer(2)->opacitaGruppo, 0.3);
  EXPECT_EQ(e.layer(2)->fusioneGruppo, ImageBlendMode::multiply);
  EXPECT_EQ(e.steps(), 3);

  bridge.selectGroupLayers(QStringLiteral("G1"));
  EXPECT_EQ(e.state._selectedLayerIds, QSet<QString>({e.layer(1)->id, e.layer(2)->id}));
  EXPECT_EQ(e.a._activeLayer(), e.layer(2)) << "the top-most member becomes active";
  ASSERT_TRUE(e.a._selectedLayerBounds());
  EXPECT_TRUE(e.a._selectedLayerBounds()->contains(QRectF(10, 10, 50, 34))) << "the bounds hold both members";
  EXPECT_FALSE(e.a._selectedImageId());
  bridge.selectGroupLayers(QStringLiteral("no such group"));
  EXPECT_EQ(e.state._selectedLayerIds.size(), 2);

  e.state._selectedLayerIdsByKey[QStringLiteral("active")] = {e.layer(0)->id, e.layer(3)->id};
  bridge.groupChosenLayers(QStringLiteral("absent"));
  EXPECT_FALSE(e.layer(3)->inUnGruppo()) << "nothing is chosen under another key";
  bridge.groupChosenLayers(QStringLiteral("active"));
  EXPECT_EQ(e.layer(3)->groupId, QStringLiteral("G2"));
}

TEST(DesignScreenGruppi, MergingAGroupOfOneLeavesTheChoiceAlone) {
  GroupsEditor e(3);
  e.layer(1)->groupId = QStringLiteral("G1");
  e.groups()._unisciGruppo(QStringLiteral("G1"));
  e.groups()._unisciGruppo(QStringLiteral("none"));
  EXPECT_FALSE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("active")));
  EXPECT_EQ(e.a._docLayers()->length(), 3u);
}

TEST(DesignScreenGruppi, TheRowsPublishFoldedGroupsAndTheFocusOnlyWhileItsGroupLives) {
  GroupsEditor e(2);
  e.layer(0)->groupId = QStringLiteral("G1");
  e.state._collapsedGroupIds = {QStringLiteral("G3"), QStringLiteral("G1")};
  e.state._focusedGroupId = QStringLiteral("G1");
  DesignScreenBridge bridge;
  DesignScreenBridgePublication(e.state)._publishLayerRows(bridge);
  EXPECT_EQ(bridge.collapsedGroupIds, std::vector<QString>({"G1", "G3"}));
  EXPECT_EQ(bridge.selectedGroupId, QStringLiteral("G1"));
  e.layer(0)->groupId.reset();
  DesignScreenBridgePublication(e.state)._publishLayerRows(bridge);
  EXPECT_FALSE(bridge.selectedGroupId);
}

}  // namespace
}  // namespace orv::ui
