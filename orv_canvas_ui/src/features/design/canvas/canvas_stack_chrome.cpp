#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"

#include <QSignalBlocker>
#include <QSlider>

#include "orv_canvas_ui/src/features/design/canvas/canvas_loading_veil.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_precision_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_tool_sidebars.h"
#include "orv_canvas_ui/src/features/design/document/document_controller.h"
#include "orv_canvas_ui/src/features/design/forma_rapida/barra_forma_in_prova.h"
#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_zona_pannello.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/widgets/design_quick_shape_popup.h"
#include "orv_canvas_ui/src/features/design/widgets/design_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/widgets/design_technique_hud.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

constexpr int kQuickShapeLeftPastMargin = 12;
constexpr int kQuickShapeTop = 48;
constexpr int kTrialBarLeftPastMargin = 12;
constexpr int kTrialBarBottom = 12;
constexpr int kZoneBarBottom = 24;
constexpr int kZonePanelLeft = 76;
constexpr int kZonePanelBottom = 100;
constexpr int kHudBottom = 28;
constexpr int kTuningToggleTop = 8;
constexpr int kTuningToggleRight = 12;
constexpr int kTuningNoticeMs = 4000;

}  // namespace

CanvasStackChrome::CanvasStackChrome(DesignScreenState& state, QWidget* host)
    : s_(state),
      host_(host),
      topAlert_(DesignScreenAlerts(s_)._buildTopAlert(host, 0)),
      sidebars_(std::make_unique<CanvasToolSidebars>(state, host)),
      precision_(std::make_unique<CanvasPrecisionChrome>(state, host)) {
  const auto refresh = [this] {
    refreshVeil();
    sidebars_->refresh();
    refreshQuickShape();
    refreshTrialBar();
    refreshTechnique();
    refreshTuningToggle();
    refreshZone();
    refreshCorpo3d();
  };
  overlayWatch_ = ListenerSubscription(s_._overlayRepaintTick, refresh);
  stackWatch_ = ListenerSubscription(*s_._canvasStackTick, refresh);
  lessonsWatch_ = ListenerSubscription(s_._techniqueLessonStatus, [this] { refreshTechnique(); });
  sheetCardWatch_ = ListenerSubscription(s_._sheetSizeRequest, [this] { refreshSheetCard(); });
  corpo3dWatch_ = ListenerSubscription(Corpo3dRecord::of(s_)->cambi, [this] { refreshCorpo3d(); });
  zoneWatch_ = ListenerSubscription(s_._zonaDellaSelezione, [this] { refreshZone(); });
  registry_ = BrushRegistryLoad::of(s_);
  registryWatch_ = ListenerSubscription(registry_->ready, [this] { refreshVeil(); });
  if (ProviderContainer* container = s_._container())
    toolWatch_ = container->watch(toolStateProvider, [this](const ToolState&) {
      sidebars_->refresh();
      precision_->refresh();
      refreshZone();
    });
  if (ProviderContainer* container = s_._container())
    chromeWatch_ = container->watch(chromeStateProvider, [this](const ChromeState&) {
      refreshVeil();
      refreshHud();
    });
  if (ProviderContainer* container = s_._container())
    documentWatch_ =
        container->watch(documentRevisionProvider, [this](const DocumentRevision&) { refreshCorpo3d(); });
  refresh();
  refreshSheetCard();
  refreshHud();
}

CanvasStackChrome::~CanvasStackChrome() {
  overlayWatch_.reset();
  stackWatch_.reset();
  lessonsWatch_.reset();
  sheetCardWatch_.reset();
  corpo3dWatch_.reset();
  zoneWatch_.reset();
  registryWatch_.reset();
  toolWatch_.reset();
  chromeWatch_.reset();
  // The pieces listen to the editor state: they go before it does.
  delete topAlert_.data();
  delete veil_.data();
  delete quickShape_.data();
  delete trialBar_.data();
  delete technique_.data();
  delete tuning_.data();
  delete tuningToggle_.data();
  delete sheetCard_.data();
  delete corpo3d_.data();
  delete zoneBar_.data();
  delete zonePanel_.data();
  delete hud_.data();
  sidebars_.reset();
  precision_.reset();
}

TopAlertBar* CanvasStackChrome::topAlert() const {
  return topAlert_;
}

CanvasLoadingVeil* CanvasStackChrome::loadingVeil() const {
  return veil_;
}

