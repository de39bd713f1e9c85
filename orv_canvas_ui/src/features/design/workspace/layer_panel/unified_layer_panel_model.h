#pragma once

// What the layer panel shows, derived from the bridge alone: the scope and its choice key,
// the header's buttons, the list's entries top layer first (loose layers, group runs and
// stencil version runs), each row's subtitle and the commands the card of the layer in use
// offers. Widgets only lay these out.

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"

namespace orv::ui {

struct DesignScreenBridge;
class S;

enum class LayerPanelScopeKind { activeSheet, editorZone, floatingSheet };

struct LayerPanelScope {
  LayerPanelScopeKind kind = LayerPanelScopeKind::activeSheet;
  int sheetIndex = -1;
  // The key of the editor's set of chosen layers: "active", "zone:editor" or "float:<i>".
  QString choiceKey;
  friend bool operator==(const LayerPanelScope&, const LayerPanelScope&) = default;
};

LayerPanelScope layerPanelScope(const DesignScreenBridge& bridge, std::optional<int> sheetIndex,
                                bool zoneOff);
// The scope's rows, bottom layer first; empty when the scope has none published.
std::vector<LayerInfo> layerPanelRows(const DesignScreenBridge& bridge, const LayerPanelScope& scope);

struct LayerPanelHeader {
  bool groupShown = false;
  bool groupEnabled = false;
  bool mergeShown = false;
  bool mergeEnabled = false;
  // Resize and delete of the floating sheet.
  bool sheetButtons = false;
  // The ticked layers go to the stencil.
  bool stencilShown = false;
  friend bool operator==(const LayerPanelHeader&, const LayerPanelHeader&) = default;
};

LayerPanelHeader layerPanelHeader(const LayerPanelScope& scope, const std::vector<LayerInfo>& rows,
                                  bool canMerge, bool canSendToStencil = false);

enum class LayerListEntryKind { layer, group, stencilVersions };

struct LayerListEntry {
  LayerListEntryKind kind = LayerListEntryKind::layer;
  // Unique among siblings: a second run of the same group carries its position.
  QString key;
  QString groupId;
  // The run's rows top first; for stencil versions sorted by version number.
  std::vector<LayerInfo> rows;
};

std::vector<LayerListEntry> layerListEntries(const std::vector<LayerInfo>& rows);

// Opacity as a whole percentage, halves away from zero.
int layerPercent(double opacity);
QString nomeFusione(const QString& blend, const S& strings);
QString layerSubtitle(const LayerInfo& row, const S& strings);

struct LayerCommandsOffered {
  bool mirror = false;
  bool remove = false;
  bool toImage = false;
  bool alphaLock = false;
  bool clipping = false;
  bool mask = false;
  bool filters = false;
  friend bool operator==(const LayerCommandsOffered&, const LayerCommandsOffered&) = default;
};

// `rows` bottom first, as published.
LayerCommandsOffered layerCommandsOffered(const DesignScreenBridge& bridge, const LayerPanelScope& scope,
                                          const LayerInfo& row, const std::vector<LayerInfo>& rows);

}  // namespace orv::ui
