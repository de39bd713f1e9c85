#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/popup_trascinabile.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/async.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

QString popupText(const QString& key) {
  return S::current()->t(key);
}

// The popup's overlay entry over the editor's window: the veil, and the card dragged by its
// header. It holds the face it shows, so that closing forgets it.
class BrushPopupOverlay final : public QWidget {
 public:
  BrushPopupOverlay(DesignScreenState& s, QWidget* host) : QWidget(host), s_(s) {
    setObjectName(QStringLiteral("brush-popup"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    new VeloPopup(
        [state = &s, alive = s._aliveToken()] {
          if (alive.isAlive()) DesignScreenBrushPopup(*state)._hideBrushPopup();
        },
        this);
  }

  std::optional<QString> settingsId;

  void rebuild() {
    // The card of the brush already shown follows the new values in place, so a slider or
    // the curve keeps its drag.
    if (settingsId && popup_ && scheda_ && scheda_->brushId() == *settingsId) {
      scheda_->aggiorna(DesignScreenPennelloScheda(s_)._inputDellaScheda(*settingsId));
      return;
    }
    const bool settings = settingsId.has_value();
    const std::shared_ptr<WidgetKey> anchor = anchorKey();
    const DesignFloatingPopupGeometry box = DesignFloatingPopupGeometry::compute(
        anchor.get(), this,
        settings ? DesignScreenBrushPopup::kSettingsHeight : DesignScreenBrushPopup::kChooserHeight,
        DesignScreenBrushPopup::kWidth, DesignFloatingPopupOptions{false, true, 0});
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    const auto close = [state, alive] {
      if (alive.isAlive()) DesignScreenBrushPopup(*state)._hideBrushPopup();
    };
    const QString title = settings ? DesignScreenAstuccio(s_)
                                         ._brushCatalogLabel(*settingsId)
                                         .value_or(popupText(QStringLiteral("design.brush_settings_title")))
                                   : popupText(QStringLiteral("design.astuccio_titolo"));
    // The chooser carries a paintbrush, a brush's settings a slider.
    const QIcon icon = glyphIcon(settings ? QStringLiteral("\U0001F39A") : QStringLiteral("\U0001F58C"));
    scheda_ = nullptr;
    // The chooser built again keeps its place in the list.
    int scrolled = 0;
    if (popup_)
      if (auto* old = popup_->findChild<QScrollArea*>(QStringLiteral("brush-popup-scroll")))
        scrolled = old->verticalScrollBar()->value();
    auto* card = new SettingsPopupCard(title, icon, close, settings ? settingsBody() : chooserBody());
    if (auto* scroll = card->findChild<QScrollArea*>(QStringLiteral("brush-popup-scroll"));
        scroll && scrolled > 0)
      QTimer::singleShot(0, scroll, [scroll = QPointer<QScrollArea>(scroll), scrolled] {
        if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
      });
    if (popup_) {
      // The tap that asked for this may still be running inside the old card.
      popup_->setObjectName(QString());
      popup_->hide();
      popup_->deleteLater();
    }
    popup_ = new PopupTrascinabile(QStringLiteral("pennelli"), box.rect().topLeft(), box.rect().size(), card,
                                   44, this);
    popup_->show();
    setMask(QRegion(popup_->geometry()));
    raise();
  }

  PopupTrascinabile* popup() const { return popup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      if (popup_) setMask(QRegion(popup_->geometry()));
    }
    if (popup_ && watched == popup_ && event->type() == QEvent::Move) setMask(QRegion(popup_->geometry()));
    return QWidget::eventFilter(watched, event);
  }
  void childEvent(QChildEvent* event) override {
    if (event->type() == QEvent::ChildPolished)
      if (auto* popup = dynamic_cast<PopupTrascinabile*>(event->child()); popup && popup == popup_)
        popup->installEventFilter(this);
    QWidget::childEvent(event);
  }

 private:
  std::shared_ptr<WidgetKey> anchorKey() const {
    ProviderContainer* container = s_._container();
    if (!container || container->isDisposed()) return nullptr;
    return container->read(designScreenBridgeProvider)->brushButtonKey;
  }

  QWidget* chooserBody() {
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    const bool simulation = CanvasStateAccessors(s_)._activeMachineSimulation();
    const bool penTip = CanvasStateAccessors(s_)._brushId().startsWith(QLatin1String("pen.tip."));
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("brush-popup-chooser"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 4, 12, 14);
    layout->setSpacing(0);
    if (!simulation && !penTip && CanvasStateAccessors(s_)._brushId() == QLatin1String("stamp.secchiello")) {
      layout->addWidget(DesignScreenPennelloScheda(s_)._pannelloSecchiello());
      layout->addSpacing(10);
    }
    DesignScreenBrushCatalog catalog(s_);
    const auto openSettings = [state, alive](const QString& id) {
      if (alive.isAlive()) DesignScreenBrushPopup(*state)._openBrushSettings(id);
    };
    if (simulation) {
      layout->addWidget(new DesignBrushCatalogView(
          {.sections = catalog._brushCatalogSections(true),
           .onOpenSettings = openSettings,
           .settingsTooltip = popupText(QStringLiteral("design.brush_settings_title")),
           .lightCard = true}));
    } else {
      AstuccioView::Props props;
      for (DesignBrushSection& section : catalog._brushCatalogSections(false))
        for (DesignBrushTileData& tile : section.tiles) props.tiles.push_back(std::move(tile));
      props.onOpenSettings = openSettings;
      props.previewColor = QColor::fromRgba(CanvasStateAccessors(s_)._toolState().penColor);
      props.onImport = [state, alive] {
        if (alive.isAlive())
          startUnawaited(u"ZR Design: ", DesignScreenAstuccio(*state)._importaNellAstuccio());
      };
      props.onOwnBrushesChanged = [state, alive] {
        if (alive.isAlive()) DesignScreenAstuccio(*state)._dopoCambioMiei();
      };
      props.prefs = s_._tenantPrefs;
      props.stato = statoAstuccio_;
      layout->addWidget(new AstuccioView(std::move(props)));
    }
    if (simulation && penTip) layout->addWidget(catalog._buildSimNeedleSizeControls());
    if (simulation) layout->addWidget(catalog._buildPenLineCorrection());
    layout->addStretch(1);
    return scrolling(column);
  }

  QWidget* settingsBody() {
    QWidget* body = DesignScreenPennelloScheda(s_)._schedaPennello(*settingsId);
    scheda_ = body->findChild<PennelloScheda*>();
    return body;
  }

  static QWidget* scrolling(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("brush-popup-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
  }

  DesignScreenState& s_;
  PopupTrascinabile* popup_ = nullptr;
  QPointer<PennelloScheda> scheda_;
  // The case's group and search while the popup is open.
  std::shared_ptr<AstuccioView::Stato> statoAstuccio_ = std::make_shared<AstuccioView::Stato>();
};

BrushPopupOverlay* brushOverlayOf(const DesignScreenState& s) {
  return dynamic_cast<BrushPopupOverlay*>(
      s._editorPopups.entries[static_cast<std::size_t>(EditorPopup::brush)].data());
}

}  // namespace

bool DesignScreenBrushPopup::_brushPopupOpen() const {
  return brushOverlayOf(s_) != nullptr;
}

std::optional<QString> DesignScreenBrushPopup::_brushSettingsId() const {
  const BrushPopupOverlay* overlay = brushOverlayOf(s_);
  return overlay ? overlay->settingsId : std::nullopt;
}

void DesignScreenBrushPopup::_toggleBrushPopup() {
  if (_brushPopupOpen()) {
    _hideBrushPopup();
    return;
  }
  QWidget* host = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!host) return;
  DesignScreenLayout(s_)._chiudiPopupPerAprirne();
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  auto* overlay = new BrushPopupOverlay(s_, host);
  s_._editorPopups.entry(EditorPopup::brush) = overlay;
  overlay->rebuild();
  overlay->show();
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  std::function<void()>& remover = s_._editorPopups.backRemover(EditorPopup::brush);
  const std::function<void()> previous = std::exchange(remover, nullptr);
  remover = CanvasStateAccessors(s_)
                ._registraOverlayBack(previous,
                                      [state, alive] {
                                        if (alive.isAlive()) DesignScreenBrushPopup(*state)._hideBrushPopup();
                                      })
                .value_or(nullptr);
}

