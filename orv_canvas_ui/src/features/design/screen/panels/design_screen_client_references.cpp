#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"

#include <QBuffer>
#include <QImageReader>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/widgets/pannello_riferimenti.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "platform/src/async.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

QString clientRefText(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

std::shared_ptr<const QByteArray> pngOf(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || png.isEmpty()) return nullptr;
  return std::make_shared<const QByteArray>(std::move(png));
}

const ReferencePanelKind kClientPanel{
    .popup = EditorPopup::clientReferences,
    .button = &DesignScreenBridge::clientRefButtonKey,
    .heightFactor = 0.6,
    .minHeight = 280,
    .maxHeight = 460,
    .fallbackTop = 90,
    .position = &CanvasChromeController::_clientRefPanelPos,
    .zoom = &CanvasChromeController::_clientRefZoomIndex,
    .name = "pannello_riferimenti_cliente",
    .badge = "\u25A3",
    .titleKey = "design.client_reference_gallery",
    .emptyKey = "design.client_reference_empty",
    .addKey = "design.client_reference_add",
    .pictures = [](const DesignScreenState& s) { return referencePicturesOf(s._clientReferences); },
    .props = [](DesignScreenState& s) { return DesignScreenClientReferences(s)._clientRefPanelProps(); },
    .add =
        [](DesignScreenState& s) {
          startUnawaited(u"ZR Design: ", DesignScreenClientReferences(s)._importClientReference());
        },
    .hide = [](DesignScreenState& s) { DesignScreenClientReferences(s)._hideClientRefPopup(); },
    .place =
        [](DesignScreenState& s, int index, QPointF global) {
          DesignScreenClientReferences(s)._placeClientRefAtScreenPos(index, global);
        }};

}  // namespace

std::optional<QImage> referencePictureOf(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  QImage picture = reader.read();
  if (picture.isNull()) return std::nullopt;
  return picture;
}

PannelloRiferimenti* referencePanelOf(const DesignScreenState& s, EditorPopup popup) {
  return dynamic_cast<PannelloRiferimenti*>(s._editorPopups.entries[static_cast<std::size_t>(popup)].data());
}

bool toggleReferencePanel(DesignScreenState& s, const ReferencePanelKind& kind) {
  DesignScreenUtils(s)._chiudiModificaTestoInCanvas();
  if (referencePanelOf(s, kind.popup)) {
    kind.hide(s);
    return false;
  }
  QWidget* host = s._screenWidget ? s._screenWidget->window() : nullptr;
  if (!host) return false;
  DesignScreenLayout(s)._chiudiPopupPerAprirne();
  (s.*kind.zoom).reset();
  DesignScreenLayout(s)._mostraPopup(kind.popup, new PannelloRiferimenti(host), kind.hide);
  return true;
}

QRectF referencePanelRect(DesignScreenState& s, const ReferencePanelKind& kind) {
  const PannelloRiferimenti* panel = referencePanelOf(s, kind.popup);
  const QWidget* host = panel ? panel->parentWidget() : nullptr;
  if (!host) return {};
  std::optional<QRectF> button;
  const std::shared_ptr<WidgetKey> key = DesignScreenLayout(s)._bottoneDelBridge(kind.button)();
  const QWidget* anchor = key ? key->widget() : nullptr;
  if (anchor && anchor->isVisible() && anchor->window() == host->window())
    button = QRectF(anchor->mapTo(host, QPoint(0, 0)), QSizeF(anchor->size()));
  return riferimentiPannelloRect(QSizeF(host->size()), kind.heightFactor, kind.minHeight, kind.maxHeight,
                                 s.*kind.position, button, kind.fallbackTop);
}

