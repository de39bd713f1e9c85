// The distort mode of the select tool on one image: the corner drags that shape its warp
// quad and the bake that renders it into the image's pixels at release.

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// Every corner within half a unit of where the image's own turned corner lies: a turned
// image whose quad never moved is not resampled into unturned pixels.
bool sameAsTheImage(const ImageWarpQuad& quad, const ImageElement& image) {
  const ImageWarpQuad own = DesignScreenObjectSelect::_warpQuadForImage(image);
  for (size_t i = 0; i < 4; ++i) {
    const QPointF d = quad.corners()[i] - own.corners()[i];
    if (std::hypot(d.x(), d.y()) > 0.5) return false;
  }
  return true;
}

}  // namespace

void DesignScreenObjectSelect::_setMeshDeformEnabled(bool on) {
  SessionSentinel::breadcrumb(QStringLiteral("trasforma.modo"),
                              on ? QStringLiteral("distorci") : QStringLiteral("no_distorci"));
  s_._meshDeformEnabled = on;
  if (on) {
    s_._selectUniform = false;
  } else {
    s_._selectUniform = true;
    _clearImageWarpQuad();
  }
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenObjectSelect::_setSelectUniformEnabled(bool on, bool libera) {
  QString modo = QStringLiteral("no_uniforme");
  if (on) {
    modo = QStringLiteral("uniforme");
  } else if (libera) {
    modo = QStringLiteral("libera");
  }
  SessionSentinel::breadcrumb(QStringLiteral("trasforma.modo"), modo);
  if (libera && !on) _clearImageWarpQuad();
  if (on) {
    s_._selectUniform = true;
    s_._meshDeformEnabled = false;
  } else if (libera) {
    s_._selectUniform = false;
    s_._meshDeformEnabled = false;
  } else {
    s_._selectUniform = !s_._meshDeformEnabled;
  }
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenObjectSelect::_clearImageWarpQuad() {
  s_._imageWarpQuad.reset();
  s_._imageWarpImageId.reset();
  s_._imageWarpGrigliaNotifier.setValue(nullptr);
  s_._grigliaPuntatore.reset();
  s_._grigliaIndice.reset();
  s_._gestoModella.reset();
  s_._grigliaDiPartenza.reset();
  s_._modellaUltimoPunto.reset();
}

void DesignScreenObjectSelect::_entraInUniforme() {
  s_._selectUniform = true;
  s_._meshDeformEnabled = false;
  _clearImageWarpQuad();
}

ImageWarpQuad DesignScreenObjectSelect::_warpQuadForImage(const ImageElement& image) {
  return ImageWarpQuad::fromRect(image.rect(), image.rotation);
}

void DesignScreenObjectSelect::_applyImageWarpCornerDrag(const ImageElement& image, HandleType handle,
                                                         QPointF point) {
  if (!isCorner(handle)) return;
  const ImageWarpQuad start =
      s_._imageWarpImageId == image.id && s_._imageWarpQuad ? *s_._imageWarpQuad : _warpQuadForImage(image);
  s_._imageWarpImageId = image.id;
  s_._imageWarpQuad = start.withCornerMoved(handle, point);
}

QCoro::Task<void> DesignScreenObjectSelect::_commitImageWarpBake() {
  const std::optional<ImageWarpQuad> quad = s_._imageWarpQuad;
  const std::optional<QString> id = s_._imageWarpImageId;
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!quad || !id || !image || image->id != *id || !image->image || quad->matchesRect(image->rect()) ||
      sameAsTheImage(*quad, *image) || !quad->isUsable()) {
    _clearImageWarpQuad();
    co_return;
  }
  SessionSentinel::breadcrumb(QStringLiteral("distorci.immagine.cuoci"), QStringLiteral("img=") + *id);
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const QImage before = *image->image;
  const std::optional<ImageWarpCotto> cotto = co_await bakeImageWarpQuad(*quad, before);
  SessionSentinel::breadcrumb(QStringLiteral("distorci.immagine.fine"),
                              cotto ? QStringLiteral("ok") : QStringLiteral("fallita"));
  if (!alive.isAlive()) co_return;
  DesignScreenObjectSelect object(s);
  if (!cotto) {
    Logger::instance().print(
        QStringLiteral("image_warp_bake_failed img=%1 quad=%2").arg(*id, quad->toString()));
    object._clearImageWarpQuad();
    co_return;
  }
  object._applicaImmagineCotta(image, before, *cotto);
}

void DesignScreenObjectSelect::_applicaImmagineCotta(const ImageElementPtr& image, const QImage& before,
                                                     const ImageWarpCotto& cotto) {
  const QString id = image->id;
  const QPointF oldPosition = image->position;
  const QSizeF oldSize = image->size;
  const double oldRotation = image->rotation;
  DesignScreenState* state = &s_;
  const auto apply = [state, id](const QImage& pixels, QPointF position, QSizeF size, double rotation) {
    const ImageElementPtr found = DesignScreenImageHelpers(*state)._findImageById(id);
    if (!found) return;
    DesignScreenCommandHost(*state).mutate([&] {
      found->image = pixels;
      found->position = position;
      found->size = size;
      found->rotation = rotation;
    });
    if (const std::optional<ImageOwner> owner = DesignScreenImageHelpers(*state)._findImageOwner(id))
      DesignScreenRaster(*state)._invalidateLayerCache(owner->layer->id);
    DesignScreenMetalPointer(*state)._metalResetGpuDocumentDisplay();
  };
  const QImage after = cotto.image;
  const QPointF position = cotto.bounds.topLeft();
  const QSizeF size = cotto.bounds.size();
  apply(after, position, size, 0);
  _clearImageWarpQuad();
  DesignScreenImageCommit(s_)._commitImageRasterHistory(
      after, {position.x(), position.y(), size.width(), size.height(), 0}, before,
      {oldPosition.x(), oldPosition.y(), oldSize.width(), oldSize.height(), oldRotation}, id,
      [apply, after, position, size] { apply(after, position, size, 0); },
      [apply, before, oldPosition, oldSize, oldRotation] {
        apply(before, oldPosition, oldSize, oldRotation);
      });
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
