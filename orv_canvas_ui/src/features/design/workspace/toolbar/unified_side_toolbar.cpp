#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_tool_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/side_color_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_card.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_column.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_drag_handle.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/popup_segnaposto.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

namespace orv::ui {
namespace {

struct SideRow {
  const char* name;
  const char* glyph;
  const char* labelKey;
  const char* explanationKey;
};

// Rows 1 to 13; row 0 is the drag handle.
constexpr SideRow kSideRows[] = {
    {"side_colore", "", "workspace.side_color", nullptr},
    {"side_testo", "T", "workspace.unified_cat_text", nullptr},
    {"side_aggiungi_immagine", "\u2295", "workspace.side_add_image", nullptr},
    {"side_riferimento", "\u25A3", "workspace.side_reference", nullptr},
    {"side_riferimento_personale", "P", "workspace.side_personal_reference", nullptr},
    {"barra-destra-fotocamera", "\u25C9", "workspace.side_fotocamera", "workspace.side_fotocamera_spiega"},
    {"side_quota", "\u25FF", "workspace.side_quota", nullptr},
    {"side_stima", "\u201D", "workspace.side_stima", nullptr},
    {"side_simulazione", "\u2697", "workspace.side_simulazione", nullptr},
    {"side_corpo_cliente", "\u263A", "workspace.side_corpo_cliente", nullptr},
    {"side_analizza_forme", "\u2317", "design.analizza_forme_title", nullptr},
    {"side_impostazioni_editor", "\u2261", "design.settings_editor_title", nullptr},
    {"side_impostazioni", "\u2699", "workspace.settings_title", nullptr},
};

// The measure panel slides open and shut in this time.
constexpr std::int64_t kMeasurePanelMicros = 220'000;

struct MeasureShape {
  MeasureShapeMode mode;
  const char* name;
  const char* glyph;
  const char* labelKey;
};

constexpr MeasureShape kMeasureShapes[] = {
    {MeasureShapeMode::line, "misura-linea", "\u2500", "design.measure_shape_line"},
    {MeasureShapeMode::curve, "misura-curva", "\u223F", "design.measure_shape_curve"},
    {MeasureShapeMode::arc, "misura-arco", "\u25E0", "design.measure_shape_arc"},
};

QString tooltipOf(const SideRow& row, const std::shared_ptr<const S>& strings = S::current()) {
  const QString label = strings->t(QString::fromLatin1(row.labelKey));
  if (!row.explanationKey) return label;
  return QStringLiteral("<div style='max-width:280px'><b>%1</b><br>%2</div>")
      .arg(label.toHtmlEscaped(), strings->t(QString::fromLatin1(row.explanationKey)).toHtmlEscaped());
}

void call(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

double measurePanelTop(double scroll, double available) {
  return std::clamp(287.0 - scroll, 0.0, std::max(0.0, available - 166.0));
}

QRect measurePanelClearOf(const QRect& panel, const std::vector<QRect>& popups, const QRect& bounds) {
  constexpr int kGap = 6;
  QRect placed = panel;
  for (std::size_t tries = 0; tries <= popups.size(); ++tries) {
    const auto hit = std::find_if(popups.begin(), popups.end(),
                                  [&](const QRect& popup) { return popup.intersects(placed); });
    if (hit == popups.end()) return placed;
    QRect above = placed;
    above.moveBottom(hit->top() - 1 - kGap);
    QRect beside = placed;
    beside.moveRight(hit->left() - 1 - kGap);
    if (above.top() >= bounds.top()) {
      placed = above;
    } else if (beside.left() >= bounds.left()) {
      placed = beside;
    } else {
      break;
    }
  }
  return panel;
}

UnifiedSideToolbar::UnifiedSideToolbar(ToolbarServices services, Callbacks callbacks, QWidget* parent)
    : WorkspaceChromeLayer(parent),
      services_(services),
      callbacks_(std::move(callbacks)),
      _doubleTap(services.timers) {
  buildColumn();
  measureClip_ = new QWidget(this);
  measureClip_->hide();
  ProviderContainer& c = services_.container;
  const auto again = [this](const auto&) { refresh(); };
  watches_.push_back(c.watch(designScreenBridgeProvider, again));
  watches_.push_back(c.watch(unifiedSelectionEpochProvider, again));
  watches_.push_back(c.watch(toolStateProvider, again));
  popupsSubscription_ = ListenerSubscription(ManicoPopupSpostabile::aperti(), [this] { refresh(); });
  refresh();
}

UnifiedSideToolbar::~UnifiedSideToolbar() {
  watches_.clear();
  popupsSubscription_.reset();
  _chiudiStrumenti();
  _doubleTap.dispose();
  _measureCtrl.reset();
}

void UnifiedSideToolbar::_chiudiStrumenti() {
  for (const char* id : kSideToolPopups)
    if (const auto open = ManicoPopupSpostabile::apertoPer(QString::fromLatin1(id))) open->chiudi();
}

std::shared_ptr<DesignScreenBridge> UnifiedSideToolbar::bridge() const {
  return services_.container.read(designScreenBridgeProvider);
}

double UnifiedSideToolbar::top() const {
  return toolbarTop(54, _dragOffset, height());
}

ToolbarButton* UnifiedSideToolbar::button(const QString& objectName) const {
  for (ToolbarButton* b : buttons_)
    if (b->objectName() == objectName) return b;
  return findChild<ToolbarButton*>(objectName);
}

void UnifiedSideToolbar::buildColumn() {
  ToolbarColumn column = ToolbarColumn::build(
      this, QStringLiteral("barra_destra"), [this](double dy) { _onDrag(dy); },
      [this] {
        _dragOffset = 0;
        layoutChrome();
      });
  panel_ = column.panel;
  scroll_ = column.scroll;
  QVBoxLayout* rows = column.rows;
  for (const SideRow& row : kSideRows) {
    const bool colour = row.name == std::string_view("side_colore");
    auto* b = colour ? new _SideColorButton(services_.timers, tooltipOf(row))
                     : new ToolbarButton(QString::fromUtf8(row.glyph), tooltipOf(row));
    b->setObjectName(QString::fromLatin1(row.name));
    buttons_.push_back(b);
    rows->addWidget(b);
  }
  button(QStringLiteral("side_riferimento_personale"))->setLetter(QStringLiteral("P"));
  column.finish(kRows);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutChrome(); });
  aiToolsKey_.attach(button(QStringLiteral("side_stima")));
  simulationKey_.attach(button(QStringLiteral("side_simulazione")));
  shapeAnalysisKey_.attach(button(QStringLiteral("side_analizza_forme")));
  wire();
}

void UnifiedSideToolbar::_rinnovaTesti() {
  const std::shared_ptr<const S> strings = AppLocalizationsScope::of(this);
  for (const SideRow& row : kSideRows) {
    if (ToolbarButton* b = button(QString::fromLatin1(row.name))) b->setToolTip(tooltipOf(row, strings));
  }
}

void UnifiedSideToolbar::wire() {
  button(QStringLiteral("side_testo"))->setOnTap([this] { onTextTap(); });
  button(QStringLiteral("side_stima"))->setOnTap([this] {
    apriChiudiStrumento(QStringLiteral("stima"), QStringLiteral("workspace.side_stima"), aiToolsKey_);
  });
  button(QStringLiteral("side_simulazione"))->setOnTap([this] {
    services_.haptics.impact(HapticImpact::light);
    apriChiudiPannelloSimulazione(services_.container, &simulationKey_, window());
  });
  button(QStringLiteral("side_analizza_forme"))->setOnTap([this] { apriChiudiAnalizzaForme(); });
  button(QStringLiteral("side_impostazioni_editor"))->setOnTap(callbacks_.onEditorSettings);
  button(QStringLiteral("side_impostazioni"))->setOnTap(callbacks_.onGeneralSettings);
}

void UnifiedSideToolbar::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  layoutChrome();
}