DesignQuickShapeHoldPopup* CanvasStackChrome::quickShapePopup() const {
  return quickShape_;
}

BarraFormaInProva* CanvasStackChrome::trialBar() const {
  return trialBar_;
}

DesignTechniqueHud* CanvasStackChrome::techniquePanel() const {
  return technique_;
}

DesignStrokeTuningHud* CanvasStackChrome::tuningPanel() const {
  return tuning_;
}

DesignBarraZona* CanvasStackChrome::zoneBar() const {
  return zoneBar_;
}

DesignZonaPannello* CanvasStackChrome::zonePanel() const {
  return zonePanel_;
}

void CanvasStackChrome::place(QSize area, double sideMargin) {
  sideMargin_ = sideMargin;
  area_ = area;
  if (veil_) veil_->setGeometry(QRect(QPoint(0, 0), area));
  if (topAlert_) topAlert_->place(area, sideMargin);
  if (quickShape_)
    quickShape_->move(static_cast<int>(sideMargin_) + kQuickShapeLeftPastMargin, kQuickShapeTop);
  placeTrialBar();
  sidebars_->place(area, sideMargin);
  precision_->place(area);
  placeSheetCard();
  placeZone();
  refreshCorpo3d();
  placeHud();
  placeTuningToggle();
}

void CanvasStackChrome::refreshVeil() {
  if (registry_->ready.value() || !CanvasStateAccessors(s_)._onDrawableCanvas()) {
    delete veil_.data();
    veil_.clear();
    return;
  }
  if (veil_) return;
  veil_ = new CanvasLoadingVeil(S::current()->t(QStringLiteral("common.loading")), host_);
  veil_->setGeometry(QRect(QPoint(0, 0), area_.isEmpty() ? host_->size() : area_));
  // Over the canvas, under every other piece: the alert bar is the only one made before it.
  if (topAlert_) veil_->stackUnder(topAlert_);
  veil_->show();
}

void CanvasStackChrome::refreshCorpo3d() {
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  const ImageElementPtr foto = DesignScreenCorpo3d(s_)._corpo3dInUso();
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s_);
  const CorpoNuovo* nuovo = record->nuovo.get();
  const void* passo =
      nuovo ? (nuovo->zona ? static_cast<const void*>(nuovo->zona.get()) : nuovo->metro.get()) : nullptr;
  const Corpo3dLook look{record->giro.get(),
                         nuovo,
                         passo,
                         foto && foto->corpo3d ? foto->id : QString(),
                         foto && foto->corpo3d && foto->corpo3d->bloccata,
                         area};
  if (look == shownCorpo3d_ && (corpo3d_ || (!look.giro && !look.nuovo && look.foto.isEmpty()))) return;
  shownCorpo3d_ = look;
  // A pill's own tap may have led here: it goes once that tap is over.
  retireWidget(corpo3d_);
  corpo3d_ = DesignScreenCorpo3d(s_)._corpo3dSulFoglio(host_, area);
  if (!corpo3d_) return;
  corpo3d_->show();
  corpo3d_->raise();
}

void CanvasStackChrome::refreshSheetCard() {
  // The card's own apply or close button may have led here: it goes once that tap is over.
  retireWidget(sheetCard_);
  const auto notice = [host = QPointer<QWidget>(host_)](const QString& key, const StringParams& params) {
    if (host) mostraAvviso(host, S::current()->t(key, params), AvvisoOpzioni::diErrore(true));
  };
  sheetCard_ = DesignScreenTelaGrande(s_, notice)._foglioSopraLaTela(host_);
  if (!sheetCard_) return;
  sheetCard_->adjustSize();
  sheetCard_->show();
  sheetCard_->raise();
  placeSheetCard();
}

void CanvasStackChrome::placeSheetCard() {
  if (!sheetCard_) return;
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  sheetCard_->move((area.width() - sheetCard_->width()) / 2, (area.height() - sheetCard_->height()) / 2);
}

void CanvasStackChrome::refreshQuickShape() {
  const DesignScreenStrokeGesture gesture(s_);
  if (!gesture._pillolaFormaRapidaMostrata()) {
    // The popup's own chip may have ended the shape: it goes once that tap is over.
    retireWidget(quickShape_);
    quickShape_.clear();
    return;
  }
  DesignQuickShapeHoldPopupParams params = gesture._pillolaFormaRapida();
  const PillLook look{params.kinds,
                      params.selected,
                      static_cast<bool>(params.onPick),
                      static_cast<bool>(params.onByHand),
                      params.note,
                      s_._quickShapeHandStroke};
  if (!quickShape_) {
    quickShape_ = new DesignQuickShapeHoldPopup(std::move(params), host_);
    quickShape_->show();
  } else if (!(look == shownLook_)) {
    quickShape_->present(std::move(params));
  }
  shownLook_ = look;
  quickShape_->move(static_cast<int>(sideMargin_) + kQuickShapeLeftPastMargin, kQuickShapeTop);
  quickShape_->raise();
}

