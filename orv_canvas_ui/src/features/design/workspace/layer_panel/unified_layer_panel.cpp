#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/comandi_in_uso.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/scheda_gruppo_livelli.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QString kZone = QStringLiteral("editor");

ToolbarButton* tondo(const char* name, const char* glyph, const char* labelKey, QWidget* parent) {
  auto* button =
      new ToolbarButton(QString::fromUtf8(glyph), S::current()->t(QString::fromLatin1(labelKey)), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(30, 30);
  return button;
}

}  // namespace

UnifiedLayerPanel::UnifiedLayerPanel(ProviderContainer& container, TimerService& timers, Haptics& haptics,
                                     Options options, QWidget* parent)
    : QWidget(parent), container_(container), timers_(timers), haptics_(haptics), options_(options) {
  setObjectName(QStringLiteral("unified_layer_panel"));
  setFixedWidth(kWidth);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 8, 0, 8);
  column_->setSpacing(0);
  buildHeader();
  list_ = new QWidget(this);
  listRows_ = new QVBoxLayout(list_);
  listRows_->setContentsMargins(0, 0, 0, 0);
  listRows_->setSpacing(0);
  column_->addWidget(list_);
  const auto again = [this](const auto&) { rebuild(); };
  watches_.push_back(container_.watch(designScreenBridgeProvider, again));
  watches_.push_back(container_.watch(unifiedSelectionEpochProvider, again));
  rebuild();
}

UnifiedLayerPanel::~UnifiedLayerPanel() {
  watches_.clear();
}

std::shared_ptr<DesignScreenBridge> UnifiedLayerPanel::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

ToolbarButton* UnifiedLayerPanel::headerButton(const QString& name) const {
  return header_->findChild<ToolbarButton*>(name);
}

LayerCard* UnifiedLayerPanel::card(const QString& layerId) const {
  const auto it = cards_.find(layerId);
  return it == cards_.end() ? nullptr : it->second;
}

void UnifiedLayerPanel::buildHeader() {
  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("livelli_testata"));
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(12, 0, 8, 6);
  row->setSpacing(4);
  title_ = settings_kit::makeLabel(S::current()->t(QStringLiteral("design.layers")), 14, QFont::Bold,
                                   settings_kit::text(), header_);
  row->addWidget(title_, 1);
  ToolbarButton* group = tondo("livelli_gruppo", "\u229E", "design.layer_group_menu", header_);
  group->setOnTap([this] {
    haptics_.impact(HapticImpact::light);
    callIfSet(bridge()->groupChosenLayers, scope_.choiceKey);
  });
  ToolbarButton* merge = tondo("livelli_unisci", "\u29C9", "design.layer_merge_selected", header_);
  merge->setOnTap([this] {
    haptics_.impact(HapticImpact::medium);
    callIfSet(bridge()->mergeChosenLayers, scope_.choiceKey);
  });
  ToolbarButton* stencil = tondo("livelli_stencil", "\u2702", "design.layer_to_stencil", header_);
  stencil->setOnTap([this] {
    haptics_.impact(HapticImpact::medium);
    callIfSet(bridge()->exportPickedLayersToStencil, scope_.choiceKey);
  });
  ToolbarButton* add = tondo("livelli_aggiungi", "+", "design.layer_add", header_);
  add->setOnTap([this] { aggiungi(); });
  // Photos from the gallery, each on a new draft layer of the editor.
  ToolbarButton* photos = tondo("livelli_foto", "\u25A8", "design.add_photos", header_);
  photos->setOnTap([this] {
    haptics_.impact(HapticImpact::light);
    callIfSet(bridge()->addImagesFromGallery);
  });
  ToolbarButton* resize = tondo("livelli_ridimensiona", "\u2922", "design.layer_resize", header_);
  resize->setOnTap([this] { callIfSet(bridge()->beginResizeFloatingSheet, scope_.sheetIndex); });
  ToolbarButton* remove = tondo("livelli_elimina_foglio", "\u2716", "common.delete", header_);
  // The editor asks before the sheet goes: its deletion has no undo.
  remove->setOnTap([this] { callIfSet(bridge()->deleteFloatingSheet, scope_.sheetIndex); });
  for (ToolbarButton* b : {group, merge, stencil, photos, add, resize, remove}) row->addWidget(b);
  column_->addWidget(header_);
}