void UnifiedSideToolbar::layoutChrome() {
  const int t = int(top());
  const int available = std::max(0, height() - t - 8);
  const int columnHeight = std::min(kRows * kToolbarRowPitch - 1, available);
  panel_->setGeometry(width() - kToolbarButtonSize, t, kToolbarButtonSize, columnHeight);
  if (!measurePanel_) {
    measureClip_->hide();
    return updateHitRegion();
  }
  const double p = measurePanelTop(scroll_->verticalScrollBar()->value(), available);
  const QSize size = measurePanel_->sizeHint();
  // Less than the panel's height left below: it scrolls inside what remains.
  const int h =
      available - p < 166 ? std::min(size.height(), std::max(0, int(available - p))) : size.height();
  const int shown = int(std::lround(size.width() * _measureWidthFactor()));
  const QRect full(width() - kToolbarButtonSize - 6 - size.width(), t + int(p), size.width(), h);
  // A movable popup is drawn over the whole workspace: the panel steps out of its way.
  const QPoint shift = measurePanelClearOf(full, openPopupRects(), rect()).topLeft() - full.topLeft();
  measureClip_->setGeometry(QRect(full.right() + 1 - shown, full.top(), shown, h).translated(shift));
  measurePanel_->setGeometry(shown - size.width(), 0, size.width(), h);
  measureClip_->setVisible(shown > 0);
  updateHitRegion();
}