void DesignScreenBrushPopup::_hideBrushPopup() {
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::brush);
}

void DesignScreenBrushPopup::_rebuildBrushPopup() {
  if (BrushPopupOverlay* overlay = brushOverlayOf(s_)) overlay->rebuild();
}

void DesignScreenBrushPopup::_openBrushSettings(const QString& brushId) {
  BrushPopupOverlay* overlay = brushOverlayOf(s_);
  if (!overlay) return;
  if (!BrushRegistry::instance().byId(brushId)) {
    if (const std::optional<TattooNeedlePreset> preset =
            DesignScreenBrushPuck::_needlePresetFromBrushPuckId(brushId)) {
      // The card of a needle waits for its tip brushes.
      startUnawaited(u"ZR Design: ", [](DesignScreenState& s, TattooNeedlePreset p) -> QCoro::Task<void> {
        const AliveToken alive = s._aliveToken();
        co_await DesignScreenSettingsBrushes(s)._applyPenNeedle(p);
        if (!alive.isAlive()) co_return;
        BrushPopupOverlay* open = brushOverlayOf(s);
        if (!open) co_return;
        PennelliDiFabbrica::ricorda();
        open->settingsId = penBrushId(p);
        open->rebuild();
      }(s_, *preset));
      return;
    }
  }
  PennelliDiFabbrica::ricorda();
  overlay->settingsId = brushId;
  overlay->rebuild();
}