PannelloRiferimentiProps referencePanelProps(DesignScreenState& s, const ReferencePanelKind& kind) {
  DesignScreenState* state = &s;
  const AliveToken alive = s._aliveToken();
  PannelloRiferimentiProps props;
  props.name = QString::fromLatin1(kind.name);
  props.title = clientRefText(kind.titleKey);
  props.badge = QString::fromUtf8(kind.badge);
  props.pictures = kind.pictures(s);
  props.zoomIndex = s.*kind.zoom;
  props.emptyText = clientRefText(kind.emptyKey);
  props.addTooltip = clientRefText(kind.addKey);
  props.onAdd = [state, alive, kind] {
    if (alive.isAlive()) kind.add(*state);
  };
  props.onClose = [state, alive, kind] {
    if (alive.isAlive()) kind.hide(*state);
  };
  props.onBack = [state, alive, kind] {
    if (!alive.isAlive()) return;
    (state->*kind.zoom).reset();
    rebuildReferencePanel(*state, kind);
  };
  props.onZoom = [state, alive, kind](int index) {
    if (!alive.isAlive()) return;
    state->*kind.zoom = index;
    rebuildReferencePanel(*state, kind);
  };
  props.onMove = [state, alive, kind](QPointF delta) {
    PannelloRiferimenti* panel = alive.isAlive() ? referencePanelOf(*state, kind.popup) : nullptr;
    if (!panel) return;
    state->*kind.position = panel->placedAt().topLeft() + delta;
    panel->place(referencePanelRect(*state, kind));
  };
  props.onDrop = [state, alive, kind](int index, QPointF global) {
    if (alive.isAlive() && state->_mounted()) kind.place(*state, index, global);
  };
  return props;
}

void rebuildReferencePanel(DesignScreenState& s, const ReferencePanelKind& kind) {
  if (PannelloRiferimenti* panel = referencePanelOf(s, kind.popup))
    panel->rebuild(kind.props(s), referencePanelRect(s, kind));
}

std::vector<ClientReferenceRecord> clientReferencesForSave(std::vector<ClientReferenceRecord> records,
                                                           bool bundle) {
  if (bundle) return records;
  for (ClientReferenceRecord& record : records) {
    // Base64 holds 3 bytes in every 4 characters, less its padding.
    if (!record.pngBase64) continue;
    const QString& text = *record.pngBase64;
    const qsizetype padding = text.endsWith(QLatin1String("==")) ? 2
                              : text.endsWith(QLatin1Char('='))  ? 1
                                                                 : 0;
    if (text.size() / 4 * 3 - padding > kClientReferenceInlineCap) record.pngBase64.reset();
  }
  return records;
}

bool DesignScreenClientReferences::_clientRefPopupOpen() const {
  return referencePanelOf(s_, EditorPopup::clientReferences) != nullptr;
}

void DesignScreenClientReferences::_toggleClientRefPopup() {
  if (!toggleReferencePanel(s_, kClientPanel)) return;
  // Closed with the other popups it kept its place: it opens beside its button all the same.
  s_._clientRefPanelPos.reset();
  _rebuildClientRefPanel();
}

void DesignScreenClientReferences::_hideClientRefPopup() {
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::clientReferences);
  s_._clientRefZoomIndex.reset();
  // The client panel always comes back at its place beside the button.
  s_._clientRefPanelPos.reset();
}

QRectF DesignScreenClientReferences::_clientRefPanelRect() const {
  return referencePanelRect(s_, kClientPanel);
}

void DesignScreenClientReferences::_rebuildClientRefPanel() {
  rebuildReferencePanel(s_, kClientPanel);
}

PannelloRiferimentiProps DesignScreenClientReferences::_clientRefPanelProps() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  PannelloRiferimentiProps props = referencePanelProps(s_, kClientPanel);
  props.onKeepOnTop = [state, alive] {
    if (!alive.isAlive()) return;
    const std::optional<int> zoomed = state->_clientRefZoomIndex;
    const FonteRiferimento fonte =
        state->_clientReferences.empty() ? FonteRiferimento::foglio : FonteRiferimento::cliente;
    DesignScreenClientReferences(*state)._hideClientRefPopup();
    DesignScreenFinestraRiferimento(*state)._apriFinestraRiferimento(fonte, zoomed);
  };
  return props;
}

QCoro::Task<void> DesignScreenClientReferences::_importClientReference() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) co_return;
  const std::optional<PickedFile> picked = co_await scegliFoto(*container);
  if (!picked || !alive.isAlive()) co_return;
  const std::optional<QImage> picture = referencePictureOf(byteDellaFoto(*picked));
  if (!picture) co_return;
  DesignScreenState& s = *state;
  const qint64 ms = s._timers().nowMicros() / 1000;
  QString id = QStringLiteral("cref_") + QString::number(ms);
  // Two imports in the same millisecond keep distinct ids.
  for (int n = 2; std::any_of(s._clientReferences.begin(), s._clientReferences.end(),
                              [&](const ClientReferenceItem& item) { return item.id == id; });
       ++n)
    id = QStringLiteral("cref_%1_%2").arg(ms).arg(n);
  ClientReferenceItem item;
  item.id = id;
  item.label = QStringLiteral("Ref ") + QString::number(s._clientReferences.size() + 1);
  item.localPath = picked->path;
  item.image = picture;
  DesignScreenCommandHost(s).mutate([&] { s._clientReferences.push_back(std::move(item)); });
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenClientReferences(s)._rebuildClientRefPanel();
}

