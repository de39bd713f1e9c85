// The layers sheet's rows: the tile of one layer, the selected image's blend section and
// the row's bottom sheet of actions.

#include <QCoreApplication>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_toolbar.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QColor kDanger(0xEF, 0x44, 0x44);
constexpr int kDeleteEntryHeight = 48;

// A row's layer as it is now: its index in the edited list and its record, found by id,
// or nothing once the layer or the editor is gone.
struct RowLayer {
  DesignScreenState* state;
  AliveToken alive;
  QString id;

  std::optional<std::pair<int, DesignLayerPtr>> operator()() const {
    if (!alive.isAlive()) return std::nullopt;
    const DesignLayerListPtr layers = CanvasStateAccessors(*state)._docLayers();
    for (int i = 0; i < static_cast<int>(layers->length()); ++i) {
      const DesignLayerPtr& layer = (*layers)[static_cast<std::size_t>(i)];
      if (layer->id == id) return std::make_pair(i, layer);
    }
    return std::nullopt;
  }
  // Changes the layer inside a rebuild.
  void change(const std::function<void(DesignLayer&)>& edit) const {
    if (const auto found = (*this)()) DesignScreenCommandHost(*state).mutate([&] { edit(*found->second); });
  }
  // The GPU canvas shows the document: it is replayed at once.
  void replayIfShown() const {
    if (CanvasStateAccessors(*state)._metalCanvasOverlayVisible())
      DesignScreenRaster(*state)._scheduleMetalDocumentReplay(false);
  }
};

std::optional<DesignLayerTileView> tileView(const RowLayer& row) {
  const auto found = row();
  if (!found) return std::nullopt;
  const int at = found->first;
  const DesignLayerPtr& layer = found->second;
  DesignScreenState& s = *row.state;
  CanvasStateAccessors a(s);
  DesignLayerTileView view;
  view.index = at;
  view.name = nomeLivelloMostrato(layer->name);
  view.groupId = layer->groupId.value_or(QString());
  view.images = static_cast<int>(layer->images.size());
  view.machineStrokes = static_cast<int>(layer->machineStrokes.size());
  view.selected = at == a._docActiveLayerIdx();
  view.wide = s._screenWidget && s._screenWidget->window()->width() >= DesignScreenLayerPanel::kWideScreen;
  view.visible = layer->visible;
  view.opacity = layer->opacity;
  view.blendMode = layer->blendMode;
  view.alphaLock = layer->alphaLock;
  view.clippingMask = layer->clippingMask;
  view.canDelete = a._docLayers()->length() >= 2;
  view.textPendingRaster = DesignScreenExport(s)._layerHasTextPendingRasterization(at);
  return view;
}

// Makes the row's layer the active one.
void activate(const RowLayer& row) {
  const auto found = row();
  if (!found) return;
  const int at = found->first;
  const DesignLayerPtr layer = found->second;
  DesignScreenState& s = *row.state;
  DesignScreenCommandHost(s).mutate([&] {
    DesignScreenTrace(s)._zrTrace(
        QStringLiteral("layer.active"),
        Json{{"idx", at}, {"id", layer->id.toStdString()}, {"name", layer->name.toStdString()}});
    CanvasStateAccessors(s)._docActiveLayerIdx(at);
    if (s._freshMachineStrokesLayerId != layer->id) {
      s._freshMachineStrokes.clear();
      s._freshMachineStrokesLayerId = layer->id;
    }
  });
}

// The switches and sliders of the row.
void bindSettings(DesignLayerTileCallbacks& callbacks, const RowLayer& row) {
  callbacks.onToggleVisible = [row] {
    row.change([](DesignLayer& l) { l.visible = !l.visible; });
    row.replayIfShown();
  };
  callbacks.onOpacity = [row](double opacity) {
    row.change([opacity](DesignLayer& l) { l.opacity = opacity; });
    row.replayIfShown();
  };
  callbacks.onBlendMode = [row](ImageBlendMode mode) {
    row.change([mode](DesignLayer& l) { l.blendMode = mode; });
    if (row.alive.isAlive()) DesignScreenRaster(*row.state)._invalidateLayerCache(row.id, true);
  };
  callbacks.onToggleAlphaLock = [row] { row.change([](DesignLayer& l) { l.alphaLock = !l.alphaLock; }); };
  callbacks.onToggleClipping = [row] {
    if (const auto found = row(); found && found->first > 0)
      row.change([](DesignLayer& l) { l.clippingMask = !l.clippingMask; });
  };
}

// The row's commands, its gestures and the pictures inside it.
void bindCommands(DesignLayerTileCallbacks& callbacks, const RowLayer& row) {
  DesignScreenState* state = row.state;
  callbacks.onRasterize = [state, row] {
    if (const auto found = row()) DesignScreenExport(*state)._flattenLayerAt(found->first);
  };
  callbacks.onDelete = [state, row] {
    if (const auto found = row()) DesignScreenLayersMgmt(*state)._removeLayer(found->first);
  };
  callbacks.onTap = [row] { activate(row); };
  callbacks.onLongPress = [state, row] {
    if (const auto found = row()) DesignScreenLayerPanel(*state)._showLayerContextSheet(found->first);
  };
  callbacks.onSecondaryTap = [state, row](QPoint global) {
    if (const auto found = row()) DesignScreenLayerPanel(*state)._showLayerContextMenu(global, found->first);
  };
  callbacks.buildThumbnail = [state, row](QWidget* into) -> QWidget* {
    const auto found = row();
    if (!found) return nullptr;
    const bool active = found->first == CanvasStateAccessors(*state)._docActiveLayerIdx();
    return DesignScreenLayerThumb(*state)._buildLayerThumbnail(found->second, active, into);
  };
  callbacks.buildImageSection = [state, row](QWidget* into) -> QWidget* {
    const auto found = row();
    if (!found || !DesignScreenImageHelpers(*state)._layerContainsSelected(*found->second)) return nullptr;
    return DesignScreenLayerPanel(*state)._buildLayerImageBlendSection(into);
  };
}