void DesignScreenBrushPopup::_closeBrushSettings() {
  BrushPopupOverlay* overlay = brushOverlayOf(s_);
  if (!overlay) return;
  overlay->settingsId.reset();
  overlay->rebuild();
}

void DesignScreenBrushPopup::_onBrushSettingChanged(const StampBrush& brush) {
  BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(brush));
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    UserBrushPrefs::scheduleSaveFromRegistry(container->read(preferencesProvider));
  if (brush.id == CanvasStateAccessors(s_)._brushId() || brush.id == penBrushId(s_._penNeedlePreset))
    DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
  _rebuildBrushPopup();
}

void DesignScreenBrushPopup::_activateClassicBrush(DesignBrushPreset preset, std::optional<QString> id) {
  DesignScreenState& s = s_;
  CanvasStateAccessors a(s);
  const QString brushId = id.value_or(MetalCanvasBrushBridge::brushIdForPreset(preset));
  applyBrushPresetToPenState(
      [&](double stabilization, double minDistancePx, bool speedOpacity, double width, bool pressureWidth) {
        // The id first: the stabilisation setter also tunes the brush current at that moment.
        a._brushId(brushId);
        a._penStabilization(stabilization);
        s._penMinDistancePx = minDistancePx;
        s._penSpeedOpacity = speedOpacity;
        a._penWidth(width);
        s._pressureOn = pressureWidth;
      },
      [&](double wetMix) { s._penWetMix = wetMix; }, preset);
  startUnawaited(u"ZR Design: ", DesignBrushFactory::ensureDefaultsLoaded());
  // The whole pen as its next stroke draws: with the preset's speed opacity and adjustments.
  if (s._metalCanvas && (id || s._metalGeometry)) DesignScreenMetalPointer(s)._syncMetalBrushConfig();
}

void DesignScreenBrushPopup::_activateImportedBrush(const QString& brushId) {
  if (!BrushRegistry::instance().byId(brushId)) return;
  CanvasStateAccessors a(s_);
  a._brushId(brushId);
  s_._pressureOn = true;
  s_._penSpeedOpacity = false;
  startUnawaited(u"ZR Design: ", DesignBrushFactory::ensureDefaultsLoaded());
  DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
}

}  // namespace orv::ui
