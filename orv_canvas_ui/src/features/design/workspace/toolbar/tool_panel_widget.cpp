#include "orv_canvas_ui/src/features/design/workspace/toolbar/tool_panel_widget.h"

#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/unified_stencil_paper_panel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr QRgb kPanelAccent = 0xFF6B7280;

std::shared_ptr<DesignScreenBridge> bridgeOf(ProviderContainer& container) {
  return container.read(designScreenBridgeProvider);
}

// The active row's layer of a floating sheet, else its first row's; none without rows.
std::optional<QString> activeLayerOf(const std::vector<LayerInfo>& rows) {
  for (const LayerInfo& row : rows)
    if (row.isActive) return row.id;
  if (!rows.empty()) return rows.front().id;
  return std::nullopt;
}

}  // namespace

QString sheetTilesLabel(int tiles) {
  const auto strings = S::current();
  if (tiles < 2) return strings->t(QStringLiteral("workspace.export_sheets_one"));
  return strings->t(QStringLiteral("workspace.export_sheets_many"),
                    {{QStringLiteral("count"), QString::number(tiles)}});
}

void captureShareAnchorAndExport(DesignScreenBridge& bridge, const QWidget* control) {
  if (control && control->width() > 0 && control->height() > 0)
    bridge.shareAnchorRect = QRectF(control->mapToGlobal(QPointF(0, 0)), QSizeF(control->size()));
  if (bridge.openShareDialog) bridge.openShareDialog(WorkspaceMegaSection::editor);
}

std::vector<SectionAction> actionsForSection(ProviderContainer& container) {
  ProviderContainer* c = &container;
  std::vector<SectionAction> actions;
  actions.push_back(
      {.icon = QStringLiteral("\u25A6"),
       .labelKey = QStringLiteral("workspace.section_export_sheets"),
       .onTap =
           [c] {
             const auto bridge = bridgeOf(*c);
             if (bridge->openShareDialogForSectionName)
               bridge->openShareDialogForSectionName(QStringLiteral("editor"));
           },
       .labelBuilder = [c] { return std::optional(sheetTilesLabel(bridgeOf(*c)->editorSheetTiles)); },
       .key = QStringLiteral("tp_esporta_fogli")});
  // Without the editor's save the button is disabled; the editor publishes its save after
  // the panel is made, so both are read when the panel is refreshed or tapped.
  actions.push_back({.icon = QStringLiteral("\u2B73"),
                     .labelKey = QStringLiteral("design.save_to_portfolio"),
                     .onTap =
                         [c] {
                           if (const auto save = bridgeOf(*c)->saveToPortfolio) save();
                         },
                     .isEnabled = [c] { return static_cast<bool>(bridgeOf(*c)->saveToPortfolio); },
                     .key = QStringLiteral("tp_salva")});
  actions.push_back(
      {.icon = QStringLiteral("\u21EA"),
       .labelKey = QStringLiteral("workspace.section_export"),
       .onTapWithContext = [c](QWidget* button) { captureShareAnchorAndExport(*bridgeOf(*c), button); },
       .key = QStringLiteral("tp_condividi")});
  return actions;
}

std::vector<SectionAction> floatingSheetActions(ProviderContainer& container, int sheetIndex) {
  ProviderContainer* c = &container;
  const auto bridge = bridgeOf(container);
  const auto rows = bridge->floatingSheetLayers.find(sheetIndex);
  const std::vector<LayerInfo> none;
  const std::vector<LayerInfo>& layers = rows == bridge->floatingSheetLayers.end() ? none : rows->second;
  std::vector<SectionAction> actions;
  actions.push_back({.icon = QStringLiteral("\u21EA"),
                     .labelKey = QStringLiteral("workspace.section_export"),
                     .onTap =
                         [c, sheetIndex] {
                           const auto b = bridgeOf(*c);
                           if (b->shareFloatingSheet) b->shareFloatingSheet(sheetIndex);
                         },
                     .key = QStringLiteral("fp_condividi")});
  actions.push_back({.icon = QStringLiteral("\u21B3"),
                     .labelKey = QStringLiteral("workspace.layer_move_all_to_editor"),
                     .onTap =
                         [c, sheetIndex] {
                           const auto b = bridgeOf(*c);
                           if (b->moveFloatingSheetToMother)
                             b->moveFloatingSheetToMother(sheetIndex, std::nullopt);
                         },
                     .key = QStringLiteral("fp_sposta_tutti")});
  const std::optional<QString> active = activeLayerOf(layers);
  if (layers.size() >= 2 && active) {
    actions.push_back({.icon = QStringLiteral("\u2192"),
                       .labelKey = QStringLiteral("workspace.layer_move_active_to_editor"),
                       .onTap =
                           [c, sheetIndex] {
                             const auto b = bridgeOf(*c);
                             const auto now = b->floatingSheetLayers.find(sheetIndex);
                             if (!b->moveFloatingSheetToMother || now == b->floatingSheetLayers.end()) return;
                             if (const auto id = activeLayerOf(now->second))
                               b->moveFloatingSheetToMother(sheetIndex, *id);
                           },
                       .key = QStringLiteral("fp_sposta_attivo")});
  }
  return actions;
}

ToolPanelWidget::ToolPanelWidget(ProviderContainer& container, Haptics& haptics, QWidget* parent)
    : QWidget(parent) {
  setFixedWidth(kToolPanelWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  card_ = new SectionToolPanel(container, QColor::fromRgba(kPanelAccent), actionsForSection(container), this);
  // The column takes the size of what it holds: the card keeps the panel's width, or its
  // labels would be cut to their first letters.
  card_->setFixedWidth(kToolPanelWidth);
  column->addWidget(card_);
  bridgeWatch_ = container.watch(designScreenBridgeProvider, [this](const auto&) { card_->refresh(); });
  auto* paper = new UnifiedStencilPaperPanel(container, QColor::fromRgba(kPanelAccent),
                                             WorkspaceMegaSection::editor, haptics, this);
  paper->setFixedWidth(kToolPanelWidth);
  column->addWidget(paper);
  column->setSizeConstraint(QLayout::SetFixedSize);
}

FloatingSheetToolPanel::FloatingSheetToolPanel(ProviderContainer& container, int sheetIndex, QWidget* parent)
    : QWidget(parent), container_(container), sheetIndex_(sheetIndex) {
  setFixedWidth(kToolPanelWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSizeConstraint(QLayout::SetFixedSize);
  refresh();
}

void FloatingSheetToolPanel::refresh() {
  std::vector<SectionAction> actions = floatingSheetActions(container_, sheetIndex_);
  if (card_ && actions.size() == shown_) {
    card_->refresh();
    return;
  }
  // The third action comes and goes with the sheet's second layer.
  if (card_) {
    card_->hide();
    card_->deleteLater();
  }
  shown_ = actions.size();
  card_ = new SectionToolPanel(container_, QColor::fromRgba(kPanelAccent), std::move(actions), this);
  card_->setFixedWidth(kToolPanelWidth);
  layout()->addWidget(card_);
  card_->show();
}

}  // namespace orv::ui
