#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pillola_attesa_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/striscia_risultati_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_edge_back_gesture.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_live_camera_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/floating_ink_puck_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_manichino_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_scuola_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_tool_hud.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_cambio_progetto_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_genera_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_lifecycle_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_select_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_settings_popups.h"
#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_hud.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"
#include "orv_canvas_ui/src/features/portfolio/canvas_storage_gate.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/file_picker.h"
#include "platform/src/file_save_dialog.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {

UnifiedCanvasWorkspace::UnifiedCanvasWorkspace(ProviderContainer& container, QWidget* parent,
                                               UnifiedCanvasWorkspaceOptions options)
    : QWidget(parent), state_(std::make_unique<UnifiedCanvasWorkspaceState>(container, std::move(options))) {
  setObjectName(kObjectName);
  setFocusPolicy(Qt::StrongFocus);
  state_->widget = this;
  state_->setState = [this] { applyStack(); };
  settingsPopups_ = std::make_unique<WorkspaceSettingsPopups>(*state_, this);
  buildStack();
  // The swipe in from an edge goes back as the back button does, without yielding to typing.
  edgeBack_ = new CanvasEdgeBackGesture(
      this, [c = &state_->container] { c->read(canvasBackControllerProvider)->handleBackOrExit(); },
      state_->haptics());
  WorkspaceLifecycleController(*state_).initState();
  listenToProviders();
  buildEditorLayer();
  applyStack();
  qApp->installEventFilter(this);
  // The portfolio makes its page as it is first shown; one still hidden after the first
  // frame (the workspace opened on something else) makes it then.
  state_->frames().addPostFrameCallback([portfolio = QPointer<PortfolioWorkspace>(portfolio_)] {
    if (portfolio) portfolio->preparaPagina();
  });
  state_->frames().scheduleFrame();
}

UnifiedCanvasWorkspace::~UnifiedCanvasWorkspace() {
  if (auto* scope = dynamic_cast<AppLocalizationsScope*>(languageScope_.data()))
    scope->changes().removeListener(languageListener_);
  qApp->removeEventFilter(this);
  watches_.clear();
  mountSubscription_.reset();
  settingsPopups_.reset();
  WorkspaceLifecycleController(*state_).dispose();
  // The editor goes before the host that shows it.
  state_->_subtreeMemo.invalidate();
}

void UnifiedCanvasWorkspace::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (languageScope_) return;
  AppLocalizationsScope* scope = AppLocalizationsScope::nearest(this);
  if (!scope) return;
  languageScope_ = scope;
  languageListener_ = scope->changes().addListener([this, alive = state_->_aliveToken()] {
    if (!alive.isAlive()) return;
    // The toolbars live on across the remount: their tooltips are set again here (toolbars
    // not made yet take the new texts as they are made).
    if (auto* left = static_cast<UnifiedLeftToolbar*>(layer(WorkspaceStackLayer::leftToolbar)))
      left->_rinnovaTesti();
    if (auto* side = static_cast<UnifiedSideToolbar*>(layer(WorkspaceStackLayer::sideToolbar)))
      side->_rinnovaTesti();
    startUnawaited(u"ZR Design: ", inNewLanguage());
  });
}

// The editor and its chrome take their texts as they are built: a new language mounts the
// project again (saved first), which builds them anew over fresh session state, instead of
// leaving the editor tied to the state of the language before.
// A language chosen while the editor is still coming back in the one before, or while a
// project opens, would find the switch busy and be lost: the running renewal takes it up
// and mounts the project once more when its own remount, or the other switch, is over.
QCoro::Task<> UnifiedCanvasWorkspace::inNewLanguage() {
  languageAgain_ = true;
  if (renewingLanguage_) co_return;
  renewingLanguage_ = true;
  const AliveToken alive = state_->_aliveToken();
  while (languageAgain_) {
    languageAgain_ = false;
    std::optional<QString> bozza;
    if (DesignScreen* editor = mountedEditor()) bozza = editor->state()._draftId;
    auto remount = WorkspaceCambioProgettoController(*state_)._rimontaInPosto(std::move(bozza));
    const EsitoCambioProgetto esito = co_await std::move(remount);
    if (!alive.isAlive()) co_return;
    if (esito == EsitoCambioProgetto::giaInCorso) {
      auto frame = CambioProgettoInPosto::attendiFineFrame(state_->frames(), state_->timers());
      co_await std::move(frame);
      if (!alive.isAlive()) co_return;
      languageAgain_ = true;
      continue;
    }
    settingsPopups_->renew(layers_);
    applyStack();
  }
  renewingLanguage_ = false;
}

