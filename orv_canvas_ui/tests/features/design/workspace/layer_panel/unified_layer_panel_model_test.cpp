#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel_model.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

LayerInfo groupedRow(const char* id, std::optional<QString> group = std::nullopt, const char* name = "") {
  LayerInfo r;
  r.id = QString::fromLatin1(id);
  r.name = QString::fromUtf8(name);
  r.groupId = std::move(group);
  r.blendMode = QStringLiteral("normal");
  return r;
}

TEST(LayerPanelModel, TheScopeFollowsTheSheetIndexThenTheEditorZone) {
  DesignScreenBridge bridge;
  bridge.layers = {groupedRow("a")};
  EXPECT_EQ(layerPanelScope(bridge, std::nullopt, false).choiceKey, QStringLiteral("active"));
  bridge.zoneLayers[QStringLiteral("editor")] = {groupedRow("z1"), groupedRow("z2")};
  const LayerPanelScope zone = layerPanelScope(bridge, std::nullopt, false);
  EXPECT_EQ(zone.kind, LayerPanelScopeKind::editorZone);
  EXPECT_EQ(zone.choiceKey, QStringLiteral("zone:editor"));
  EXPECT_EQ(layerPanelRows(bridge, zone).size(), 2u);
  EXPECT_EQ(layerPanelScope(bridge, std::nullopt, true).kind, LayerPanelScopeKind::activeSheet);
  const LayerPanelScope floating = layerPanelScope(bridge, 3, true);
  EXPECT_EQ(floating.choiceKey, QStringLiteral("float:3"));
  EXPECT_TRUE(layerPanelRows(bridge, floating).empty()) << "no entry for sheet 3";
}

TEST(LayerPanelModel, HeaderButtonsByScopeAndChosenCount) {
  struct Case {
    LayerPanelScopeKind kind;
    int chosen;
    bool canMerge;
    LayerPanelHeader header;
  } const cases[] = {
      {LayerPanelScopeKind::activeSheet, 1, true, {true, false, true, false, false}},
      {LayerPanelScopeKind::editorZone, 2, true, {true, true, true, true, false}},
      {LayerPanelScopeKind::editorZone, 2, false, {true, true, false, true, false}},
      {LayerPanelScopeKind::floatingSheet, 1, true, {false, false, false, false, true}},
      {LayerPanelScopeKind::floatingSheet, 2, true, {true, true, false, true, true}},
  };
  for (const Case& c : cases) {
    std::vector<LayerInfo> rows{groupedRow("a"), groupedRow("b"), groupedRow("c")};
    for (int i = 0; i < c.chosen; ++i) rows[std::size_t(i)].picked = true;
    EXPECT_EQ(layerPanelHeader({c.kind, 0, {}}, rows, c.canMerge), c.header) << int(c.kind) << c.chosen;
    // The send to the stencil shows for any ticked layer once the editor offers it.
    LayerPanelHeader sending = c.header;
    sending.stencilShown = c.chosen > 0;
    EXPECT_EQ(layerPanelHeader({c.kind, 0, {}}, rows, c.canMerge, true), sending) << int(c.kind) << c.chosen;
  }
  std::vector<LayerInfo> none{groupedRow("a")};
  EXPECT_FALSE(layerPanelHeader({LayerPanelScopeKind::activeSheet, 0, {}}, none, true, true).stencilShown);
}

TEST(LayerPanelModel, RunsOfAGroupAreCardsTopFirstAndStencilVersionsSortByNumber) {
  const QString g = QStringLiteral("G1");
  const QString v = gruppoVersioniDi(QStringLiteral("src"));
  // Bottom first, as published.
  const std::vector<LayerInfo> rows{groupedRow("v3", v, "v3 \u00B7 Fine"),
                                    groupedRow("x", v, "Extra"),
                                    groupedRow("v1", v, "v1 \u00B7 Fine"),
                                    groupedRow("a", g),
                                    groupedRow("loose"),
                                    groupedRow("b", g),
                                    groupedRow("c", g),
                                    groupedRow("top")};
  const std::vector<LayerListEntry> entries = layerListEntries(rows);
  QStringList keys;
  for (const LayerListEntry& e : entries) keys << e.key;
  EXPECT_EQ(keys, (QStringList{"top", "group:G1", "loose", "group:G1#1", "group:" + v}));
  EXPECT_EQ(entries[1].rows.size(), 2u);
  EXPECT_EQ(entries[1].rows[0].id, QStringLiteral("c"));
  EXPECT_EQ(entries[3].rows.size(), 1u);
  ASSERT_EQ(entries[4].kind, LayerListEntryKind::stencilVersions);
  QStringList order;
  for (const LayerInfo& r : entries[4].rows) order << r.id;
  EXPECT_EQ(order, (QStringList{"x", "v1", "v3"}));
}

