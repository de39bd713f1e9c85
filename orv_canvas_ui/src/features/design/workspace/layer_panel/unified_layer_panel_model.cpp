#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel_model.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

LayerPanelScope layerPanelScope(const DesignScreenBridge& bridge, std::optional<int> sheetIndex,
                                bool zoneOff) {
  if (sheetIndex)
    return {LayerPanelScopeKind::floatingSheet, *sheetIndex, QStringLiteral("float:%1").arg(*sheetIndex)};
  if (!zoneOff && bridge.zoneLayers.contains(QStringLiteral("editor")))
    return {LayerPanelScopeKind::editorZone, -1, QStringLiteral("zone:editor")};
  return {LayerPanelScopeKind::activeSheet, -1, QStringLiteral("active")};
}

std::vector<LayerInfo> layerPanelRows(const DesignScreenBridge& bridge, const LayerPanelScope& scope) {
  switch (scope.kind) {
    case LayerPanelScopeKind::floatingSheet: {
      const auto it = bridge.floatingSheetLayers.find(scope.sheetIndex);
      return it == bridge.floatingSheetLayers.end() ? std::vector<LayerInfo>{} : it->second;
    }
    case LayerPanelScopeKind::editorZone: {
      const auto it = bridge.zoneLayers.find(QStringLiteral("editor"));
      return it == bridge.zoneLayers.end() ? std::vector<LayerInfo>{} : it->second;
    }
    case LayerPanelScopeKind::activeSheet:
      break;
  }
  return bridge.layers;
}

LayerPanelHeader layerPanelHeader(const LayerPanelScope& scope, const std::vector<LayerInfo>& rows,
                                  bool canMerge, bool canSendToStencil) {
  const auto chosen = std::count_if(rows.begin(), rows.end(), [](const LayerInfo& r) { return r.picked; });
  const bool floating = scope.kind == LayerPanelScopeKind::floatingSheet;
  return {.groupShown = !floating || chosen >= 2,
          .groupEnabled = chosen >= 2,
          .mergeShown = !floating && canMerge,
          .mergeEnabled = chosen >= 2,
          .sheetButtons = floating,
          .stencilShown = canSendToStencil && chosen >= 1};
}

namespace {

bool grouped(const LayerInfo& row) {
  return row.groupId && !row.groupId->isEmpty();
}

}  // namespace

std::vector<LayerListEntry> layerListEntries(const std::vector<LayerInfo>& rows) {
  std::vector<LayerListEntry> entries;
  std::map<QString, int> runsOfGroup;
  for (auto it = rows.rbegin(); it != rows.rend();) {
    if (!grouped(*it)) {
      entries.push_back({LayerListEntryKind::layer, it->id, {}, {*it}});
      ++it;
      continue;
    }
    const QString group = *it->groupId;
    LayerListEntry run{LayerListEntryKind::group, {}, group, {}};
    for (; it != rows.rend() && grouped(*it) && *it->groupId == group; ++it) run.rows.push_back(*it);
    const int position = runsOfGroup[group]++;
    run.key = QStringLiteral("group:") + group + (position ? QStringLiteral("#%1").arg(position) : QString());
    if (group.startsWith(QLatin1String(kStencilVersioniPrefix))) {
      run.kind = LayerListEntryKind::stencilVersions;
      std::stable_sort(run.rows.begin(), run.rows.end(), [](const LayerInfo& a, const LayerInfo& b) {
        return numeroVersione(a.name) < numeroVersione(b.name);
      });
    }
    entries.push_back(std::move(run));
  }
  return entries;
}

int layerPercent(double opacity) {
  if (!std::isfinite(opacity)) return 0;
  return int(std::round(opacity * 100));
}

QString nomeFusione(const QString& blend, const S& strings) {
  return strings.t(blend == QLatin1String("multiply") ? QStringLiteral("design.layer_blend_multiply")
                                                      : QStringLiteral("design.layer_blend_normal"));
}

QString layerSubtitle(const LayerInfo& row, const S& strings) {
  if (!row.visible) return strings.t(QStringLiteral("design.layer_hidden"));
  if (row.clipped) return strings.t(QStringLiteral("design.layer_agganciato"));
  if (row.bucketGuide) return strings.t(QStringLiteral("design.layer_guida_secchiello"));
  if (row.mask) return strings.t(QStringLiteral("design.layer_con_maschera"));
  if (row.alphaLock) return strings.t(QStringLiteral("design.layer_dentro_la_linea"));
  const QString percent = QStringLiteral(" \u00B7 %1%").arg(layerPercent(row.opacity));
  if (row.isBody3d) return strings.t(QStringLiteral("design.layer_kind_corpo3d")) + percent;
  const QString textWord = strings.t(QStringLiteral("workspace.unified_cat_text"));
  const QString kind = row.hasText && row.name != textWord ? textWord : nomeFusione(row.blendMode, strings);
  return kind + percent;
}

LayerCommandsOffered layerCommandsOffered(const DesignScreenBridge& bridge, const LayerPanelScope& scope,
                                          const LayerInfo& row, const std::vector<LayerInfo>& rows) {
  const bool active = scope.kind == LayerPanelScopeKind::activeSheet;
  const bool symmetry = bridge.symmetryVertical || bridge.symmetryHorizontal || bridge.symmetryRadial;
  return {.mirror = active && symmetry,
          .remove = rows.size() >= 2,
          .toImage = row.hasText,
          .alphaLock = active,
          .clipping = active && !rows.empty() && rows.front().id != row.id,
          .mask = active && static_cast<bool>(bridge.maskAction),
          .filters = active && static_cast<bool>(bridge.openLayerFilters)};
}

}  // namespace orv::ui