void UnifiedCanvasWorkspace::addLayer(WorkspaceStackLayer layer, QWidget* widget) {
  widget->setObjectName(workspaceLayerName(layer));
  layers_[layer] = widget;
}

QWidget* UnifiedCanvasWorkspace::buildLayerOnFirstShow(WorkspaceStackLayer which) {
  const auto factory = layersOnFirstShow_.find(which);
  if (factory == layersOnFirstShow_.end()) return nullptr;
  QWidget* widget = factory->second();
  layersOnFirstShow_.erase(factory);
  addLayer(which, widget);
  return widget;
}

void UnifiedCanvasWorkspace::buildStack() {
  UnifiedCanvasWorkspaceState* s = state_.get();
  const auto close = [s] { WorkspaceNavController(*s)._closeFullscreenSections(); };
  editorHost_ = new QWidget(this);
  auto* fill = new QVBoxLayout(editorHost_);
  fill->setContentsMargins(0, 0, 0, 0);
  addLayer(WorkspaceStackLayer::editor, editorHost_);
  // Over the editor only: a start on the portfolio does not wait for it.
  layersOnFirstShow_[WorkspaceStackLayer::toolHud] = [this, s] {
    return new UnifiedToolHud(
        s->container, [s] { WorkspaceNavController(*s)._flyToSection(WorkspaceMegaSection::genera); }, this);
  };
  addLayer(
      WorkspaceStackLayer::manichinoOverlay,
      new UnifiedManichinoOverlay(
          [s] {
            return ManichinoServizi{.container = s->container,
                                    .timers = s->timers(),
                                    .frames = s->frames(),
                                    .haptics = s->haptics()};
          },
          close, [s](WorkspaceMegaSection section) { WorkspaceNavController(*s)._flyToSection(section); },
          this));
  addLayer(
      WorkspaceStackLayer::scuolaOverlay,
      new UnifiedScuolaOverlay(
          [s] {
            return ScuolaWorkspace::Servizi{
                .timers = s->timers(),
                .haptics = s->haptics(),
                .api = [c = &s->container] { return c->read(canvasApiProvider); },
                .ambiente = AmbienteArchivioScuola::predefinito(s->container.read(preferencesProvider)),
                .altoSicuro = 0};
          },
          close, [s](WorkspaceMegaSection section) { WorkspaceNavController(*s)._flyToSection(section); },
          this));
  layersOnFirstShow_[WorkspaceStackLayer::fotoInstagramWorkspace] = [this, s, close] {
    return new FotoInstagramWorkspace(s->container, close, this);
  };
  addLayer(WorkspaceStackLayer::liveCamera,
           new StencilLiveCameraLayer(
               {s->container, s->timers(), s->haptics()},
               [s] { WorkspaceNavController(*s)._closeStencilLiveCamera(); }, this));
  addLayer(WorkspaceStackLayer::aiResultsStrip, new StrisciaRisultatiAiOverlay(s->container, this));
  addLayer(WorkspaceStackLayer::aiWaitPill, new PillolaAttesaAiOverlay(s->container, s->timers(), this));
  buildChrome();
  PortfolioWorkspace::Comandi comandi{
      .close = close,
      .goToSection = [s](WorkspaceMegaSection section) { WorkspaceNavController(*s)._flyToSection(section); },
      .openProject =
          [s](RichiestaAperturaProgetto richiesta) {
            return WorkspaceCambioProgettoController(*s)._apriProgettoInPosto(std::move(richiesta));
          },
      .scegliFoto = [s] { return scegliFoto(s->container); },
      .scegliFotoDa = [s](SorgenteFoto from,
                          OpzioniFoto options) { return scegliFoto(s->container, from, options); },
      .salvaCome = s->container.read(fileSaveDialogProvider),
      .api = s->container.read(canvasApiProvider),
      .bozzaMontata = [this, s]() -> std::optional<QString> {
        if (DesignScreen* editor = mountedEditor()) {
          if (editor->state()._draftId) return editor->state()._draftId;
        }
        return s->_progettoMontato.value().bozza;
      }};
  portfolio_ = new PortfolioWorkspace(s->container.read(libraryStoresProvider), std::move(comandi), this);
  layers_[WorkspaceStackLayer::portfolio] = new CanvasStorageGate(s->container, portfolio_, this);
}