void CanvasStackChrome::refreshTrialBar() {
  if (!s_._quickShapeTrial || !DesignScreenStrokeGesture(s_)._formaInProvaQui()) {
    // The bar's own apply or cancel may have ended the trial: it goes once that tap is over.
    retireWidget(trialBar_);
    trialBar_.clear();
    return;
  }
  if (!trialBar_) {
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    trialBar_ = new BarraFormaInProva(
        s_._quickShapeFluidity,
        [state, alive](double fluidity) {
          if (!alive.isAlive()) return;
          state->_quickShapeFluidity = fluidity;
          state->_overlayRepaintTick.setValue(state->_overlayRepaintTick.value() + 1);
        },
        [state, alive] {
          if (alive.isAlive()) DesignScreenStrokeGesture(*state)._commitQuickShapeToLayer();
        },
        [state, alive] {
          if (alive.isAlive()) DesignScreenStrokeGesture(*state)._annullaFormaInProva();
        },
        [](const QString& key) { return S::current()->t(key); }, host_);
    trialBar_->adjustSize();
    trialBar_->show();
  } else if (auto* slider = trialBar_->findChild<QSlider*>(QStringLiteral("forma-fluidita"))) {
    // A new trial starts again from the exact shape.
    const QSignalBlocker quiet(slider);
    slider->setValue(BarraFormaInProva::sliderValue(s_._quickShapeFluidity));
  }
  trialBar_->raise();
  placeTrialBar();
}

void CanvasStackChrome::placeTrialBar() {
  if (!trialBar_) return;
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  trialBar_->move(static_cast<int>(sideMargin_) + kTrialBarLeftPastMargin,
                  area.height() - kTrialBarBottom - trialBar_->height());
}

QString CanvasStackChrome::techniqueLook() const {
  const DesignScreenTechniqueHud coach(s_);
  TechniqueEval e = coach._techniqueCurrentEval();
  if (!e.hasSamples && s_._techniqueLastEval) e = *s_._techniqueLastEval;
  QStringList parts{QString::number(static_cast<int>(s_._technique)),
                    QString::number(s_._techniqueRecording),
                    QString::number(s_._techniqueRecorder.strokeCount()),
                    QString::number(s_._techniqueLegacyHud),
                    s_._techniqueLessonStatus.value().value_or(QStringLiteral("-")),
                    QString::number(e.hasSamples),
                    QString::number(e.inEnvelope),
                    QString::number(e.tooLight),
                    QString::number(host_->height())};
  for (const TechMetric& m : e.metrics)
    parts << m.label << m.value << m.target << QString::number(static_cast<int>(m.status));
  return parts.join(QChar(0x1F));
}

void CanvasStackChrome::refreshTechnique() {
  const bool layerOn = CanvasStateAccessors(s_)._strokeTuningHudEnabled() &&
                       DesignScreenStrokeTuningHud(s_)._strokeTuningHudAvailable();
  if (!layerOn || !s_._techniqueLegacyHud) {
    // The panel's own close button may have led here: it goes once that tap is over.
    retireWidget(tuning_);
    tuning_.clear();
  }
  if (!layerOn) {
    retireWidget(technique_);
    technique_.clear();
    shownTechniqueLook_.clear();
    return;
  }
  if (s_._techniqueLegacyHud) refreshTuningPanel();
  const QString look = techniqueLook();
  if (technique_ && look == shownTechniqueLook_) return;
  retireWidget(technique_);
  const auto notice = [host = QPointer<QWidget>(host_)](const QString& text, bool error) {
    if (!host) return;
    AvvisoOpzioni options = AvvisoOpzioni::diErrore(error);
    options.durataMs = 3000;
    mostraAvviso(host, text, std::move(options));
  };
  technique_ = DesignScreenTechniqueHud(s_, notice)._buildTechniqueHudPanel(host_);
  shownTechniqueLook_ = look;
  if (!technique_) return;
  technique_->show();
  technique_->raise();
}