bool placeReferencePictureAtScreen(DesignScreenState& s, const QImage& picture, const QString& layerName,
                                   const std::optional<QString>& url, QPointF global) {
  const std::optional<QPointF> onSheet = DesignScreenColorPuck(s)._canvasLocalSceneFromGlobal(global);
  if (!onSheet) return false;
  const QSizeF sheet = s._activeCanvasSize.value_or(QSizeF(794, 1123));
  const QSizeF size = fitImageSizeOnCanvas(QSizeF(picture.size()), sheet);
  auto element = std::make_shared<ImageElement>();
  element->position = *onSheet - QPointF(size.width() / 2, size.height() / 2);
  element->size = size;
  element->image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  element->url = url;
  CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  DesignLayerPtr layer;
  bool created = false;
  DesignScreenCommandHost(s).mutate([&] {
    if (layers->isEmpty()) {
      auto fresh = std::make_shared<DesignLayer>();
      fresh->name = layerName;
      layers->add(fresh);
      a._docActiveLayerIdx(0);
      created = true;
    }
    layer = a._activeLayer();
    layer->images.push_back(element);
    a._selectedImageId(element->id);
  });
  DesignScreenLayersMgmt(s)._commitImageAddHistory(element, layer, created, layers);
  DesignScreenRaster(s)._invalidateImageOnlyLayer(layer->id);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  return true;
}

void DesignScreenClientReferences::_placeClientRefAtScreenPos(int index, QPointF global) {
  if (index < 0 || index >= int(s_._clientReferences.size())) return;
  const ClientReferenceItem item = s_._clientReferences[std::size_t(index)];
  if (!item.image || item.image->isNull()) return;
  if (!placeReferencePictureAtScreen(s_, *item.image, item.label, item.url, global)) {
    _importClientReferenceToDraft(index);
    return;
  }
  _rebuildClientRefPanel();
}

void DesignScreenClientReferences::_importClientReferenceToDraft(int index) {
  if (index < 0 || index >= int(s_._clientReferences.size())) return;
  const ClientReferenceItem& item = s_._clientReferences[std::size_t(index)];
  if (!item.image || item.image->isNull()) return;
  DesignScreenLayersTyped(s_)._addDraftLayerWithImage(*item.image,
                                                      ImagePlacement{.name = item.label, .url = item.url});
}

std::vector<ClientReferenceRecord> DesignScreenClientReferences::_encodeClientReferenceRecords() {
  std::vector<ClientReferenceRecord> records;
  for (ClientReferenceItem& item : s_._clientReferences) {
    ClientReferenceRecord record;
    record.id = item.id;
    record.label = item.label;
    record.url = item.url;
    record.visibleOnCanvas = item.visibleOnCanvas;
    if (!item.png && item.image && !item.image->isNull()) item.png = pngOf(*item.image);
    if (item.png) record.pngBase64 = QString::fromLatin1(item.png->toBase64());
    records.push_back(std::move(record));
  }
  return records;
}

void DesignScreenClientReferences::_restoreClientReferences(
    const std::vector<ClientReferenceRecord>& records) {
  std::vector<ClientReferenceItem> items;
  for (const ClientReferenceRecord& record : records) {
    ClientReferenceItem item;
    item.id = record.id;
    item.label = record.label;
    item.url = record.url;
    item.visibleOnCanvas = record.visibleOnCanvas;
    if (record.pngBase64 && !record.pngBase64->isEmpty()) {
      QByteArray png = QByteArray::fromBase64(record.pngBase64->toLatin1());
      if (const std::optional<QImage> picture = referencePictureOf(png)) {
        item.image = picture;
        item.png = std::make_shared<const QByteArray>(std::move(png));
      }
    }
    items.push_back(std::move(item));
  }
  s_._clientReferences = std::move(items);
}

}  // namespace orv::ui