// The editor's chrome is made the first time it shows: a start on the portfolio, which
// covers it, does not wait for it.
void UnifiedCanvasWorkspace::buildChrome() {
  UnifiedCanvasWorkspaceState* s = state_.get();
  const ToolbarServices services{s->container, s->timers(), *s->container.read(preferencesProvider),
                                 s->haptics()};
  layersOnFirstShow_[WorkspaceStackLayer::leftToolbar] = [this, s, services] {
    return new UnifiedLeftToolbar(
        services,
        {.onSelectMode = [s](const QString& mode) { WorkspaceSelectController(*s)._applySelectMode(mode); },
         .onSection =
             [s](WorkspaceMegaSection section) { WorkspaceNavController(*s)._flyToSection(section); }},
        this);
  };
  const auto settingsToggle = [s](bool editor) {
    return [s, editor] {
      const auto bridge = s->container.read(designScreenBridgeProvider);
      if (bridge->syncEditorSettings) bridge->syncEditorSettings();
      bool& mine = editor ? s->_editorSettingsOpen : s->_generalSettingsOpen;
      bool& other = editor ? s->_generalSettingsOpen : s->_editorSettingsOpen;
      mine = !mine;
      other = false;
      s->setState();
    };
  };
  layersOnFirstShow_[WorkspaceStackLayer::sideToolbar] = [this, s, services, settingsToggle] {
    return new UnifiedSideToolbar(services,
                                  {.onAddImage = [s] { WorkspaceSelectController(*s)._pickReferenceImage(); },
                                   .onEditorSettings = settingsToggle(true),
                                   .onGeneralSettings = settingsToggle(false),
                                   .editorSettingsOpen = [s] { return s->_editorSettingsOpen; },
                                   .generalSettingsOpen = [s] { return s->_generalSettingsOpen; }},
                                  this);
  };
  layersOnFirstShow_[WorkspaceStackLayer::generaPanel] = [this, s] {
    return new WorkspaceGeneraLayer(s->container, this);
  };
  layersOnFirstShow_[WorkspaceStackLayer::canvasToolOverlay] = [this, s] {
    return new CanvasWidgetOverlay({s->container, s->frames(), s->timers(), s->haptics(), {}}, this);
  };
  layersOnFirstShow_[WorkspaceStackLayer::simulationHud] = [this, s] {
    return new UnifiedSimulationHud(s->container, this);
  };
  for (const auto kind : {FloatingInkPuckOverlay::Kind::color, FloatingInkPuckOverlay::Kind::brush}) {
    const WorkspaceStackLayer which = kind == FloatingInkPuckOverlay::Kind::color
                                          ? WorkspaceStackLayer::colorPucks
                                          : WorkspaceStackLayer::brushPucks;
    layersOnFirstShow_[which] = [this, s, kind] {
      return new FloatingInkPuckOverlay(kind, s->container, s->timers(), this);
    };
  }
}

void UnifiedCanvasWorkspace::listenToProviders() {
  ProviderContainer& c = state_->container;
  UnifiedCanvasWorkspaceState* s = state_.get();
  mountSubscription_ = ListenerSubscription(state_->_progettoMontato, [this] { buildEditorLayer(); });
  const auto rebuild = [this](const auto&) { applyStack(); };
  watches_.push_back(c.watch(stencilLiveCameraProvider, rebuild));
  watches_.push_back(c.watch(unifiedSelectionEpochProvider, rebuild));
  watches_.push_back(c.watch(designScreenBridgeProvider, rebuild));
  watches_.push_back(
      c.watch(workspaceOverlayRequestProvider, [s](const std::optional<WorkspaceMegaSection>& asked) {
        if (!asked) return;
        if (*asked == WorkspaceMegaSection::portfolio) {
          WorkspaceNavController(*s)._openPortfolioOverlay();
        } else {
          s->_scuolaOpen = s->_scuolaOpen || *asked == WorkspaceMegaSection::scuola;
          s->_manichinoOpen = s->_manichinoOpen || *asked == WorkspaceMegaSection::manichino;
          s->_fotoInstagramOpen = s->_fotoInstagramOpen || *asked == WorkspaceMegaSection::fotoInstagram;
          s->setState();
        }
        s->frames().scheduleMicrotask([s, alive = s->_aliveToken()] {
          if (alive.isAlive()) s->container.notifier(workspaceOverlayRequestProvider)->setState(std::nullopt);
        });
      }));
}