void CanvasStackChrome::refreshTuningPanel() {
  const auto notice = [host = QPointer<QWidget>(host_)](const QString& text) {
    if (!host) return;
    AvvisoOpzioni options;
    options.durataMs = kTuningNoticeMs;
    mostraAvviso(host, text, std::move(options));
  };
  DesignScreenStrokeTuningHud hud(s_);
  const StrokeTuningHudTab tab = CanvasStateAccessors(s_)._strokeTuningHudTab();
  // The styles body is made anew instead: it has no slider to keep.
  if (tuning_ && tuning_->tab() == tab && tab != StrokeTuningHudTab::styles) {
    tuning_->present(hud._legacyTuningHudParams(notice));
  } else {
    retireWidget(tuning_);
    tuning_ = hud._buildLegacyTuningHud(host_, notice);
    tuning_->show();
  }
  tuning_->raise();
}

void CanvasStackChrome::refreshTuningToggle() {
  const bool on = CanvasStateAccessors(s_)._strokeTuningHudEnabled();
  const bool available = DesignScreenStrokeTuningHud(s_)._strokeTuningHudAvailable();
  if (tuningToggle_ && available && tuningToggle_->property("on").toBool() == on) return;
  // The toggle's own tap may have led here: it goes once that tap is over.
  retireWidget(tuningToggle_);
  tuningToggle_.clear();
  if (!available) return;
  tuningToggle_ = DesignScreenStrokeTuningHud(s_)._buildStrokeTuningHudToggle(host_);
  if (!tuningToggle_) return;
  tuningToggle_->show();
  tuningToggle_->raise();
  placeTuningToggle();
}

void CanvasStackChrome::placeTuningToggle() {
  if (!tuningToggle_) return;
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  tuningToggle_->move(area.width() - kTuningToggleRight - tuningToggle_->width(), kTuningToggleTop);
}

void CanvasStackChrome::refreshZone() {
  if (!s_._mounted() || CanvasStateAccessors(s_)._tool() != DrawTool::select) {
    // A chip of the bar may have led here: the pieces go once that tap is over, and stop
    // listening to the zone at once, since the editor may go before they do.
    if (zoneBar_) zoneBar_->lascia();
    if (zonePanel_) zonePanel_->lascia();
    retireWidget(zoneBar_);
    zoneBar_.clear();
    retireWidget(zonePanel_);
    zonePanel_.clear();
    return;
  }
  if (!zoneBar_) {
    zoneBar_ = DesignScreenZonaSelezione(s_)._buildBarraZona(host_);
    zoneBar_->show();
  }
  if (!zonePanel_) {
    zonePanel_ = DesignScreenZonaPannello(s_)._buildPannelloZona(host_);
    zonePanel_->show();
  }
  // The active sheet and its saved zones may have changed without the zone changing.
  zonePanel_->aggiorna();
  placeZone();
}

void CanvasStackChrome::placeZone() {
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  if (zoneBar_) {
    const QSize bar = zoneBar_->sizeHint();
    // The distances are to the card, inside the shadow around it.
    zoneBar_->move((area.width() - bar.width()) / 2,
                   area.height() - kZoneBarBottom - bar.height() + PillolaZona::kOmbra);
    zoneBar_->raise();
  }
  if (zonePanel_) {
    zonePanel_->move(
        kZonePanelLeft - PillolaZona::kOmbra,
        area.height() - kZonePanelBottom - zonePanel_->sizeHint().height() + PillolaZona::kOmbra);
    zonePanel_->raise();
  }
}

void CanvasStackChrome::refreshHud() {
  const std::optional<QString>& label = CanvasStateAccessors(s_)._hudLabel();
  if (!label) {
    if (hud_) hud_->hide();
    return;
  }
  if (!hud_) {
    hud_ = new QLabel(host_);
    hud_->setObjectName(QStringLiteral("canvas_hud_label"));
    hud_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hud_->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: 600; background: rgba(17, 24, 39, 215);"
                       " border-radius: 14px; padding: 6px 14px; }"));
  }
  hud_->setText(*label);
  hud_->adjustSize();
  hud_->show();
  hud_->raise();
  placeHud();
}

void CanvasStackChrome::placeHud() {
  if (!hud_) return;
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  hud_->move((area.width() - hud_->width()) / 2, area.height() - kHudBottom - hud_->height());
}

}  // namespace orv::ui