QString sheetGlyph(int value) {
  switch (value) {
    case kLayerDuplicate:
      return QStringLiteral("\u2398");
    case kLayerRename:
      return QStringLiteral("\u270E");
    case kLayerFlatten:
      return QStringLiteral("\u25A3");
    case kLayerGroup:
      return QStringLiteral("\u25A4");
    default:
      return QStringLiteral("\u2716");
  }
}

// The sheet's entries, one button each, closing the sheet with the entry's value.
QWidget* layerSheetEntries(const std::vector<LayerMenuEntry>& entries, const CanvasDialogClose<int>& close) {
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("layer_context_sheet"));
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(12, 0, 12, 0);
  rows->setSpacing(0);
  for (const LayerMenuEntry& entry : entries) {
    auto* button = new QToolButton(column);
    button->setObjectName(QStringLiteral("layer_sheet_%1").arg(entry.value));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(44);
    button->setText(sheetGlyph(entry.value) + QStringLiteral("   ") + S::current()->t(entry.labelKey));
    if (entry.value == kLayerDelete)
      button->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(kDanger.name()));
    QObject::connect(button, &QToolButton::clicked, column, [close, value = entry.value] { close(value); });
    rows->addWidget(button);
  }
  return column;
}

// The action a sheet or menu closed with, on the layer with that id, once it answers;
// nothing when it was dismissed or the editor is gone.
QFuture<void> actOnChoice(QFuture<std::optional<int>> chosen, DesignScreenState& s, const QString& id) {
  DesignScreenState* state = &s;
  return chosen.then(QCoreApplication::instance(),
                     [state, alive = s._aliveToken(), id](const std::optional<int>& value) {
                       if (alive.isAlive() && value)
                         DesignScreenLayerPanel(*state)._runLayerContextAction(*value, id);
                     });
}

}  // namespace

DesignLayerTile* DesignScreenLayerPanel::_buildLayerTile(int index, const DesignLayerPtr& layer,
                                                         QWidget* parent) {
  DesignLayerPtr shown = layer;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!shown && index >= 0 && index < static_cast<int>(layers->length()))
    shown = (*layers)[static_cast<std::size_t>(index)];
  const RowLayer row{&s_, s_._aliveToken(), shown ? shown->id : QString()};
  DesignLayerTileCallbacks callbacks;
  bindSettings(callbacks, row);
  bindCommands(callbacks, row);
  return new DesignLayerTile(
      row.id, [row] { return tileView(row); }, std::move(callbacks), s_._timers(), parent);
}

QWidget* DesignScreenLayerPanel::_buildLayerImageBlendSection(QWidget* parent) {
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image) return new QWidget(parent);
  DesignScreenState* state = &s_;
  const ImageBlendMode current = image->blendMode;
  return new DesignLayerImageBlendSection(
      image->opacity,
      [state, current](const QString& label, ImageBlendMode mode, QWidget* into) {
        return DesignScreenImageToolbar(*state)._blendChip(label, mode, current, into);
      },
      [state, alive = s_._aliveToken(), image](double opacity) {
        if (alive.isAlive()) DesignScreenCommandHost(*state).mutate([&] { image->opacity = opacity; });
      },
      parent);
}

QFuture<void> DesignScreenLayerPanel::_showLayerContextSheet(int index) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (index < 0 || index >= static_cast<int>(layers->length())) return QtFuture::makeReadyFuture();
  const QString id = (*layers)[static_cast<std::size_t>(index)]->id;
  const std::vector<LayerMenuEntry> entries = layerMenuEntries(static_cast<int>(layers->length()));
  QFuture<std::optional<int>> chosen = showCanvasSheet<int>(
      s_._screenWidget, [&](CanvasDialogClose<int> close) { return layerSheetEntries(entries, close); },
      OrvColors::orvCard(s_._screenWidget), kSheetCornerRadius);
  return actOnChoice(chosen, s_, id);
}

QFuture<void> DesignScreenLayerPanel::_showLayerContextMenu(QPoint globalPosition, int index) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  QWidget* window = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!window || index < 0 || index >= static_cast<int>(layers->length())) return QtFuture::makeReadyFuture();
  const QString id = (*layers)[static_cast<std::size_t>(index)]->id;
  std::vector<CanvasMenuEntry<int>> entries;
  for (const LayerMenuEntry& entry : layerMenuEntries(static_cast<int>(layers->length()))) {
    const bool danger = entry.value == kLayerDelete;
    entries.push_back({.value = entry.value,
                       .label = S::current()->t(entry.labelKey),
                       .textColor = danger ? std::optional<QColor>(kDanger) : std::nullopt,
                       .height = danger ? kDeleteEntryHeight : 0});
  }
  const QPoint at = window->mapFromGlobal(globalPosition);
  QFuture<std::optional<int>> chosen =
      showCanvasMenu<int>(s_._screenWidget, entries, QRect(at, at), OrvColors::orvSurface(s_._screenWidget));
  return actOnChoice(chosen, s_, id);
}

}  // namespace orv::ui
