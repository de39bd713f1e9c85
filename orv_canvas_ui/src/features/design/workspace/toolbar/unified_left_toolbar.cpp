#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/ai_slot_rows.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/livelli_dalla_barra.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_card.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_column.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_drag_handle.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"

namespace orv::ui {
namespace {

// The expand card slides open and shut in this time.
constexpr std::int64_t kExpandMicros = 220'000;

struct Row {
  const char* name;
  const char* glyph;
  const char* tooltipKey;
};

// Rows 1 to 7; row 0 is the drag handle.
constexpr Row kLeftRows[] = {
    {"barra_ai", "\u2726", "workspace.unified_cat_genera"},
    {"barra_pennello", "\u270E", "workspace.side_pen"},
    {"barra_gomma", "\u232B", "workspace.tool_eraser"},
    {"barra_selezione", "\u2B1A", "workspace.tool_select"},
    {"barra_simmetria_tasto", "\u21CB", "workspace.sym_mode"},
    {"barra_livelli", "\u2261", "workspace.compatto_foglio_livelli"},
    {"barra_sezioni", "\u25A6", "settings.workspace"},
};

int slotTop(_LeftExpandSlot slot) {
  switch (slot) {
    case _LeftExpandSlot::ai:
      return 41;
    case _LeftExpandSlot::select:
      return 164;
    case _LeftExpandSlot::symmetry:
      return 205;
    case _LeftExpandSlot::sections:
      return 287;
    case _LeftExpandSlot::none:
      break;
  }
  return 0;
}

QString toolTipOf(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

UnifiedLeftToolbar::UnifiedLeftToolbar(ToolbarServices services, Callbacks callbacks, QWidget* parent)
    : WorkspaceChromeLayer(parent),
      services_(services),
      callbacks_(std::move(callbacks)),
      _brushHint(kBrushHintKeys, services.prefs, services.timers),
      _eraserHint(kEraserHintKeys, services.prefs, services.timers),
      _selectHint(kSelectHintKeys, services.prefs, services.timers),
      _doubleTap(services.timers),
      _ctrl(services.timers, kExpandMicros, [this] { layoutChrome(); }) {
  buildColumn();
  expandClip_ = new QWidget(this);
  expandClip_->hide();
  stripSubscription_ = ListenerSubscription(_showLayerStrip, [this] {
    closeOnBack(releaseStripBack_, _showLayerStrip.value(), [this] { _showLayerStrip.setValue(false); });
    buildLayerStrip();
    refresh();
  });
  ProviderContainer& c = services_.container;
  const auto again = [this](const auto&) { refresh(); };
  watches_.push_back(c.watch(designScreenBridgeProvider, again));
  watches_.push_back(c.watch(unifiedSelectionEpochProvider, again));
  watches_.push_back(c.watch(workspaceSectionProvider, again));
  watches_.push_back(c.watch(toolStateProvider, again));
  refresh();
}

UnifiedLeftToolbar::~UnifiedLeftToolbar() {
  watches_.clear();
  _brushTapTimer.cancel();
  _brushHint.hide();
  _eraserTapTimer.cancel();
  _eraserHint.hide();
  _selectTapTimer.cancel();
  _selectHint.hide();
  _doubleTap.dispose();
  stripSubscription_.reset();
  closeOnBack(releaseExpandBack_, false, {});
  closeOnBack(releaseStripBack_, false, {});
  if (!services_.container.isDisposed()) bridge()->aiPanelOpen->setValue(false);
}

std::shared_ptr<DesignScreenBridge> UnifiedLeftToolbar::bridge() const {
  return services_.container.read(designScreenBridgeProvider);
}

double UnifiedLeftToolbar::top() const {
  return toolbarTop(kBaseTop, _dragOffset, height());
}

ToolbarButton* UnifiedLeftToolbar::button(const QString& objectName) const {
  for (ToolbarButton* b : buttons_)
    if (b->objectName() == objectName) return b;
  return findChild<ToolbarButton*>(objectName);
}

void UnifiedLeftToolbar::_rinnovaTesti() {
  const std::shared_ptr<const S> strings = AppLocalizationsScope::of(this);
  for (const Row& row : kLeftRows) {
    if (ToolbarButton* b = button(QString::fromLatin1(row.name)))
      b->setToolTip(strings->t(QString::fromLatin1(row.tooltipKey)));
  }
}

bool UnifiedLeftToolbar::tapWindowsIdle() const {
  return !_brushTapTimer.isActive() && !_eraserTapTimer.isActive() && !_selectTapTimer.isActive() &&
         !_doubleTap.windowOpen();
}

void UnifiedLeftToolbar::buildColumn() {
  ToolbarColumn column = ToolbarColumn::build(
      this, QStringLiteral("barra_sinistra"), [this](double dy) { _onDrag(dy); },
      [this] {
        _dragOffset = 0;
        layoutChrome();
      });
  panel_ = column.panel;
  scroll_ = column.scroll;
  QVBoxLayout* rows = column.rows;
  for (const Row& row : kLeftRows) {
    auto* b = new ToolbarButton(QString::fromUtf8(row.glyph), toolTipOf(row.tooltipKey));
    b->setObjectName(QString::fromLatin1(row.name));
    buttons_.push_back(b);
  }
  button(QStringLiteral("barra_ai"))->setOnTap([this] {
    services_.haptics.impact(HapticImpact::medium);
    _toggle(_LeftExpandSlot::ai);
  });
  button(QStringLiteral("barra_pennello"))->setOnTap([this] { onBrushTap(); });
  button(QStringLiteral("barra_gomma"))->setOnTap([this] { onEraserTap(); });
  button(QStringLiteral("barra_selezione"))->setOnTap([this] { onSelectTap(); });
  button(QStringLiteral("barra_simmetria_tasto"))->setOnTap([this] { onSymmetryTap(); });
  button(QStringLiteral("barra_livelli"))->setOnTap([this] {
    _showLayerStrip.setValue(!_showLayerStrip.value());
  });
  button(QStringLiteral("barra_sezioni"))->setOnTap([this] {
    services_.haptics.impact(HapticImpact::medium);
    _toggle(_LeftExpandSlot::sections);
  });
  _selectKey.attach(button(QStringLiteral("barra_selezione")));
  for (ToolbarButton* b : buttons_) {
    QWidget* cell = b;
    if (b->objectName() == QLatin1String("barra_selezione"))
      cell = new SpiegazioneAlToccoLungo(b, QStringLiteral("workspace.spiega_selezione_titolo"),
                                         QStringLiteral("workspace.spiega_selezione_testo"), services_.timers,
                                         services_.haptics);
    if (b->objectName() == QLatin1String("barra_simmetria_tasto"))
      cell = new SpiegazioneAlToccoLungo(b, QStringLiteral("workspace.spiega_simmetria_titolo"),
                                         QStringLiteral("workspace.spiega_simmetria_testo"), services_.timers,
                                         services_.haptics);
    rows->addWidget(cell);
  }
  column.finish(kRows);
}

void UnifiedLeftToolbar::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  layoutChrome();
}

void UnifiedLeftToolbar::layoutChrome() {
  const int t = int(top());
  const int available = std::max(0, height() - t - 8);
  const int columnHeight = std::min(kRows * kToolbarRowPitch - 1, available);
  panel_->setGeometry(0, t, kToolbarButtonSize, columnHeight);
  int right = kToolbarButtonSize;
  if (expandCard_) {
    const int want = _expanded == _LeftExpandSlot::ai ? 400 : 420;
    const int maxWidth = std::min(want, std::max(180, width() - 52));
    expandCard_->setMaximumWidth(maxWidth);
    expandCard_->adjustSize();
    const int w = std::min(maxWidth, expandCard_->sizeHint().width());
    const int h = expandCard_->sizeHint().height();
    expandCard_->setGeometry(0, 0, w, h);
    // The card slides open from the toolbar: only the share the animation reached shows.
    const int shown = int(std::lround(w * _widthFactor()));
    expandClip_->setGeometry(kToolbarButtonSize + 6, t + slotTop(_expanded), shown, h);
    expandClip_->setVisible(shown > 0);
    if (shown > 0) right = expandClip_->geometry().right() + 1;
  } else {
    expandClip_->hide();
  }
  if (layerStrip_) {
    const int stripMax = std::max(160, available - 246);
    auto* strip = static_cast<LivelliDallaBarra*>(layerStrip_.data());
    strip->setMaximumHeightOf(stripMax);
    const QSize size = strip->sizeHint().boundedTo(QSize(360, stripMax));
    strip->setGeometry(right + 8, t + 246, size.width(), size.height());
  }
  updateHitRegion();
}

void UnifiedLeftToolbar::_onDrag(double dy) {
  _dragOffset = toolbarDragOffset(_dragOffset, dy, 8 - kBaseTop, height());
  layoutChrome();
}

QRect UnifiedLeftToolbar::expandCardShown() const {
  return expandClip_->isVisible() ? expandClip_->geometry() : QRect();
}

void UnifiedLeftToolbar::_toggle(_LeftExpandSlot slot) {
  _expanded = _expanded == slot ? _LeftExpandSlot::none : slot;
  // Going from one slot to another goes on from where the card stands.
  if (_expanded == _LeftExpandSlot::none) {
    _ctrl.shut();
  } else {
    _ctrl.open();
  }
  bridge()->aiPanelOpen->setValue(_expanded == _LeftExpandSlot::ai);
  closeOnBack(releaseExpandBack_, _expanded != _LeftExpandSlot::none, [this] { _collapse(); });
  buildExpandCard();
  refresh();
}

void UnifiedLeftToolbar::_collapse() {
  if (_expanded == _LeftExpandSlot::none) return;
  _expanded = _LeftExpandSlot::none;
  _ctrl.shut();
  bridge()->aiPanelOpen->setValue(false);
  closeOnBack(releaseExpandBack_, false, {});
  buildExpandCard();
  refresh();
}

void UnifiedLeftToolbar::closeOnBack(CanvasBackController::Step& release, bool open,
                                     CanvasBackController::Step close) {
  if (open == static_cast<bool>(release)) return;
  if (!open) {
    std::exchange(release, nullptr)();
    return;
  }
  if (services_.container.isDisposed()) return;
  release = services_.container.read(canvasBackControllerProvider)->registerOverlay(std::move(close));
}

void UnifiedLeftToolbar::openSlotPanel(_LeftExpandSlot slot) {
  services_.haptics.impact(HapticImpact::medium);
  if (_expanded != slot) _toggle(slot);
}

void UnifiedLeftToolbar::openPopup(const std::function<void()>& command) {
  if (!command) return;
  services_.haptics.impact(HapticImpact::medium);
  _collapse();
  ManicoPopupSpostabile::chiudiTutti();
  command();
}

bool UnifiedLeftToolbar::symmetryOn() const {
  const auto b = bridge();
  return b->symmetryVertical || b->symmetryHorizontal || b->symmetryRadial;
}

void UnifiedLeftToolbar::onBrushTap() {
  const auto b = bridge();
  const bool active = b->currentTool() == DrawTool::pen || b->currentTool() == DrawTool::machine;
  toolTap({.timer = _brushTapTimer,
           .hint = _brushHint,
           .active = active,
           .tool = QStringLiteral("brush"),
           .anchor = b->brushButtonKey.get(),
           .popup = b->toggleBrushPopup,
           .selectOnSecondTap = false});
}

void UnifiedLeftToolbar::onEraserTap() {
  const auto b = bridge();
  toolTap({.timer = _eraserTapTimer,
           .hint = _eraserHint,
           .active = b->currentTool() == DrawTool::eraser,
           .tool = QStringLiteral("eraser"),
           .anchor = b->eraserButtonKey.get(),
           .popup = b->toggleEraserPopup,
           .selectOnSecondTap = true});
}

void UnifiedLeftToolbar::toolTap(const ToolTap& tap) {
  const auto b = bridge();
  // The press of this tap has just closed the active tool's popup through its veil.
  if (tap.active && VeloPopup::puntatoreChiusura()) {
    tap.timer.cancel();
    return;
  }
  // A tap on the active tool, or a second tap inside the window, opens the tool's popup.
  if (tap.active || tap.timer.isActive()) {
    tap.timer.cancel();
    tap.hint.hide();
    if (tap.selectOnSecondTap && b->selectCraftTool) b->selectCraftTool(tap.tool);
    openPopup(tap.popup);
    return;
  }
  tap.timer = services_.timers.oneShot(kDoppioToccoMicros, [] {});
  _collapse();
  if (b->selectCraftTool) b->selectCraftTool(tap.tool);
  tap.hint.maybeShow(this, tap.anchor);
}

void UnifiedLeftToolbar::onSelectTap() {
  const auto b = bridge();
  const auto enterRectangle = [this] {
    if (callbacks_.onSelectMode) callbacks_.onSelectMode(QStringLiteral("rectangle"));
  };
  if (b->isSelectToolActive() || _selectTapTimer.isActive()) {
    _selectTapTimer.cancel();
    _selectHint.hide();
    if (b->currentTool() != DrawTool::select) enterRectangle();
    if (_expanded == _LeftExpandSlot::select) {
      _collapse();
    } else {
      openSlotPanel(_LeftExpandSlot::select);
    }
    return;
  }
  _selectTapTimer = services_.timers.oneShot(kDoppioToccoMicros, [] {});
  _collapse();
  enterRectangle();
  _selectHint.maybeShow(this, &_selectKey);
}

void UnifiedLeftToolbar::onSymmetryTap() {
  _doubleTap.tocca(
      QStringLiteral("simmetria"), symmetryOn(), [this] { openSlotPanel(_LeftExpandSlot::symmetry); },
      [this] {
        _collapse();
        const auto b = bridge();
        if (symmetryOn()) {
          if (b->clearSymmetry) b->clearSymmetry();
        } else if (callbacks_.onSelectMode) {
          callbacks_.onSelectMode(_lastSymmetryMode);
        }
      });
}

void UnifiedLeftToolbar::dropBrushPuck(QPoint faceTopLeft, double pathLength) {
  const auto b = bridge();
  const std::optional<QString> id = b->currentBrushId();
  if (pathLength <= 12 || !id || id->isEmpty() || !b->placeBrushPuckAtScreen) return;
  // The dragged face is 40 px: the puck goes where its centre was let go, on the screen.
  b->placeBrushPuckAtScreen(QPointF(window()->mapToGlobal(faceTopLeft + QPoint(20, 20))), *id, b->penColor(),
                            b->currentBrushLabel().value_or(QString()));
}

void UnifiedLeftToolbar::livelloLibero() {
  const auto b = bridge();
  if (b->currentTool() == DrawTool::layerFrame) {
    if (b->selectCraftTool) b->selectCraftTool(QStringLiteral("pan"));
  } else if (b->enterLayerFrameDrawMode) {
    b->enterLayerFrameDrawMode();
  }
}

void UnifiedLeftToolbar::buildLayerStrip() {
  if (layerStrip_) {
    layerStrip_->hide();
    layerStrip_->deleteLater();
  }
  layerStrip_.clear();
  if (!_showLayerStrip.value()) {
    layoutChrome();
    return;
  }
  auto* strip = new LivelliDallaBarra(
      services_, bridge()->currentTool() == DrawTool::layerFrame,
      [this] {
        _showLayerStrip.setValue(false);
        livelloLibero();
      },
      this);
  layerStrip_ = strip;
  strip->show();
  layoutChrome();
}

void UnifiedLeftToolbar::refresh() {
  const auto b = bridge();
  const DrawTool tool = b->currentTool();
  const int ready =
      int(b->personalReadyItems.size() + b->projectReadyItems.size() + b->stencilReadyItems.size());
  const bool running = aiSlotHasRunningJob(*b);
  ToolbarButton* ai = button(QStringLiteral("barra_ai"));
  ai->setHighlighted(_expanded == _LeftExpandSlot::ai);
  ai->setBadge(toolbarBadgeText(ready));
  ai->setBusyRing(ready == 0 && running);
  ToolbarButton* brush = button(QStringLiteral("barra_pennello"));
  brush->setHighlighted(tool == DrawTool::pen || tool == DrawTool::machine);
  if (b->brushButtonKey) b->brushButtonKey->attach(brush);
  // Only a brush with an id can be dragged out as a puck.
  const std::optional<QString> brushId = b->currentBrushId();
  if (brushId && !brushId->isEmpty()) {
    brush->setDrag(&services_.timers, [this](QPoint face, double length) { dropBrushPuck(face, length); });
  } else {
    brush->setDrag(nullptr, {});
  }
  ToolbarButton* eraser = button(QStringLiteral("barra_gomma"));
  eraser->setHighlighted(tool == DrawTool::eraser);
  if (b->eraserButtonKey) b->eraserButtonKey->attach(eraser);
  button(QStringLiteral("barra_selezione"))
      ->setHighlighted(_expanded == _LeftExpandSlot::select || b->isSelectToolActive());
  button(QStringLiteral("barra_simmetria_tasto"))
      ->setHighlighted(_expanded == _LeftExpandSlot::symmetry || symmetryOn());
  button(QStringLiteral("barra_livelli"))
      ->setHighlighted(_showLayerStrip.value() || tool == DrawTool::layerFrame);
  button(QStringLiteral("barra_sezioni"))->setHighlighted(_expanded == _LeftExpandSlot::sections);
  updateExpandHighlights();
  if (layerStrip_)
    static_cast<LivelliDallaBarra*>(layerStrip_.data())->setFreeLayerActive(tool == DrawTool::layerFrame);
  layoutChrome();
}

}  // namespace orv::ui