void UnifiedCanvasWorkspace::buildEditorLayer() {
  const ProgettoMontato record = state_->_progettoMontato.value();
  if (record.inCorso || record.vuoto) {
    state_->_subtreeMemo.invalidate();
    return;
  }
  UnifiedCanvasWorkspaceState* s = state_.get();
  DesignScreen* before = state_->_subtreeMemo.held();
  DesignScreen* editor = state_->_subtreeMemo.child(record.chiave(), [s, record, this] {
    DesignScreenServices services = designScreenServicesOf(s->container);
    services.frames = s->options.frames;
    services.timers = s->options.timers;
    const std::shared_ptr<LibraryStores> stores = s->container.read(libraryStoresProvider);
    auto prepare = [stores](DesignScreenState& editorState) {
      if (!stores) return;
      editorState._draftsStore = &stores->drafts();
      editorState._portfolioStore = &stores->portfolio();
      editorState._referenceStore = &stores->references();
      editorState._bundleStore = &stores->bundles();
      editorState._tenantPrefs = &stores->tenant();
      editorState._replayPrefs = &stores->prefs();
      editorState._matitaPreferenze = &stores->matita();
    };
    auto screen = std::make_unique<DesignScreen>(
        std::move(services),
        DesignScreen::Ids{.portfolioProjectId = record.portfolio, .draftId = record.bozza}, editorHost_,
        prepare);
    return screen;
  });
  if (editor == before) return;
  editorHost_->layout()->addWidget(editor);
  editor->show();
  if (s->options.editorMounted) s->options.editorMounted(*editor);
}

void UnifiedCanvasWorkspace::installBridgeCommands() {
  UnifiedCanvasWorkspaceState* s = state_.get();
  const auto bridge = s->container.read(designScreenBridgeProvider);
  const AliveToken alive = s->_aliveToken();
  bridge->openStencilTool = [s, alive](const std::shared_ptr<WidgetKey>& anchor) {
    if (alive.isAlive()) WorkspaceSelectController(*s)._apriStrumentoStencil(anchor);
  };
  // On the body the popup opens after the frame, without an anchor.
  bridge->openStencilToolOnBody = [s, alive] {
    s->frames().addPostFrameCallback([s, alive] {
      if (alive.isAlive()) WorkspaceSelectController(*s)._apriStrumentoStencil(nullptr, true);
    });
    s->frames().scheduleFrame();
  };
}

DesignScreen* UnifiedCanvasWorkspace::mountedEditor() const {
  return state_->_subtreeMemo.held();
}

QWidget* UnifiedCanvasWorkspace::layer(WorkspaceStackLayer which) const {
  const auto it = layers_.find(which);
  return it == layers_.end() ? nullptr : it->second;
}

PortfolioWorkspace* UnifiedCanvasWorkspace::portfolio() const {
  return portfolio_;
}

void UnifiedCanvasWorkspace::applyStack() {
  if (!state_->_mounted()) return;
  installBridgeCommands();
  if (auto* side = static_cast<UnifiedSideToolbar*>(layer(WorkspaceStackLayer::sideToolbar))) side->refresh();
  settingsPopups_->sync(layers_);
  const WorkspaceStackFlags flags = state_->stackFlags();
  // The editor takes no pointer while a full-screen section covers it.
  editorHost_->setAttribute(Qt::WA_TransparentForMouseEvents, flags.fullscreenOpen());
  coverEditorPopups(flags.fullscreenOpen() || flags.liveCameraOpen);
  for (const WorkspaceStackLayer which : kWorkspaceStackLayers) {
    const bool shown = workspaceLayerShown(which, flags);
    QWidget* widget = layer(which);
    if (!widget && shown) widget = buildLayerOnFirstShow(which);
    if (!widget) continue;
    widget->setGeometry(rect());
    // The portfolio lists the drafts as they are each time it opens again (it read them as it
    // was made, before its first showing).
    if (which == WorkspaceStackLayer::portfolio && shown && widget->isHidden() &&
        widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
      portfolio()->reload();
    widget->setVisible(shown);
    widget->raise();
  }
}

void UnifiedCanvasWorkspace::coverEditorPopups(bool covered) {
  if (covered == editorCovered_) return;
  editorCovered_ = covered;
  if (!covered) {
    for (const auto& held : coveredPopups_) {
      const std::shared_ptr<ManicoPopupSpostabile> popup = held.lock();
      if (!popup || !popup->aperto() || !popup->entry()) continue;
      popup->entry()->show();
      popup->entry()->raise();
    }
    coveredPopups_.clear();
    return;
  }
  // The side bar leaves the stack with the editor, and its tool popups go with it.
  if (auto* side = static_cast<UnifiedSideToolbar*>(layer(WorkspaceStackLayer::sideToolbar)))
    side->_chiudiStrumenti();
  for (const std::shared_ptr<ManicoPopupSpostabile>& popup : ManicoPopupSpostabile::inOrdine()) {
    QWidget* entry = popup->entry();
    if (!entry || entry->isHidden()) continue;
    entry->hide();
    coveredPopups_.push_back(popup);
  }
}

void UnifiedCanvasWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const auto& [which, widget] : layers_) widget->setGeometry(rect());
}

bool UnifiedCanvasWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window()) {
    if (WorkspaceLifecycleController(*state_)._onGlobalKey(static_cast<const QKeyEvent&>(*event)))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
