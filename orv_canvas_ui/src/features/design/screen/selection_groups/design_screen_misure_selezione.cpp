#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_misure_selezione.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"
#include "orv_canvas_ui/src/features/design/selection/misura_nuova.h"

namespace orv::ui {
namespace {

// A typed size makes no image larger than this on a side (unless it already is); layers
// have no limit.
constexpr double kLatoMassimoImmagine = 4096;

// What the measures act on: its size and its angle in radians.
struct Bersaglio {
  ImageElementPtr immagine;
  QSizeF dimensione;
  double angolo = 0;
};

std::optional<Bersaglio> bersaglioDi(DesignScreenState& s) {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s)._selectedImage())
    return Bersaglio{image, image->size, image->rotation};
  const CanvasStateAccessors a(s);
  const std::optional<QRectF>& bounds = a._selectedLayerBounds();
  if (!bounds) return std::nullopt;
  return Bersaglio{nullptr, bounds->size(), a._layerSelectionAngle()};
}

}  // namespace

std::optional<double> DesignScreenMisureSelezione::_pxPerCmMisure() const {
  const std::optional<QSizeF>& canvas = s_._activeCanvasSize;
  if (!canvas || !(canvas->width() > 0)) return std::nullopt;
  const double docWidthCm = DesignScreenFloatingSheets(s_)._activeDocWidthMm() / 10;
  if (!(docWidthCm > 0)) return 40.0;
  return canvas->width() / docWidthCm;
}

std::optional<MisureSelezione> DesignScreenMisureSelezione::_misureSelezione() const {
  const std::optional<double> k = _pxPerCmMisure();
  if (!k || !(*k > 0)) return std::nullopt;
  const std::optional<Bersaglio> target = bersaglioDi(s_);
  if (!target) return std::nullopt;
  return MisureSelezione{.altezzaCm = target->dimensione.height() / *k,
                         .gradi = _gradiNormali(target->angolo * 180 / std::numbers::pi),
                         .larghezzaCm = target->dimensione.width() / *k};
}

bool DesignScreenMisureSelezione::_impostaMisureSelezione(std::optional<double> larghezzaCm,
                                                          std::optional<double> altezzaCm,
                                                          std::optional<double> gradi, bool proporzioni) {
  const std::optional<double> k = _pxPerCmMisure();
  if (!k || !(*k > 0) || s_._objectGestureActive || s_._selectPinchActive) return false;
  const std::optional<Bersaglio> target = bersaglioDi(s_);
  if (!target || !(target->dimensione.width() > 0) || !(target->dimensione.height() > 0)) return false;
  std::optional<double> larghezza;
  std::optional<double> altezza;
  if (larghezzaCm) larghezza = *larghezzaCm * *k;
  if (altezzaCm) altezza = *altezzaCm * *k;
  // Only a typed size is capped, and never below the image's own longer side: turning a
  // large image alone keeps its size.
  const double longer = std::max(target->dimensione.width(), target->dimensione.height());
  const double lato = target->immagine && (larghezzaCm || altezzaCm)
                          ? std::max(kLatoMassimoImmagine, longer)
                          : std::numeric_limits<double>::infinity();
  const QSizeF dimensione = _misuraNuova(target->dimensione, altezza, larghezza, proporzioni, lato);
  double angolo = target->angolo;
  if (gradi) angolo += wrapToPi(*gradi * std::numbers::pi / 180 - target->angolo);
  if (std::abs(dimensione.width() - target->dimensione.width()) <= 1e-6 &&
      std::abs(dimensione.height() - target->dimensione.height()) <= 1e-6 &&
      std::abs(angolo - target->angolo) <= 1e-9)
    return false;
  if (target->immagine) {
    _misureSullImmagine(target->immagine, dimensione, angolo);
  } else {
    _misureSulLivello(dimensione, angolo);
  }
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

void DesignScreenMisureSelezione::_misureSulLivello(QSizeF dimensione, double angolo) {
  CanvasStateAccessors a(s_);
  const std::optional<QRectF> bounds = a._selectedLayerBounds();
  if (!bounds) return;
  DesignScreenMisuraSpostamento gesture(s_);
  gesture._gestoSuiLivelliInizia(*bounds);
  const QPointF centre = bounds->center();
  const QRectF resized(centre - QPointF(dimensione.width() / 2, dimensione.height() / 2), dimensione);
  if (resized != *bounds) gesture._gestoSuiLivelliMuove(resized);
  _ruotaLivelliA(angolo);
  s_._layerGestureLastBounds.reset();
  DesignScreenObjectSelect(s_)._commitLayerBoundsGesture();
  DesignScreenCommandHost(s_).bumpImageHandles();
  DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
}

void DesignScreenMisureSelezione::_misureSullImmagine(const ImageElementPtr& immagine, QSizeF dimensione,
                                                      double angolo) {
  if (!immagine) return;
  s_._imageStartPosition = immagine->position;
  s_._imageStartSize = immagine->size;
  s_._imageStartRotation = immagine->rotation;
  s_._imageStartImageId = immagine->id;
  const QPointF centre =
      immagine->position + QPointF(immagine->size.width() / 2, immagine->size.height() / 2);
  immagine->size = dimensione;
  immagine->position = centre - QPointF(dimensione.width() / 2, dimensione.height() / 2);
  immagine->rotation = angolo;
  DesignScreenCommandHost(s_).bumpImageHandles();
  DesignScreenImageMoves(s_)._onStencilSheetImageGestureTick(/*finalCommit=*/true);
  DesignScreenLayersMgmt(s_)._commitImageTransformHistory(*immagine);
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
}

void DesignScreenMisureSelezione::_ruotaLivelliA(double angolo) {
  CanvasStateAccessors a(s_);
  const double d = wrapToPi(angolo - a._layerSelectionAngle());
  if (!(std::abs(d) > 1e-9)) return;
  s_._objectTransformChanged = true;
  DesignScreenObjectSelect object(s_);
  const bool onGpu = object._gestoOggettoSuGpu() && s_._objectGestureActive;
  if (!onGpu) {
    object._applyLayerRotation(d);
  } else if (DesignScreenMetalDocSync(s_)._metalDocumentMode() || object._layerHasGpuOverlay()) {
    object._applyLayerRotation(d, {.overlayOnly = true});
    s_._layerGestureOverlayRotation += d;
  }
  a._layerSelectionAngle(angolo);
  if (onGpu) {
    DesignScreenMetalDocument(s_)._metalSyncObjectTransform();
  } else if (s_._selectionAlreadyLifted) {
    DesignScreenSelezioneSullaGpu(s_)._spostaSelezioneSullaGpu();
  }
}

}  // namespace orv::ui