TEST(LayerPanelModel, VersionNamesAndNumbers) {
  EXPECT_EQ(nomeVersioneStencil(4, QStringLiteral("Fine")), QStringLiteral("v4 \u00B7 Fine"));
  struct Case {
    const char* name;
    std::int64_t number;
  } const cases[] = {{"v12 x", 12},
                     {"V12", 0},
                     {"av3", 0},
                     {"v", 0},
                     {"v4 \u00B7 Fine", 4},
                     {"v99999999999999999999", std::numeric_limits<std::int64_t>::max()}};
  for (const Case& c : cases) EXPECT_EQ(numeroVersione(QString::fromUtf8(c.name)), c.number) << c.name;
}

TEST(LayerPanelModel, TheSubtitleTakesTheFirstRuleThatApplies) {
  const S strings(QStringLiteral("en"), Json::object(), {});
  const auto with = [](auto change) {
    LayerInfo r = groupedRow("a", std::nullopt, "Ink");
    r.opacity = 0.125;
    change(r);
    return r;
  };
  struct Case {
    const char* what;
    LayerInfo row;
    QString subtitle;
  } const cases[] = {
      {"hidden wins", with([](LayerInfo& r) {
         r.visible = false, r.clipped = true, r.alphaLock = true, r.mask = MascheraInfo{};
       }),
       "design.layer_hidden"},
      {"clipped", with([](LayerInfo& r) { r.clipped = true, r.bucketGuide = true; }),
       "design.layer_agganciato"},
      {"guide", with([](LayerInfo& r) { r.bucketGuide = true, r.mask = MascheraInfo{}; }),
       "design.layer_guida_secchiello"},
      {"mask", with([](LayerInfo& r) { r.mask = MascheraInfo{}, r.alphaLock = true; }),
       "design.layer_con_maschera"},
      {"lock", with([](LayerInfo& r) { r.alphaLock = true; }), "design.layer_dentro_la_linea"},
      {"body", with([](LayerInfo& r) { r.isBody3d = true; }), "design.layer_kind_corpo3d \u00B7 13%"},
      {"plain", with([](LayerInfo&) {}), "design.layer_blend_normal \u00B7 13%"},
      {"multiply", with([](LayerInfo& r) { r.blendMode = "multiply", r.opacity = 0.994; }),
       "design.layer_blend_multiply \u00B7 99%"},
      {"text", with([](LayerInfo& r) { r.hasText = true; }), "workspace.unified_cat_text \u00B7 13%"},
      {"text named as the word", with([](LayerInfo& r) {
         r.hasText = true, r.name = "workspace.unified_cat_text", r.blendMode = "screen";
       }),
       "design.layer_blend_normal \u00B7 13%"},
  };
  for (const Case& c : cases) EXPECT_EQ(layerSubtitle(c.row, strings), c.subtitle) << c.what;
}

TEST(LayerPanelModel, CommandsOfTheLayerInUseByScope) {
  DesignScreenBridge bridge;
  const std::vector<LayerInfo> two{groupedRow("bottom"), groupedRow("top")};
  const std::vector<LayerInfo> one{groupedRow("only")};
  bridge.maskAction = [](const QString&, const QString&) {};
  struct Case {
    const char* what;
    LayerPanelScopeKind kind;
    bool symmetry;
    const std::vector<LayerInfo>* rows;
    std::size_t active;
    LayerCommandsOffered offered;
  } const cases[] = {
      {"active top",
       LayerPanelScopeKind::activeSheet,
       false,
       &two,
       1,
       {false, true, false, true, true, true, false}},
      {"active bottom",
       LayerPanelScopeKind::activeSheet,
       true,
       &two,
       0,
       {true, true, false, true, false, true, false}},
      {"single layer",
       LayerPanelScopeKind::activeSheet,
       false,
       &one,
       0,
       {false, false, false, true, false, true, false}},
      {"zone",
       LayerPanelScopeKind::editorZone,
       true,
       &two,
       1,
       {false, true, false, false, false, false, false}},
      {"floating",
       LayerPanelScopeKind::floatingSheet,
       true,
       &two,
       1,
       {false, true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    bridge.symmetryRadial = c.symmetry;
    EXPECT_EQ(layerCommandsOffered(bridge, {c.kind, 0, {}}, (*c.rows)[c.active], *c.rows), c.offered)
        << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