void UnifiedLayerPanel::updateHeader(const std::vector<LayerInfo>& rows) {
  const auto b = bridge();
  const LayerPanelHeader header = layerPanelHeader(scope_, rows, static_cast<bool>(b->mergeChosenLayers),
                                                   static_cast<bool>(b->exportPickedLayersToStencil));
  ToolbarButton* group = headerButton(QStringLiteral("livelli_gruppo"));
  group->setVisible(header.groupShown);
  group->setEnabled(header.groupEnabled);
  ToolbarButton* merge = headerButton(QStringLiteral("livelli_unisci"));
  merge->setVisible(header.mergeShown);
  merge->setEnabled(header.mergeEnabled);
  headerButton(QStringLiteral("livelli_stencil"))->setVisible(header.stencilShown);
  headerButton(QStringLiteral("livelli_foto"))->setVisible(static_cast<bool>(b->addImagesFromGallery));
  headerButton(QStringLiteral("livelli_ridimensiona"))->setVisible(header.sheetButtons);
  headerButton(QStringLiteral("livelli_elimina_foglio"))->setVisible(header.sheetButtons);
}

void UnifiedLayerPanel::aggiungi() {
  haptics_.impact(HapticImpact::light);
  const auto b = bridge();
  switch (scope_.kind) {
    case LayerPanelScopeKind::activeSheet:
      return callIfSet(b->addLayer);
    case LayerPanelScopeKind::editorZone:
      return callIfSet(b->addLayerToZone, kZone);
    case LayerPanelScopeKind::floatingSheet:
      return callIfSet(b->addFloatingSheetLayer, scope_.sheetIndex);
  }
}

void UnifiedLayerPanel::accendi(const LayerInfo& row, bool visible) {
  const auto b = bridge();
  switch (scope_.kind) {
    case LayerPanelScopeKind::activeSheet:
      return callIfSet(b->setLayerVisible, row.id, visible);
    case LayerPanelScopeKind::editorZone:
      return callIfSet(b->setZoneLayerVisible, kZone, row.id, visible);
    case LayerPanelScopeKind::floatingSheet:
      return callIfSet(b->setSheetLayerVisible, scope_.sheetIndex, row.id, visible);
  }
}

LayerCard* UnifiedLayerPanel::cardFor(const LayerInfo& row) {
  LayerCard*& card = cards_[row.id];
  if (!card) {
    card = new LayerCard(timers_, haptics_, list_);
    card->setObjectName(QStringLiteral("livello_") + row.id);
    ++cardsBuilt_;
  }
  const auto b = bridge();
  const LayerPanelScope scope = scope_;
  const QString id = row.id;
  LayerCard::Callbacks callbacks;
  callbacks.onTap = [this, scope, id] {
    const auto now = bridge();
    switch (scope.kind) {
      case LayerPanelScopeKind::activeSheet:
        return callIfSet(now->selectLayer, id);
      case LayerPanelScopeKind::editorZone:
        return callIfSet(now->selectZoneLayer, kZone, id);
      case LayerPanelScopeKind::floatingSheet:
        return callIfSet(now->selectSheetLayer, scope.sheetIndex, id);
    }
  };
  callbacks.onToggleVisible = [this, row](bool visible) { accendi(row, visible); };
  if (scope.kind != LayerPanelScopeKind::floatingSheet && b->renameLayer)
    callbacks.onRename = [this, id] {
      if (const auto now = bridge(); now->renameLayer) now->renameLayer(id);
    };
  callbacks.onChoose = [this, key = scope.choiceKey, id](bool chosen) {
    callIfSet(bridge()->setLayerPicked, key, id, chosen);
  };
  const bool mark = row.isActive && (b->symmetryVertical || b->symmetryHorizontal || b->symmetryRadial);
  card->present(row, mark, std::move(callbacks));
  return card;
}

void UnifiedLayerPanel::rebuild() {
  const auto b = bridge();
  scope_ = layerPanelScope(*b, options_.sheetIndex, options_.zoneOff);
  const std::vector<LayerInfo> rows = layerPanelRows(*b, scope_);
  updateHeader(rows);
  const std::vector<LayerListEntry> entries = layerListEntries(rows);
  std::vector<QString> keys;
  for (const LayerListEntry& e : entries) keys.push_back(e.key);
  const bool onlyLayers = std::all_of(entries.begin(), entries.end(), [](const LayerListEntry& e) {
    return e.kind == LayerListEntryKind::layer;
  });
  if (onlyLayers && keys == listKeys_ && !keys.empty()) {
    // Same list: only the rows' values change.
    for (const LayerListEntry& e : entries) cardFor(e.rows.front());
  } else {
    buildList(entries);
    listKeys_ = std::move(keys);
  }
  updateCommands(rows);
  osservaPuntatoriChrome(this, this);
  adjustSize();
}

