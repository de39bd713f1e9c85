#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLayout>
#include <QPointerEvent>
#include <QResizeEvent>
#include <cmath>

#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/spia_scheda_modifica.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/canvas_view_mapping.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_geometry.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/tool_panel_widget.h"
#include "orv_canvas_ui/src/widgets/altezza_per_larghezza.h"
#include "orv_canvas_ui/src/widgets/scala_che_misura.h"

namespace orv::ui {
namespace {

// A control that sizes itself (a panel whose layout fixes its size to its rows) grows past
// the largest size its proxy took from it: the proxy is told again, so it is drawn whole.
class SeguiLaMisura final : public QObject {
 public:
  SeguiLaMisura(QGraphicsProxyWidget* proxy, QWidget* widget) : QObject(proxy), proxy_(proxy) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == proxy_->widget() && !pending_) {
      pending_ = true;
      // Once the resize is over, as the proxy takes its own size from the widget then.
      QMetaObject::invokeMethod(
          this,
          [this] {
            pending_ = false;
            const QWidget* widget = proxy_->widget();
            if (!widget || proxy_->size().toSize() == widget->size()) return;
            // The proxy copied the widget's limits when it was embedded: they would hold it
            // at the old size.
            proxy_->setMinimumSize(QSizeF(widget->minimumSize()));
            proxy_->setMaximumSize(QSizeF(widget->maximumSize()));
            proxy_->resize(QSizeF(widget->size()));
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QGraphicsProxyWidget* proxy_;
  bool pending_ = false;
};

constexpr double kSheetPanelGap = 14;
constexpr double kLayerPanelLead = 196;
const QString kRailKey = QStringLiteral("rail");
const QString kEditorPanelKey = QStringLiteral("tp_editor");
const QString kVistaKey = QStringLiteral("sopra-selezione");
const QString kTestoKey = QStringLiteral("editor-testo-in-canvas");
// Stacked as the overlay lists them: panels, then the rail, then the view over the
// selection, then the text being typed.
constexpr double kRailZ = 1;
constexpr double kVistaZ = 2;
constexpr double kTestoZ = 3;

// The bridge's operation as it is when called, so the rail calls what the editor holds then;
// none when the bridge has none now.
template <typename... Args>
std::function<void(Args...)> readAtCall(ProviderContainer* c, const DesignScreenBridge& b,
                                        std::function<void(Args...)> DesignScreenBridge::*field) {
  if (!(b.*field)) return {};
  return [c, field](Args... args) {
    const auto now = c->read(designScreenBridgeProvider);
    if ((*now).*field) ((*now).*field)(args...);
  };
}

UnifiedSelectionKind kindOf(UnifiedSelectionBridgeKind kind) {
  switch (kind) {
    case UnifiedSelectionBridgeKind::image:
      return UnifiedSelectionKind::image;
    case UnifiedSelectionBridgeKind::contour:
      return UnifiedSelectionKind::contour;
    case UnifiedSelectionBridgeKind::layer:
      return UnifiedSelectionKind::layer;
    case UnifiedSelectionBridgeKind::none:
      break;
  }
  return UnifiedSelectionKind::none;
}

QString sheetKey(const char* prefix, int index) {
  return QString::fromLatin1(prefix) + QString::number(index);
}

}  // namespace

double viewZoom(const ViewMatrix& m) {
  return std::max(std::hypot(m[0], m[1]), std::hypot(m[4], m[5]));
}

double viewAngle(const ViewMatrix& m) {
  return std::atan2(m[1], m[0]);
}

QTransform canvasTransformOf(double zoom, double angle) {
  QTransform t;
  t.rotateRadians(angle);
  t.scale(zoom, zoom);
  return t;
}

QTransform railTransformOf(double angle, double scale, double naturalHeight) {
  QTransform t;
  t.rotateRadians(angle);
  t.translate(10, -naturalHeight * scale / 2);
  return t;
}

CanvasWidgetOverlay::CanvasWidgetOverlay(Services services, QWidget* parent)
    : QGraphicsView(parent), services_(std::move(services)) {
  setObjectName(kObjectName);
  setScene(new QGraphicsScene(this));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setBackgroundBrush(Qt::NoBrush);
  setStyleSheet(QStringLiteral("background: transparent;"));
  setAttribute(Qt::WA_TranslucentBackground);
  viewport()->setAutoFillBackground(false);
  setRenderHint(QPainter::Antialiasing);
  setRenderHint(QPainter::SmoothPixmapTransform);
  ProviderContainer& c = services_.container;
  watches_.push_back(c.watch(designScreenBridgeProvider, [this](const auto&) { rebuild(); }));
  watches_.push_back(c.watch(unifiedSelectionEpochProvider, [this](const int&) { rebuild(); }));
  const auto rail = [this](const std::optional<double>&) { updateRail(); };
  watches_.push_back(c.watch(railAltezzaNaturaleProvider, rail));
  watches_.push_back(c.watch(railLarghezzaPerAltezzaProvider, rail));
  watches_.push_back(c.watch(modificaProvider, [this](const ModificaState&) { updateRail(); }));
  watches_.push_back(c.watch(editorTestoInCanvasProvider,
                             [this](const std::optional<EditorTestoAperto>&) { updateTesto(); }));
  // Typing in the text panel publishes nothing else: the caret field follows it alone.
  watches_.push_back(c.watch(testoDigitatoProvider, [this](const int&) {
    if (testo_) testo_->seguiIlTesto();
  }));
  linea_ = new TestoSullaLineaOverlay(
      c, [this](QPointF doc) { return sceneToScreen(doc + sheetOrigin()); },
      [this](QPointF at) -> std::optional<QPointF> {
        const std::optional<QPointF> scene = screenToScene(at);
        if (!scene) return std::nullopt;
        return *scene - sheetOrigin();
      },
      viewport());
  linea_->setGeometry(viewport()->rect());
  connect(linea_, &TestoSullaLineaOverlay::cambiata, this, [this] { updateMask(); });
  rebuild();
  updateTesto();
}

CanvasWidgetOverlay::~CanvasWidgetOverlay() {
  alive_.kill();
  delete disegni_.data();
  for (const QPointer<QGraphicsProxyWidget>& proxy : dropped_) delete proxy.data();
  viewportWatch_.reset();
  vistaWatch_.reset();
  vistaAttivaWatch_.reset();
  watches_.clear();
}

std::shared_ptr<DesignScreenBridge> CanvasWidgetOverlay::bridge() const {
  return services_.container.read(designScreenBridgeProvider);
}

std::optional<QPointF> CanvasWidgetOverlay::sceneToScreen(QPointF scenePoint) const {
  const std::optional<QPointF> global = canvasSceneToGlobal(*bridge(), scenePoint);
  if (!global) return std::nullopt;
  return viewport()->mapFromGlobal(*global);
}

std::optional<QPointF> CanvasWidgetOverlay::screenToScene(QPointF overlayPoint) const {
  if (!isVisible()) return std::nullopt;
  return canvasGlobalToScene(*bridge(), viewport()->mapToGlobal(overlayPoint));
}

QGraphicsProxyWidget* CanvasWidgetOverlay::placed(const QString& key) const {
  const auto it = proxies_.find(key);
  return it == proxies_.end() || !it->second->isVisible() ? nullptr : it->second;
}

QGraphicsProxyWidget* CanvasWidgetOverlay::embed(const QString& key, QWidget* widget) {
  ++controlsBuilt_;
  widget->setObjectName(key);
  widget->adjustSize();
  QGraphicsProxyWidget* proxy = scene()->addWidget(widget);
  seguiAltezzaPerLarghezza(*widget);
  new SeguiLaMisura(proxy, widget);
  proxy->setObjectName(key);
  proxies_[key] = proxy;
  // A control that grows (a card showing one more row) would be cut by the mask it had.
  connect(proxy, &QGraphicsWidget::geometryChanged, this, [this] { updateMask(); });
  return proxy;
}

void CanvasWidgetOverlay::drop(const QString& key) {
  const auto it = proxies_.find(key);
  if (it == proxies_.end()) return;
  QGraphicsProxyWidget* proxy = it->second;
  proxies_.erase(it);
  // The control may be the one handling the tap that removes it.
  if (proxy->scene()) proxy->scene()->removeItem(proxy);
  proxy->deleteLater();
  std::erase_if(dropped_, [](const QPointer<QGraphicsProxyWidget>& gone) { return gone.isNull(); });
  dropped_.emplace_back(proxy);
}

void CanvasWidgetOverlay::place(const QString& key, std::optional<QPointF> at, const QTransform& transform) {
  const auto it = proxies_.find(key);
  if (it == proxies_.end()) return;
  it->second->setVisible(at.has_value());
  if (!at) return;
  it->second->setPos(*at);
  it->second->setTransform(transform);
}

void CanvasWidgetOverlay::watchViewport() {
  const auto now = bridge()->viewportController;
  if (now == watchedViewport_) return;
  // The subscription goes first: the old controller may live only in the pointer replaced.
  viewportWatch_.reset();
  watchedViewport_ = now;
  if (now) viewportWatch_ = ListenerSubscription(*now, [this] { relayout(); });
}

void CanvasWidgetOverlay::watchVista() {
  // As above: each subscription goes before the notifier it listens to may.
  const auto b = bridge();
  if (b->vistaSopraSelezione != watchedVista_) {
    vistaWatch_.reset();
    watchedVista_ = b->vistaSopraSelezione;
    if (watchedVista_) vistaWatch_ = ListenerSubscription(*watchedVista_, [this] { updateVista(); });
  }
  if (b->vistaSopraSelezioneAttiva != watchedVistaAttiva_) {
    vistaAttivaWatch_.reset();
    watchedVistaAttiva_ = b->vistaSopraSelezioneAttiva;
    if (watchedVistaAttiva_)
      vistaAttivaWatch_ = ListenerSubscription(*watchedVistaAttiva_, [this] { updateVista(); });
  }
}

void CanvasWidgetOverlay::updateVista() {
  const auto b = bridge();
  const auto builder = b->vistaSopraSelezione ? b->vistaSopraSelezione->value() : nullptr;
  const std::optional<QRectF> rect = b->selectionImageRect;
  const bool same = builder && rect && builder == builtVista_ && rect->size() == builtVistaSize_ &&
                    proxies_.count(kVistaKey);
  if (!same) {
    drop(kVistaKey);
    builtVista_.reset();
    QWidget* view = builder && rect && *builder ? (*builder)(rect->size()) : nullptr;
    if (view) {
      view->setFixedSize(rect->size().toSize());
      // The view keeps the key its panel gave it; only its place here goes by the overlay's.
      const QString own = view->objectName();
      embed(kVistaKey, view)->setZValue(kVistaZ);
      if (!own.isEmpty()) view->setObjectName(own);
      builtVista_ = builder;
      builtVistaSize_ = rect->size();
    }
  }
  // Until it is switched on the view is only drawn: pointers reach the canvas under it.
  vistaTakesPointers_ = b->vistaSopraSelezioneAttiva && b->vistaSopraSelezioneAttiva->value();
  if (const auto it = proxies_.find(kVistaKey); it != proxies_.end()) {
    QGraphicsView* drawnOnly = vistaTakesPointers_ ? nullptr : disegni();
    QGraphicsScene* target = drawnOnly ? drawnOnly->scene() : scene();
    if (it->second->scene() != target) {
      if (it->second->scene()) it->second->scene()->removeItem(it->second);
      target->addItem(it->second);
    }
    it->second->setAcceptedMouseButtons(vistaTakesPointers_ ? Qt::AllButtons : Qt::NoButton);
    it->second->setAcceptTouchEvents(vistaTakesPointers_);
    it->second->widget()->setAttribute(Qt::WA_TransparentForMouseEvents, !vistaTakesPointers_);
  }
  relayout();
}

QPointF CanvasWidgetOverlay::sheetOrigin() const {
  const auto b = bridge();
  const auto box = canvasViewBoxOf(*b);
  return box && b->activeSheetCraftOrigin ? b->activeSheetCraftOrigin(box->size()) : QPointF();
}

void CanvasWidgetOverlay::updateTesto() {
  const std::optional<EditorTestoAperto> aperto =
      services_.container.notifier(editorTestoInCanvasProvider)->state();
  if (!aperto || !aperto->testo) {
    // The editor stops counting as open at once; the field itself may be handling the key
    // that closed it, so it goes later.
    if (testo_) testo_->termina();
    testo_.clear();
    drop(kTestoKey);
    relayout();
    return;
  }
  if (testo_) {
    testo_->setAperto(*aperto);
  } else {
    testo_ = new CanvasTextEditorOverlay(*aperto, services_.container, services_.frames);
    embed(kTestoKey, testo_)->setZValue(kTestoZ);
    testo_->ricostruisci();
  }
  relayout();
}

void CanvasWidgetOverlay::reconcileSheets() {
  const auto b = bridge();
  ProviderContainer& c = services_.container;
  std::set<int> wanted;
  for (const auto& [index, size] : b->floatingSheetSizes)
    if (b->floatingSheetOrigins.count(index)) wanted.insert(index);
  for (auto it = sheetPanels_.begin(); it != sheetPanels_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    drop(sheetKey("lp_float_", it->first));
    drop(sheetKey("tp_float_", it->first));
    it = sheetPanels_.erase(it);
  }
  for (const int index : wanted) {
    if (const auto it = sheetPanels_.find(index); it != sheetPanels_.end()) {
      if (it->second) it->second->refresh();
      continue;
    }
    embed(sheetKey("lp_float_", index), new UnifiedLayerPanel(c, services_.timers, services_.haptics,
                                                              {.sheetIndex = index, .zoneOff = true}));
    auto* panel = new FloatingSheetToolPanel(c, index);
    embed(sheetKey("tp_float_", index), panel);
    sheetPanels_[index] = panel;
  }
}

void CanvasWidgetOverlay::rebuild() {
  watchViewport();
  watchVista();
  const bool compact = services_.compactLayout && services_.compactLayout();
  if (!compact && !proxies_.count(kEditorPanelKey))
    embed(kEditorPanelKey, new ToolPanelWidget(services_.container, services_.haptics));
  if (compact) drop(kEditorPanelKey);
  reconcileSheets();
  updateRail();
  updateVista();
  // The text or the canvas may have changed under the field.
  if (testo_) testo_->ricostruisci();
  if (linea_) linea_->ricostruisci();
}

void CanvasWidgetOverlay::relayout() {
  const auto b = bridge();
  const bool shown = b->viewportController && b->canvasKey && b->canvasKey->widget();
  if (!shown) {
    for (const auto& [key, proxy] : proxies_) proxy->setVisible(false);
    updateMask();
    return;
  }
  const ViewMatrix& m = b->viewportController->value();
  const QTransform canvas = canvasTransformOf(viewZoom(m), viewAngle(m));
  const QPointF editorOrigin = WorkspaceSectionNotifier::zoneOrigin(WorkspaceMegaSection::editor);
  const auto zone = b->zoneCanvasSizes.find(WorkspaceMegaSection::editor);
  const QSizeF editorSize = zone != b->zoneCanvasSizes.end() ? zone->second : b->activeCanvasSize;
  std::optional<QPointF> corner;
  if (editorSize.width() > 0) corner = sceneToScreen(editorOrigin + QPointF(editorSize.width(), 0));
  // In the window's coordinates, which the wait pill's layer shares.
  if (corner) corner = QPointF(viewport()->mapTo(viewport()->window(), corner->toPoint()));
  publishEditorCorner(corner);
  std::optional<QPointF> panelAt;
  if (b->activeCanvasSize.width() > 0)
    panelAt = sceneToScreen(editorOrigin + QPointF(editorSize.width() + kSheetPanelGap, 0));
  place(kEditorPanelKey, panelAt, canvas);
  for (const auto& [index, panel] : sheetPanels_) {
    const QPointF origin = b->floatingSheetOrigins.at(index);
    const QSizeF size = b->floatingSheetSizes.at(index);
    place(sheetKey("lp_float_", index), sceneToScreen(origin - QPointF(kLayerPanelLead, 0)), canvas);
    place(sheetKey("tp_float_", index), sceneToScreen(origin + QPointF(size.width() + kSheetPanelGap, 0)),
          canvas);
  }
  if (const std::optional<QRectF>& image = b->selectionImageRect) {
    const double turn = b->selectionImageRotation;
    const QPointF corner = ruotaAttorno(image->topLeft(), image->center(), turn);
    place(kVistaKey, sceneToScreen(corner), canvasTransformOf(viewZoom(m), viewAngle(m) + turn));
  } else {
    place(kVistaKey, std::nullopt, {});
  }
  if (testo_) place(kTestoKey, sceneToScreen(testo_->aperto().testo->position + sheetOrigin()), canvas);
  if (linea_) linea_->update();
  if (rail_) {
    const std::optional<QPointF> anchor =
        b->railSceneAnchor ? sceneToScreen(*b->railSceneAnchor) : std::nullopt;
    const QRectF viewBox = canvasViewBoxOf(*b).value_or(QRectF());
    const QPointF boxOrigin = viewport()->mapFromGlobal(canvasViewGlobalOrigin(*b).value_or(QPointF()));
    ProviderContainer& c = services_.container;
    if (anchor) {
      const SelectionRailGeometry g = SelectionRailGeometry::compute(
          c.read(railAltezzaNaturaleProvider), *anchor, false, c.read(railLarghezzaPerAltezzaProvider),
          b->railHeight, boxOrigin, viewZoom(m), viewBox.size());
      rail_->setTargetHeight(g.height);
      rail_->layout()->activate();
      railScala_->setScala(rail_->scale());
      place(kRailKey, QPointF(g.left, g.top),
            railTransformOf(viewAngle(m) + b->railAngle, rail_->scale(), rail_->height()));
    } else {
      place(kRailKey, std::nullopt, {});
    }
  }
  updateMask();
}

void CanvasWidgetOverlay::publishEditorCorner(std::optional<QPointF> corner) {
  const auto target = bridge()->aiWaitPillPosition;
  if (!target || target->value() == corner) return;
  // Runs during a build: the corner is told once the frame is done.
  services_.frames.addPostFrameCallback([target, corner, alive = alive_.token()] {
    if (alive.isAlive()) target->setValue(corner);
  });
  services_.frames.scheduleFrame();
}

UnifiedSelectionRailInputs CanvasWidgetOverlay::railInputs(double height) const {
  const auto b = bridge();
  ProviderContainer* c = &services_.container;
  // Operations are read when they run, so the rail calls what the editor holds then.
  const auto call = [c](DesignScreenBridge::Comando DesignScreenBridge::*field) {
    return [c, field] {
      const auto now = c->read(designScreenBridgeProvider);
      if (((*now).*field)) ((*now).*field)();
    };
  };
  const auto held = [&](DesignScreenBridge::Comando DesignScreenBridge::*field) {
    return ((*b).*field) ? DesignScreenBridge::Comando(call(field)) : DesignScreenBridge::Comando();
  };
  const auto flag = [c](std::function<void(bool)> DesignScreenBridge::*field) {
    return [c, field](bool on) {
      const auto now = c->read(designScreenBridgeProvider);
      if (((*now).*field)) ((*now).*field)(on);
    };
  };
  UnifiedSelectionRailInputs in;
  in.kind = kindOf(b->selectionKind);
  in.height = height;
  in.onWidthRatio = [c](double v) { c->notifier(railLarghezzaPerAltezzaProvider)->setState(v); };
  in.onNaturalHeight = [c](double v) { c->notifier(railAltezzaNaturaleProvider)->setState(v); };
  in.pixelCut = b->pixelCutSelection;
  in.outsideSheets = b->railOutsideSheets;
  in.onCut = call(&DesignScreenBridge::cutSelectedToClipboard);
  in.onCopy = call(&DesignScreenBridge::copySelectedToClipboard);
  in.onDuplicate = call(&DesignScreenBridge::duplicateSelection);
  in.onObject = call(&DesignScreenBridge::enterObjectSelectMode);
  if (b->openStencilTool) {
    in.onStencil = [c](const std::shared_ptr<WidgetKey>& key) {
      const auto now = c->read(designScreenBridgeProvider);
      if (now->openStencilTool) now->openStencilTool(key);
    };
  }
  // While the AI edit panel works on the selected image, its card sits beside the rail.
  const ModificaState modifica = c->read(modificaProvider);
  if (modifica.aperto && modifica.immagineId && modifica.immagineId == b->selectionImageId &&
      b->buildModificaChromePanel) {
    in.editCard = [c]() -> QWidget* {
      const auto now = c->read(designScreenBridgeProvider);
      QWidget* card = now->buildModificaChromePanel ? now->buildModificaChromePanel(nullptr) : nullptr;
      return new SpiaSchedaModifica(now, card ? card : new QWidget);
    };
    in.onCloseEditCard = [c] { c->notifier(modificaProvider)->chiudi(); };
  }
  in.onAddLayer = call(&DesignScreenBridge::createLayerFrameFromSelectionBounds);
  in.onEdit = held(&DesignScreenBridge::editSelectionCurves);
  in.onDelete = held(&DesignScreenBridge::deleteCurrentSelection);
  in.meshDeformOn = b->meshDeformEnabled;
  in.piegaInCorso = b->deformationGridActive;
  in.onUniform = flag(&DesignScreenBridge::setSelectUniformEnabled);
  in.onMeshDeform = flag(&DesignScreenBridge::setMeshDeformEnabled);
  in.libera = b->selezioneLibera;
  in.onLibera = readAtCall(c, *b, &DesignScreenBridge::impostaLibera);
  if (b->misureSelezione && b->impostaMisureSelezione) {
    in.misure = [c]() -> std::optional<MisureSelezione> {
      const auto now = c->read(designScreenBridgeProvider);
      return now->misureSelezione ? now->misureSelezione() : std::nullopt;
    };
    in.impostaMisure = [c](std::optional<double> w, std::optional<double> h, std::optional<double> g,
                           bool p) {
      const auto now = c->read(designScreenBridgeProvider);
      return now->impostaMisureSelezione && now->impostaMisureSelezione(w, h, g, p);
    };
  }
  in.onFlipX = held(&DesignScreenBridge::flipSelectedX);
  in.onFlipY = held(&DesignScreenBridge::flipSelectedY);
  in.onGrid = readAtCall(c, *b, &DesignScreenBridge::startDeformGrid);
  in.onWrap = readAtCall(c, *b, &DesignScreenBridge::startBodyWrap);
  in.onModella = readAtCall(c, *b, &DesignScreenBridge::startModella);
  in.onModellaBrush = readAtCall(c, *b, &DesignScreenBridge::setModellaBrush);
  in.onConfirmGrid = readAtCall(c, *b, &DesignScreenBridge::confirmDeformGrid);
  in.onCancelGrid = readAtCall(c, *b, &DesignScreenBridge::clearImageWarp);
  in.gestoModella = b->modellaGesture;
  in.modellaSize = b->modellaSize;
  in.modellaStrength = b->modellaStrength;
  in.selezioneHaTesti = b->selezioneHaTesti;
  if (b->testoInImmagine) {
    in.testoInImmagine = [c]() -> QFuture<int> {
      const auto now = c->read(designScreenBridgeProvider);
      return now->testoInImmagine ? now->testoInImmagine() : QtFuture::makeReadyFuture(0);
    };
  }
  return in;
}

void CanvasWidgetOverlay::updateRail() {
  const auto b = bridge();
  const bool shown = b->selectionKind != UnifiedSelectionBridgeKind::none && !b->photoPanelOpen &&
                     b->railSceneAnchor && sceneToScreen(*b->railSceneAnchor);
  if (!shown) {
    if (rail_) drop(kRailKey);
    rail_.clear();
    railScala_.clear();
    updateMask();
    return;
  }
  const double height = rail_ ? rail_->scale() * rail_->naturalHeight() : 340;
  if (rail_) {
    rail_->setInputs(railInputs(height));
  } else {
    rail_ = new UnifiedSelectionRail(railInputs(height), services_.frames, services_.haptics);
    railScala_ = new ScalaCheMisura(rail_->scale(), rail_);
    embed(kRailKey, railScala_)->setZValue(kRailZ);
  }
  relayout();
}

QRegion CanvasWidgetOverlay::hitRegion() const {
  QRegion region;
  for (const auto& [key, proxy] : proxies_) {
    if (!proxy->isVisible() || (key == kVistaKey && !vistaTakesPointers_)) continue;
    region += QRegion(proxy->mapToScene(proxy->boundingRect()).toPolygon());
  }
  if (linea_) region += linea_->regione().translated(linea_->pos());
  return region;
}

void CanvasWidgetOverlay::updateMask() {
  applyHitRegion(*this, hitRegion());
}

QGraphicsView* CanvasWidgetOverlay::disegni() {
  if (disegni_ || !parentWidget()) return disegni_;
  auto* view = new QGraphicsView(parentWidget());
  view->setObjectName(QStringLiteral("canvas-widget-overlay-disegni"));
  view->setScene(new QGraphicsScene(view));
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view->setTransformationAnchor(QGraphicsView::NoAnchor);
  view->setBackgroundBrush(Qt::NoBrush);
  view->setStyleSheet(QStringLiteral("background: transparent;"));
  view->setAttribute(Qt::WA_TranslucentBackground);
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->viewport()->setAutoFillBackground(false);
  view->setRenderHint(QPainter::Antialiasing);
  view->setRenderHint(QPainter::SmoothPixmapTransform);
  disegni_ = view;
  seguiDisegni();
  return disegni_;
}

void CanvasWidgetOverlay::seguiDisegni() {
  if (!disegni_) return;
  disegni_->setGeometry(geometry());
  disegni_->scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
  disegni_->setVisible(isVisible());
  disegni_->stackUnder(this);
}

bool CanvasWidgetOverlay::event(QEvent* event) {
  const bool handled = QGraphicsView::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
      seguiDisegni();
      break;
    default:
      break;
  }
  return handled;
}

void CanvasWidgetOverlay::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  seguiDisegni();
  scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
  if (linea_) linea_->setGeometry(viewport()->rect());
  relayout();
}

bool CanvasWidgetOverlay::viewportEvent(QEvent* event) {
  // Only chrome takes pointers here.
  reportChromePointers(*bridge(), *event);
  return QGraphicsView::viewportEvent(event);
}

}  // namespace orv::ui
