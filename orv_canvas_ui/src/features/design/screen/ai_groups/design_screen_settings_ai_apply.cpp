#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

using Section = WorkspaceMegaSection;

// The canvas an editor without a layout yet places on.
constexpr QSizeF kUnknownCanvas{794, 1123};
// What a result may fill on the free canvas.
constexpr QSizeF kFreeCanvasArea{25600, 25600};

// The result decoded for the device; a failed fetch and an answer that is no picture throw.
QCoro::Task<QImage> fetchResult(DesignScreenState& s, QString url) {
  const DeviceExportTier tier = s._exportTierOrDefault();
  auto download = _downloadNetworkBytes(s, url);
  const QByteArray bytes = co_await std::move(download);
  QImage picture = decodeImageForTier(bytes, tier);
  if (picture.isNull()) throw std::runtime_error("risultato_non_decodificabile");
  co_return picture;
}

ImageElementPtr resultImage(DesignScreenState& s, const QImage& picture, const QString& url, QPointF position,
                            QSizeF size) {
  auto element = std::make_shared<ImageElement>();
  element->position = position;
  element->size = size;
  element->image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  element->url = url;
  DesignScreenComponi(s)._applyAiOriginTo(*element);
  return element;
}

// The image is on `layer` of `layers`: selected, one undo step, redrawn, saved soon.
void settlePlacedImage(DesignScreenState& s, const ImageElementPtr& element, const DesignLayerPtr& layer,
                       bool createdLayer, const DesignLayerListPtr& layers) {
  DesignScreenImageHelpers(s)._selectImageState(element->id);
  DesignScreenLayersMgmt(s)._commitImageAddHistory(element, layer, createdLayer, layers);
  DesignScreenRaster(s)._invalidateImageOnlyLayer(layer->id);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
}