std::vector<QRect> UnifiedSideToolbar::openPopupRects() {
  std::vector<QRect> rects;
  QWidget* overlay = window();
  for (const QString& name : ManicoPopupSpostabile::aperti().value()) {
    const auto open = ManicoPopupSpostabile::apertoPer(name);
    QWidget* entry = open ? open->entry() : nullptr;
    if (!entry || entry == overlay || entry->window() != overlay) continue;
    // Its moves, as it is dragged or placed, move the panel again.
    entry->installEventFilter(this);
    if (entry->isVisible())
      rects.emplace_back(mapFrom(overlay, entry->mapTo(overlay, QPoint(0, 0))), entry->size());
  }
  return rects;
}

bool UnifiedSideToolbar::eventFilter(QObject* watched, QEvent* event) {
  // Only the open popups' entries are watched besides the layer's own children.
  if (watched->parent() != this && measurePanel_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        layoutChrome();
        break;
      default:
        break;
    }
  }
  return WorkspaceChromeLayer::eventFilter(watched, event);
}

void UnifiedSideToolbar::_onDrag(double dy) {
  _dragOffset = toolbarDragOffset(_dragOffset, dy, -46, height());
  layoutChrome();
}

void UnifiedSideToolbar::openPopup(const std::function<void()>& command) {
  if (!command) return;
  services_.haptics.impact(HapticImpact::medium);
  ManicoPopupSpostabile::chiudiTutti();
  command();
}

void UnifiedSideToolbar::onTextTap() {
  const auto b = bridge();
  const bool active = b->currentTool() == DrawTool::text || b->textAddArmed;
  if (b->apriStrumentoTesto && b->chiudiStrumentoTesto) {
    _doubleTap.tocca(
        QStringLiteral("testo"), active, [this] { openPopup(bridge()->apriStrumentoTesto); },
        [this, active] {
          const auto now = bridge();
          if (active) {
            call(now->chiudiStrumentoTesto);
          } else {
            openPopup(now->apriStrumentoTesto);
          }
        });
    return;
  }
  _doubleTap.tocca(
      QStringLiteral("testo"), active,
      [this] {
        const auto now = bridge();
        if (now->selectCraftTool) now->selectCraftTool(QStringLiteral("text"));
        openPopup(now->toggleTextSettingsPopup);
      },
      [this, active] {
        const auto now = bridge();
        if (now->selectCraftTool)
          now->selectCraftTool(active ? QStringLiteral("pan") : QStringLiteral("text"));
      });
}

void UnifiedSideToolbar::apriChiudiStrumento(const QString& id, const QString& titleKey,
                                             const WidgetKey& anchor) {
  services_.haptics.impact(HapticImpact::light);
  const auto build = bridge()->buildEstimateChromePanel;
  // Without an editor to ask, the popup says the tool is not there.
  if (!build) {
    apriChiudiPopupSegnaposto(id, titleKey, &anchor, window());
    return;
  }
  apriChiudiPopupConCorpo(
      id, titleKey, &anchor, window(), [build] { return build(nullptr); }, 320);
}

void UnifiedSideToolbar::apriChiudiAnalizzaForme() {
  services_.haptics.impact(HapticImpact::light);
  ProviderContainer* container = &services_.container;
  if (const auto open = ManicoPopupSpostabile::apertoPer(QStringLiteral("analizza_forme"))) {
    open->chiudi();
    if (!container->isDisposed()) container->notifier(analizzaFormeProvider)->chiudi();
    return;
  }
  const auto b = bridge();
  if (!b->apriAnalizzaForme || !b->buildAnalizzaFormeChromePanel) {
    mostraAvviso(this, S::current()->t(QStringLiteral("design.select_image_first")));
    return;
  }
  // The editor opens it on the selected image, or asks for one.
  b->apriAnalizzaForme();
  if (container->isDisposed() || !container->notifier(analizzaFormeProvider)->state().aperto) return;
  const auto build = b->buildAnalizzaFormeChromePanel;
  apriChiudiPopupConCorpo(
      QStringLiteral("analizza_forme"), QStringLiteral("design.analizza_forme_title"), &shapeAnalysisKey_,
      window(), [build] { return build(nullptr); }, 320,
      [container] {
        if (!container->isDisposed()) container->notifier(analizzaFormeProvider)->chiudi();
      });
}

QRect UnifiedSideToolbar::measurePanelShown() const {
  return measureClip_->isVisible() ? measureClip_->geometry() : QRect();
}

void UnifiedSideToolbar::runMeasurePanel(bool on, bool firstBuild) {
  if (!_measureCtrl) {
    _measureCtrl = std::make_unique<PanelSlide>(services_.timers, kMeasurePanelMicros, [this] {
      updateMeasurePanel();
      layoutChrome();
    });
  }
  // The first build with the ruler already on shows the panel open at once.
  if (firstBuild) {
    _measureCtrl->openNow();
  } else if (on) {
    _measureCtrl->open();
  } else {
    _measureCtrl->shut();
  }
}