void UnifiedLayerPanel::buildList(const std::vector<LayerListEntry>& entries) {
  while (QLayoutItem* item = listRows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  cards_.clear();
  if (entries.empty()) {
    QLabel* empty = settings_kit::makeLabel(S::current()->t(QStringLiteral("design.layers")), 12,
                                            QFont::Normal, testoSecondario(), list_);
    empty->setObjectName(QStringLiteral("livelli_vuoto"));
    empty->setContentsMargins(12, 6, 12, 6);
    listRows_->addWidget(empty);
    return;
  }
  for (const LayerListEntry& entry : entries) {
    switch (entry.kind) {
      case LayerListEntryKind::layer:
        listRows_->addWidget(cardFor(entry.rows.front()));
        break;
      case LayerListEntryKind::group:
        listRows_->addWidget(groupCard(entry));
        break;
      case LayerListEntryKind::stencilVersions:
        listRows_->addWidget(versionsCard(entry));
        break;
    }
  }
}

QWidget* UnifiedLayerPanel::groupCard(const LayerListEntry& entry) {
  const auto b = bridge();
  const QString group = entry.groupId;
  GruppoMostrato shown;
  shown.groupId = group;
  shown.layerCount = static_cast<int>(entry.rows.size());
  shown.collapsed = std::find(b->collapsedGroupIds.begin(), b->collapsedGroupIds.end(), group) !=
                    b->collapsedGroupIds.end();
  shown.visible =
      std::any_of(entry.rows.begin(), entry.rows.end(), [](const LayerInfo& r) { return r.visible; });
  shown.opacity = entry.rows.front().groupOpacity;
  shown.blend = entry.rows.front().groupBlendMode;
  if (scope_.kind == LayerPanelScopeKind::activeSheet && b->toggleSelectedGroup) {
    ComandiGruppo c;
    c.onSelect = [this, group] { callIfSet(bridge()->toggleSelectedGroup, group); };
    c.onShow = [this, group](bool visible) { callIfSet(bridge()->setGroupVisible, group, visible); };
    c.onOpacity = [this, group](double opacity, bool fine) {
      callIfSet(bridge()->setGroupBlendAndOpacity, group, fine, std::nullopt, opacity);
    };
    c.onBlend = [this, group](const QString& blend) {
      callIfSet(bridge()->setGroupBlendAndOpacity, group, true, blend, std::nullopt);
    };
    c.onSelectLayers = [this, group] { callIfSet(bridge()->selectGroupLayers, group); };
    c.onMerge = [this, group] { callIfSet(bridge()->mergeGroup, group); };
    c.onUngroup = [this, group] { callIfSet(bridge()->dissolveGroup, group); };
    shown.commands = std::move(c);
    shown.selected = b->selectedGroupId == group;
  }
  std::vector<QWidget*> children;
  if (!shown.collapsed)
    for (const LayerInfo& row : entry.rows) children.push_back(cardFor(row));
  auto* card = new SchedaGruppoLivelli(
      std::move(shown), [this, group] { callIfSet(bridge()->toggleGroupCollapsed, group); }, children,
      haptics_, list_);
  card->setObjectName(entry.key);
  return card;
}

QWidget* UnifiedLayerPanel::versionsCard(const LayerListEntry& entry) {
  auto* card = new QWidget(list_);
  card->setObjectName(entry.key);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(4);
  const QString group = entry.groupId;
  const std::vector<LayerInfo> run = entry.rows;
  for (const LayerInfo& version : run) {
    auto* chip = new QPushButton(nomeLivelloMostrato(version.name), card);
    chip->setObjectName(QStringLiteral("versione_") + version.id);
    chip->setCheckable(true);
    chip->setChecked(version.visible);
    connect(chip, &QPushButton::clicked, this, [this, group, run, picked = version.id] {
      const auto b = bridge();
      if (scope_.kind == LayerPanelScopeKind::activeSheet && b->showOnlyGroupLayer)
        return b->showOnlyGroupLayer(picked);
      // One version on at a time: only rows whose visibility differs are switched.
      for (const LayerInfo& r : run)
        if (r.visible != (r.id == picked)) accendi(r, r.id == picked);
    });
    row->addWidget(chip);
  }
  return card;
}

void UnifiedLayerPanel::updateCommands(const std::vector<LayerInfo>& rows) {
  const auto active = std::find_if(rows.begin(), rows.end(), [](const LayerInfo& r) { return r.isActive; });
  if (active != rows.end() && commands_ && commands_->layerId() == active->id)
    return commands_->present(*active);
  // Another layer in use gets a fresh card, with its blend chooser closed.
  if (commands_) {
    commands_->hide();
    commands_->deleteLater();
  }
  commands_.clear();
  if (active == rows.end()) return;
  const auto b = bridge();
  const LayerCommandsOffered offered = layerCommandsOffered(*b, scope_, *active, rows);
  const LayerPanelScope scope = scope_;
  const QString id = active->id;
  ComandiInUsoCallbacks c;
  c.onOpacity = [this, scope, id](double value) {
    const auto now = bridge();
    if (scope.kind == LayerPanelScopeKind::activeSheet) return callIfSet(now->setLayerOpacity, id, value);
    if (scope.kind == LayerPanelScopeKind::editorZone)
      return callIfSet(now->setZoneLayerOpacity, kZone, id, value);
    callIfSet(now->setSheetLayerOpacity, scope.sheetIndex, id, value);
  };
  c.onBlend = [this, scope, id](const QString& blend) {
    const auto now = bridge();
    if (scope.kind == LayerPanelScopeKind::activeSheet) return callIfSet(now->setLayerBlend, id, blend);
    if (scope.kind == LayerPanelScopeKind::editorZone)
      return callIfSet(now->setZoneLayerBlend, kZone, id, blend);
    callIfSet(now->setSheetLayerBlend, scope.sheetIndex, id, blend);
  };
  c.onDuplicate = [this, scope, id] {
    const auto now = bridge();
    if (scope.kind == LayerPanelScopeKind::activeSheet) return callIfSet(now->duplicateLayer, id);
    if (scope.kind == LayerPanelScopeKind::editorZone) return callIfSet(now->duplicateZoneLayer, kZone, id);
    callIfSet(now->duplicateSheetLayer, scope.sheetIndex, id);
  };
  if (offered.remove)
    c.onDelete = [this, scope, id] {
      const auto now = bridge();
      if (scope.kind == LayerPanelScopeKind::activeSheet) return callIfSet(now->deleteLayer, id);
      if (scope.kind == LayerPanelScopeKind::editorZone) return callIfSet(now->deleteZoneLayer, kZone, id);
      callIfSet(now->deleteSheetLayer, scope.sheetIndex, id);
    };
  if (offered.mirror) c.onMirror = [this, id] { callIfSet(bridge()->mirrorLayer, id); };
  if (offered.toImage) c.onToImage = [this, id] { callIfSet(bridge()->rasterizeTextLayerById, id); };
  if (offered.alphaLock)
    c.onAlphaLock = [this, id](bool on) { callIfSet(bridge()->setLayerAlphaLock, id, on); };
  if (offered.clipping) c.onClipping = [this, id](bool on) { callIfSet(bridge()->setLayerClipping, id, on); };
  if (offered.filters) c.onFilters = [this, id] { callIfSet(bridge()->openLayerFilters, id); };
  if (offered.mask)
    c.onMask = [this, id](AzioneMaschera action) {
      callIfSet(bridge()->maskAction, id, azioneMascheraName(action));
    };
  commands_ = new ComandiInUso(*active, std::move(c), haptics_, this);
  column_->addWidget(commands_);
  commands_->show();
}

bool UnifiedLayerPanel::eventFilter(QObject* watched, QEvent* event) {
  // Every pointer that goes down on the panel is the chrome's, so the canvas under it never
  // draws with it.
  reportChromePointers(*bridge(), *event);
  return QWidget::eventFilter(watched, event);
}

void UnifiedLayerPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor border(0x5A, 0x66, 0x78);
  border.setAlphaF(0.28f);
  painter.setPen(border);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

}  // namespace orv::ui
