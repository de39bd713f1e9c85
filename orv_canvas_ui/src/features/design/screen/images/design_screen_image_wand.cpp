// The image magic wand of the select tool and the mask it leaves behind.

#include <qcoro/qcorofuture.h>

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/selection/bacchetta_contorno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

void notice(DesignScreenState& s, const char* key) {
  DesignScreenLayout(s)._snack(S::current()->t(QString::fromLatin1(key)));
}

bool pixelsAvailable(const ImageElement& e) {
  return e.image || (e.pixelSuDisco && e.pixelSuDisco->ricaricabile());
}

void clearFloodPreview(DesignScreenState& s) {
  s._floodPreviewMask.clear();
  s._floodPreviewWidth = 0;
  s._floodPreviewHeight = 0;
  s._floodPreviewImageId.reset();
}

// The region found: its mask is kept for the mask mode, and an outline of at least three
// points becomes the closed contour on the image's layer and a piece of the zone.
void takeWandRegion(DesignScreenState& s, const ImageElement& image, EsitoBacchettaImmagine esito,
                    const std::vector<QPointF>& outline) {
  CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  std::optional<int> layerIndex;
  for (std::size_t i = 0; layers && i < layers->length(); ++i) {
    for (const ImageElementPtr& held : (*layers)[i]->images) {
      if (held->id == image.id) layerIndex = static_cast<int>(i);
    }
    if (layerIndex) break;
  }
  const bool contour = outline.size() >= 3 && layerIndex;
  DesignScreenCommandHost(s).mutate([&] {
    s._floodPreviewMask = std::move(esito.maschera);
    s._floodPreviewWidth = image.image->width();
    s._floodPreviewHeight = image.image->height();
    s._floodPreviewImageId = image.id;
    if (!contour) return;
    DesignScreenImageHelpers(s)._selectImageState(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    a._docActiveLayerIdx(*layerIndex);
    s._contourPoints = outline;
    s._contourClosed = true;
  });
  if (!contour) return;
  DesignScreenZonaSelezione(s)._zonaDalContorno(outline);
  s._contourBlinkCtrl().repeat(true);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

// The region is found on a worker, which holds its own copy of the pixels. Kept out of the
// coroutine: the request lives in the worker's function only.
QFuture<std::optional<EsitoBacchettaImmagine>> startWand(RgbaBytes rgba, int w, int h, QPoint seed) {
  auto request = std::make_shared<RichiestaBacchettaImmagine>();
  request->rgba = std::move(rgba);
  request->w = w;
  request->h = h;
  request->x = seed.x();
  request->y = seed.y();
  return QtConcurrent::run([request] { return bacchettaInFondo(*request); });
}

}  // namespace

QCoro::Task<void> DesignScreenImageRasterEdit::_runMagicWand(ImageElementPtr image, QPointF scene) {
  DesignScreenState& state = s_;
  if (!image || state._bacchettaInCorso || !pixelsAvailable(*image)) co_return;
  const AliveToken alive = state._aliveToken();
  DesignScreenCommandHost(state).mutate([&] { state._bacchettaInCorso = true; });
  try {
    const bool present = co_await DesignScreenMemoryEvict(state)._memBudgetPixelDi(image);
    if (!present) {
      if (alive.isAlive()) notice(state, "design.estimate_canvas_image_unavailable");
    } else {
      const std::optional<QPoint> pixel = scenePointToImageBitmapPixel(*image, scene);
      std::optional<RgbaBytes> rgba = pixel ? uiImageToRgbaBytes(*image->image) : std::nullopt;
      if (!rgba) {
        notice(state, "design.wand_failed");
      } else {
        QFuture<std::optional<EsitoBacchettaImmagine>> work =
            startWand(std::move(*rgba), image->image->width(), image->image->height(), *pixel);
        std::optional<EsitoBacchettaImmagine> esito = co_await work;
        if (alive.isAlive()) {
          if (!esito) {
            notice(state, "design.wand_too_large");
          } else if (image->image) {
            const std::vector<QPointF> outline =
                contornoDellaBacchetta(*image, esito->bordo, image->image->width(), image->image->height());
            takeWandRegion(state, *image, std::move(*esito), outline);
          }
        }
      }
    }
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(state)._snackApiError(error);
  }
  if (alive.isAlive()) DesignScreenCommandHost(state).mutate([&] { state._bacchettaInCorso = false; });
}

QCoro::Task<void> DesignScreenImageRasterEdit::_tryApplyMaskToImage(ImageElementPtr image) {
  DesignScreenState& state = s_;
  if (!image) co_return;
  const AliveToken alive = state._aliveToken();
  const bool ours = state._floodPreviewImageId == image->id && !state._floodPreviewMask.empty();
  bool present = false;
  if (ours) present = co_await DesignScreenMemoryEvict(state)._memBudgetPixelDi(image);
  if (!present) {
    if (alive.isAlive()) notice(state, "design.mask_need_wand");
    co_return;
  }
  if (!alive.isAlive()) co_return;
  if (image->image->width() != state._floodPreviewWidth ||
      image->image->height() != state._floodPreviewHeight) {
    clearFloodPreview(state);
    co_return;
  }
  const QImage before = *image->image;
  const std::optional<QImage> after = applyAlphaMaskToImage(
      before, state._floodPreviewMask, state._floodPreviewWidth, state._floodPreviewHeight);
  if (!after) co_return;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(state)._findImageOwner(image->id);
  const QString layerId = owner ? owner->layer->id : QString();
  DesignScreenCommandHost(state).mutate([&] {
    image->image = *after;
    clearFloodPreview(state);
  });
  DesignScreenImageRasterEdit(state)._refreshLayerAfterImagePixelEdit(layerId);
  DesignScreenState* s = &state;
  const auto put = [s, image, layerId](const QImage& pixels) {
    DesignScreenCommandHost(*s).mutate([&] { image->image = pixels; });
    DesignScreenImageRasterEdit(*s)._refreshLayerAfterImagePixelEdit(layerId);
  };
  const ImageRasterPose pose = poseOf(*image);
  DesignScreenImageCommit(state)._commitImageRasterHistory(
      *after, pose, before, pose, image->id, [put, after] { put(*after); }, [put, before] { put(before); });
}

}  // namespace orv::ui