void UnifiedSideToolbar::updateMeasurePanel() {
  const auto b = bridge();
  const bool on = b->measuresRulerActive;
  const std::optional<bool> was = std::exchange(measureWasOn_, on);
  if (was != on && (on || was)) runMeasurePanel(on, !was);
  // Once the ruler is off the panel stays while it slides shut.
  if (!on && _measureWidthFactor() <= 0) {
    if (measurePanel_) {
      measurePanel_->hide();
      measurePanel_->deleteLater();
    }
    measurePanel_.clear();
    return;
  }
  if (!measurePanel_) {
    auto* card = new ToolbarCard(measureClip_);
    card->setObjectName(QStringLiteral("pannello_misura"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    for (const MeasureShape& shape : kMeasureShapes) {
      auto* chip = new ToolbarButton(QString::fromUtf8(shape.glyph),
                                     S::current()->t(QString::fromLatin1(shape.labelKey)), card);
      chip->setObjectName(QString::fromLatin1(shape.name));
      chip->setOnTap([this, mode = shape.mode] {
        services_.haptics.impact(HapticImpact::light);
        if (const auto now = bridge(); now->setMeasureShapeMode) now->setMeasureShapeMode(mode);
      });
      column->addWidget(chip);
    }
    measurePanel_ = card;
    card->show();
  }
  for (const MeasureShape& shape : kMeasureShapes)
    if (auto* chip = measurePanel_->findChild<ToolbarButton*>(QString::fromLatin1(shape.name)))
      chip->setHighlighted(b->measureShapeMode == shape.mode);
}

void UnifiedSideToolbar::refresh() {
  const auto b = bridge();
  auto* colour = static_cast<_SideColorButton*>(button(QStringLiteral("side_colore")));
  if (b->colorButtonKey) b->colorButtonKey->attach(colour);
  // The bridge's operations are read when they run, so the button calls what the editor
  // holds then.
  colour->setInputs({.color = b->penColor(),
                     .hasPucks = !b->colorPucks.empty(),
                     .onTap = [this] { call(bridge()->openColorDisc); },
                     .onDrop =
                         [this](QPointF at, quint32 color) {
                           // The face is let go in the window; the editor takes screen points.
                           if (const auto now = bridge(); now->placeColorPuckAtScreen)
                             now->placeColorPuckAtScreen(window()->mapToGlobal(at), color);
                         },
                     .onDoubleTap = [this] { call(bridge()->clearColorPucks); }});
  ToolbarButton* text = button(QStringLiteral("side_testo"));
  text->setHighlighted(b->currentTool() == DrawTool::text || b->textAddArmed);
  if (b->textButtonKey) b->textButtonKey->attach(text);
  button(QStringLiteral("side_aggiungi_immagine"))->setOnTap(callbacks_.onAddImage);
  ToolbarButton* reference = button(QStringLiteral("side_riferimento"));
  reference->setOnTap(b->toggleClientRefPopup);
  if (b->clientRefButtonKey) b->clientRefButtonKey->attach(reference);
  ToolbarButton* personal = button(QStringLiteral("side_riferimento_personale"));
  personal->setOnTap(b->togglePersonalRefPopup);
  if (b->personalRefButtonKey) b->personalRefButtonKey->attach(personal);
  button(QStringLiteral("barra-destra-fotocamera"))->setOnTap(b->openStencilLiveCamera);
  ToolbarButton* measure = button(QStringLiteral("side_quota"));
  measure->setOnTap(b->toggleMeasuresRulerMode);
  measure->setHighlighted(b->measuresRulerActive);
  const QSet<QString>& open = ManicoPopupSpostabile::aperti().value();
  button(QStringLiteral("side_stima"))->setHighlighted(open.contains(QStringLiteral("stima")));
  button(QStringLiteral("side_simulazione"))->setHighlighted(open.contains(QStringLiteral("simulazione")));
  button(QStringLiteral("side_corpo_cliente"))->setOnTap(b->openClientBody);
  button(QStringLiteral("side_analizza_forme"))
      ->setHighlighted(open.contains(QStringLiteral("analizza_forme")));
  ToolbarButton* editorSettings = button(QStringLiteral("side_impostazioni_editor"));
  editorSettings->setHighlighted(callbacks_.editorSettingsOpen && callbacks_.editorSettingsOpen());
  if (b->editorSettingsButtonKey) b->editorSettingsButtonKey->attach(editorSettings);
  ToolbarButton* generalSettings = button(QStringLiteral("side_impostazioni"));
  generalSettings->setHighlighted(callbacks_.generalSettingsOpen && callbacks_.generalSettingsOpen());
  if (b->generalSettingsButtonKey) b->generalSettingsButtonKey->attach(generalSettings);
  updateMeasurePanel();
  layoutChrome();
}

}  // namespace orv::ui