void placeOnNewDraftLayer(DesignScreenState& s, const QImage& picture, const QString& url,
                          const QString& label) {
  DesignScreenLayersTyped(s)._addDraftLayerWithImage(picture, {.name = label, .url = url});
  const DesignLayerPtr active = CanvasStateAccessors(s)._activeLayer();
  if (active && !active->images.empty())
    DesignScreenImageHelpers(s)._selectImageState(active->images.back()->id);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

void placeCentredOnActiveLayer(DesignScreenState& s, const QImage& picture, const QString& url,
                               const QString& label) {
  CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  if (layers->isEmpty() && !DesignScreenLayersMgmt(s)._ensureRoomForOneMoreLayer()) return;
  const QSizeF canvas = s._activeCanvasSize.value_or(kUnknownCanvas);
  const QSizeF size = fitImageSizeOnCanvas(QSizeF(picture.size()), canvas);
  const ImageElementPtr element = resultImage(s, picture, url, centerImageOnCanvas(canvas, size), size);
  DesignLayerPtr target;
  bool created = false;
  DesignScreenCommandHost(s).mutate([&] {
    if (layers->isEmpty()) {
      auto layer = std::make_shared<DesignLayer>();
      layer->layerKind = DesignLayerKind::draft;
      layer->name = label;
      layers->add(layer);
      a._docActiveLayerIdx(0);
      created = true;
    }
    target = a._activeLayer();
    if (target) target->images.push_back(element);
  });
  if (!target) return;
  settlePlacedImage(s, element, target, created, layers);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

void placeAtDrop(DesignScreenState& s, const QImage& picture, const QString& url, QPointF globalPos,
                 bool ontoStencil, const QString& label) {
  DesignScreenBridgeZones zones(s);
  DesignScreenFloatingSheets sheets(s);
  QSizeF canvas = s._activeCanvasSize.value_or(kUnknownCanvas);
  if (ontoStencil) {
    zones._focusMotherZoneSheet(Section::stencil);
    canvas = sheets._stencilSheetCanvasSize();
  }
  const QPointF box = s._canvasBox ? s._canvasBox->topLeft() : QPointF();
  const QPointF scene = unmapByViewMatrix(s._viewport().matrix(), globalPos - box);
  if (!DesignScreenLayersMgmt(s)._ensureRoomForOneMoreLayer()) return;
  if (!ontoStencil) {
    if (const std::optional<int> floating = sheets._floatingSheetIndexAtCraftPoint(scene)) {
      zones._activateSheet(*floating);
    } else if (const std::optional<Section> zone = sheets._motherZoneAtCraftPoint(scene)) {
      zones._focusMotherZoneSheet(*zone);
    } else {
      zones._focusFreeWorkspaceCanvas();
    }
  }
  CanvasStateAccessors a(s);
  const bool freeCanvas = a._activeSheetIsFreeCanvas();
  // The free canvas has a scene origin of its own too, but is no floating sheet.
  const bool floating = !freeCanvas && sheets._activeSheetIsFloating();
  const QPointF local = scene - sheets._activeSheetCraftOrigin(canvas);
  const QSizeF area = floating     ? sheets._sheetPaintSize(s._doc().activeSheetIndex(), canvas)
                      : freeCanvas ? kFreeCanvasArea
                                   : canvas;
  const QSizeF size = fitImageSizeOnCanvas(QSizeF(picture.size()), area);
  QPointF topLeft = local - QPointF(size.width() / 2, size.height() / 2);
  if (floating) {
    topLeft = QPointF(std::clamp(topLeft.x(), 0.0, std::max(0.0, area.width() - size.width())),
                      std::clamp(topLeft.y(), 0.0, std::max(0.0, area.height() - size.height())));
  }
  const ImageElementPtr element = resultImage(s, picture, url, topLeft, size);
  const DesignLayerListPtr layers = a._docLayers();
  DesignLayerPtr target;
  bool created = false;
  DesignScreenCommandHost(s).mutate([&] {
    if (freeCanvas) {
      created = layers->isEmpty();
      DesignScreenLayersTyped::_ensureEmptyBaseLayer(*layers);
      target = (*layers)[0];
    } else {
      target = DesignScreenLayersTyped::_createContentLayerOn(*layers, ImageBlendMode::normal, label);
      created = true;
    }
    target->images.push_back(element);
    const auto at = std::find(layers->begin(), layers->end(), target);
    a._docActiveLayerIdx(static_cast<int>(at - layers->begin()));
    DesignScreenLayersTyped(s)._syncImageGenTierToActiveLayer();
  });
  settlePlacedImage(s, element, target, created, layers);
  if (ontoStencil) {
    DesignScreenState* state = &s;
    dopoIlProssimoFotogramma(s._frames(), [state, alive = s._aliveToken()] {
      if (alive.isAlive() && state->_mounted())
        DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
    });
  }
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

// Fetches the result; a failure tells the user when the editor is still there.
QCoro::Task<std::optional<QImage>> fetchOrTell(DesignScreenState* s, AliveToken alive, QString url) {
  try {
    auto fetch = fetchResult(*s, url);
    QImage picture = co_await std::move(fetch);
    if (alive.isAlive()) co_return picture;
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenAiThumbs(*s)._snackSorgenteAiPersa(error);
  }
  co_return std::nullopt;
}

QCoro::Task<> addAiResultLayer(DesignScreenState* s, AliveToken alive, QString url, QString label,
                               bool livelloNuovo) {
  auto fetch = fetchOrTell(s, alive, url);
  const std::optional<QImage> picture = co_await std::move(fetch);
  if (!picture || !alive.isAlive()) co_return;
  if (livelloNuovo) {
    placeOnNewDraftLayer(*s, *picture, url, label);
  } else {
    placeCentredOnActiveLayer(*s, *picture, url, label);
  }
}

QCoro::Task<> addAiResultAtScreenPos(DesignScreenState* s, AliveToken alive, QString url, QPointF globalPos,
                                     bool ontoStencil, QString label) {
  if (!s->_canvasBox) {
    auto centred = addAiResultLayer(s, alive, url, label, false);
    co_await std::move(centred);
    co_return;
  }
  auto fetch = fetchOrTell(s, alive, url);
  const std::optional<QImage> picture = co_await std::move(fetch);
  if (!picture || !alive.isAlive()) co_return;
  placeAtDrop(*s, *picture, url, globalPos, ontoStencil, label);
}

QCoro::Task<> addQuickVariantLayer(DesignScreenState* s, AliveToken alive, QString url) {
  if (!DesignScreenLayersMgmt(*s)._ensureRoomForOneMoreLayer()) co_return;
  auto fetch = fetchOrTell(s, alive, url);
  const std::optional<QImage> picture = co_await std::move(fetch);
  if (!picture || !alive.isAlive()) co_return;
  CanvasStateAccessors a(*s);
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers) co_return;
  const DesignLayerPtr active = a._activeLayer();
  const bool fromDraft = DesignScreenLayersTyped(*s)._activeLayerIsDraft();
  const auto variants = std::count_if(layers->begin(), layers->end(), [](const DesignLayerPtr& layer) {
    return layer->layerKind == DesignLayerKind::variant;
  });
  auto layer = std::make_shared<DesignLayer>();
  layer->name = QStringLiteral("Variante %1").arg(variants + 1);
  layer->layerKind = fromDraft ? DesignLayerKind::variant : DesignLayerKind::ink;
  if (fromDraft && active) layer->parentLayerId = active->id;
  const ImageElementPtr element = resultImage(*s, *picture, url, QPointF(50, 50),
                                              QSizeF(picture->width() / 2.0, picture->height() / 2.0));
  DesignScreenCommandHost(*s).mutate([&] {
    layer->images.push_back(element);
    layers->add(layer);
    a._docActiveLayerIdx(int(layers->length()) - 1);
  });
  settlePlacedImage(*s, element, layer, true, layers);
  DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
}

}  // namespace

QCoro::Task<> DesignScreenSettingsAiApply::_addQuickVariantLayer(QString url) {
  return addQuickVariantLayer(&s_, s_._aliveToken(), std::move(url));
}

QCoro::Task<> DesignScreenSettingsAiApply::_addAiResultLayer(QString url, QString label, bool livelloNuovo) {
  return addAiResultLayer(&s_, s_._aliveToken(), std::move(url), std::move(label), livelloNuovo);
}

QCoro::Task<> DesignScreenSettingsAiApply::_addAiResultAtScreenPos(QString url, QPointF globalPos,
                                                                   bool ontoStencil, QString label) {
  return addAiResultAtScreenPos(&s_, s_._aliveToken(), std::move(url), globalPos, ontoStencil,
                                std::move(label));
}

}  // namespace orv::ui
