// The image pass of the GPU document sync.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"

namespace orv::ui {
namespace {

bool imageOverlaps(const QRectF& image, const QRectF& rect) {
  return image.x() + image.width() > rect.left() && image.x() < rect.right() &&
         image.y() + image.height() > rect.top() && image.y() < rect.bottom();
}

QString numeri(const GpuAffine& t) {
  const auto q = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
  return QStringList{q(t.a, 4), q(t.b, 4), q(t.c, 4), q(t.d, 4), q(t.tx, 2), q(t.ty, 2)}.join(',');
}

}  // namespace

bool DesignScreenMetalDocSync::_metalDocImageNeedsCpuLive(const ImageElement& image) const {
  if (s_._metalDocLiveEditImages.contains(image.id)) return true;
  // A photo panel's preview is drawn by the CPU painter in place of the pixels.
  if (s_._pixelPreview->targetId() == image.id || DesignScreenFotoPro(s_)._fotoProImmagineId() == image.id ||
      s_._stencilManoSession.immagineId == image.id)
    return true;
  // A lifted selection's images move with it above the engine.
  if (!s_._selectionAlreadyLifted || !s_._selezioneRett) return false;
  const std::vector<QString>& held = s_._selezioneRett->immagini;
  return std::find(held.begin(), held.end(), image.id) != held.end();
}

QSize DesignScreenMetalDocSync::_metalDocUploadDims(const QImage& pixels) const {
  const metal::MetalCanvasGeometry& g = *s_._metalGeometry;
  const int limit =
      std::clamp(static_cast<int>(std::round(1.5 * std::max(g.nativeWidth(), g.nativeHeight()))), 1024, 4096);
  const int larger = std::max(pixels.width(), pixels.height());
  if (larger <= limit) return pixels.size();
  const double scale = static_cast<double>(limit) / larger;
  const auto side = [&](int v) { return std::clamp(static_cast<int>(std::round(v * scale)), 1, limit); };
  return {side(pixels.width()), side(pixels.height())};
}

GpuAffine DesignScreenMetalDocSync::_metalDocImageAffine(const ImageElement& image, int w, int h) const {
  if (w < 1 || h < 1) return GpuAffine{};
  const metal::MetalCanvasGeometry& g = *s_._metalGeometry;
  // A GPU window covers part of the sheet from its origin, at its own unclamped size.
  const auto* window = dynamic_cast<const FinestraGpu*>(&g);
  const auto side = [window](double logical) { return window ? logical : std::clamp(logical, 1.0, 8192.0); };
  const double sx = g.nativeWidth() / side(g.logicalWidth());
  const double sy = g.nativeHeight() / side(g.logicalHeight());
  const QPointF o = window ? window->origine() : QPointF();
  const double W = image.size.width();
  const double H = image.size.height();
  const double kx = W / w * (image.flipX ? -1 : 1);
  const double ky = H / h * (image.flipY ? -1 : 1);
  const double cs = std::cos(image.rotation);
  const double sn = std::sin(image.rotation);
  const double X = image.position.x();
  const double Y = image.position.y();
  return GpuAffine{sx * cs * kx,
                   sy * sn * kx,
                   -sx * sn * ky,
                   sy * cs * ky,
                   sx * (X + W / 2 - o.x() - cs * kx * w / 2 + sn * ky * h / 2),
                   sy * (Y + H / 2 - o.y() - sn * kx * w / 2 - cs * ky * h / 2)};
}

std::optional<std::vector<std::uint8_t>> DesignScreenMetalDocSync::_metalDocImageBytes(const QImage& pixels,
                                                                                       int w, int h) {
  QImage rgba;
  if (pixels.width() == w && pixels.height() == h) {
    rgba = pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  } else {
    rgba = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
    rgba.fill(Qt::transparent);
    QPainter painter(&rgba);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, w, h), pixels);
  }
  if (rgba.isNull()) return std::nullopt;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(rgba.constScanLine(y), static_cast<std::size_t>(w) * 4, &out[y * w * 4]);
  return out;
}

QString DesignScreenMetalDocSync::_metalDocImageVersionKey(const DesignLayer& layer, int index,
                                                           const ImageElement& image, qint64 pixelId, int w,
                                                           int h, const GpuAffine& affine) const {
  QString key = layer.id + '|' + QString::number(index) + '|' + QString::number(pixelId) + '|' +
                QString::number(w) + 'x' + QString::number(h) + '|' + numeri(affine) + '|' +
                QString::number(image.opacity, 'f', 3);
  const std::string blend = _fusionePerIlMotore(image.blendMode);
  if (blend != "normal") key += '|' + QString::fromStdString(blend);
  return key;
}

void DesignScreenMetalDocSync::_metalDocUpsertImage(GpuDocBatch& batch, QSet<QString>& touched,
                                                    const DesignLayer& layer, ImageElement& image,
                                                    int index) {
  if (!image.image) {
    // An image already on the engine keeps its copy there; the load syncs again when done.
    if (image.pixelSuDisco && image.pixelSuDisco->ricaricabile() && !s_._metalDocImageKeys.contains(image.id))
      DesignScreenMemoryEvict(s_)._memBudgetEnsureImageLoaded(image.id);
    return;
  }
  // The pixels' own serial: unlike an address, a new image never takes over an old one's.
  const qint64 pixelId = image.image->cacheKey();
  const QSize dims = _metalDocUploadDims(*image.image);
  const GpuAffine affine = _metalDocImageAffine(image, dims.width(), dims.height());
  const QString key =
      _metalDocImageVersionKey(layer, index, image, pixelId, dims.width(), dims.height(), affine);
  const auto old = s_._metalDocImageKeys.constFind(image.id);
  const std::optional<QString> oldKey =
      old == s_._metalDocImageKeys.constEnd() ? std::nullopt : std::optional(*old);
  const bool samePixels = s_._metalDocImagePixels.value(image.id, -1) == pixelId;
  const MetalImageSyncAction action = metalImageSyncAction(index, layer.id, samePixels, oldKey, key);
  if (action == MetalImageSyncAction::none) return;
  touched.insert(layer.id);
  const std::string blend = _fusionePerIlMotore(image.blendMode);
  const std::string id = image.id.toStdString();
  if (action == MetalImageSyncAction::transformOnly) {
    batch.imageTransform(id, layer.id.toStdString(), index, affine, image.opacity, blend);
    s_._metalDocImageKeys.insert(image.id, key);
    return;
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  if (action == MetalImageSyncAction::upsertPixels) {
    bytes = _metalDocImageBytes(*image.image, dims.width(), dims.height());
    if (!bytes) return;
  }
  batch.imageUpsert(id, layer.id.toStdString(), index, dims.width(), dims.height(), std::move(bytes), affine,
                    image.opacity, blend);
  s_._metalDocImageKeys.insert(image.id, key);
  s_._metalDocImagePixels.insert(image.id, pixelId);
}

void DesignScreenMetalDocSync::_metalDocInstallLiveTransformHook() {
  if (s_._metalDocLiveTransformHookInstalled) return;
  s_._metalDocLiveTransformHookInstalled = true;
  DesignScreenState* state = &s_;
  const auto onTick = [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenMetalDocSync(*state)._metalDocOnHandleDragTick();
  };
  // Image history steps raise the overlay counter; a handle drag moves the image through the
  // canvas repaint counter. Both live as long as the state, so the listeners stay.
  s_._overlayRepaintTick.addListener(onTick);
  s_._canvasRepaintTick->addListener(onTick);
}

void DesignScreenMetalDocSync::_metalDocOnHandleDragTick() {
  if (!_metalDocumentMode() || !s_._mounted() || s_._metalDocDragTickPending ||
      !CanvasStateAccessors(s_)._selectedImageId())
    return;
  s_._metalDocDragTickPending = true;
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
    if (!alive.isAlive()) return;
    state->_metalDocDragTickPending = false;
    if (state->_mounted()) DesignScreenMetalDocSync(*state)._metalDocPushLiveImageTransform();
  });
}

std::optional<DesignScreenMetalDocSync::ImmagineTrovata> DesignScreenMetalDocSync::_metalDocFindImage(
    const QString& imageId) const {
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  for (const DesignLayerPtr& layer : list ? list->items() : std::vector<DesignLayerPtr>{}) {
    if (!layer) continue;
    for (int j = 0; j < static_cast<int>(layer->images.size()); ++j) {
      if (layer->images[j] && layer->images[j]->id == imageId)
        return ImmagineTrovata{layer->images[j], j, layer};
    }
  }
  return std::nullopt;
}

void DesignScreenMetalDocSync::_metalDocPushLiveImageTransform() {
  if (!_metalDocumentMode()) return;
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  if (!backend || !s_._metalCanvas || !s_._metalCanvas->handle()) return;
  // The running sync may have read the old pose.
  if (s_._metalDocSyncRunning) {
    _metalDocScheduleSync();
    return;
  }
  const std::optional<QString>& selected = CanvasStateAccessors(s_)._selectedImageId();
  const std::optional<ImmagineTrovata> found = selected ? _metalDocFindImage(*selected) : std::nullopt;
  if (!found) return;
  const ImageElement& image = *found->image;
  const DesignLayer& layer = *found->layer;
  if (image.liveOnCpu || s_._metalDocLiveEditImages.contains(image.id) || !image.image ||
      !s_._metalDocImageKeys.contains(image.id))
    return;
  const qint64 pixelId = image.image->cacheKey();
  const QSize dims = _metalDocUploadDims(*image.image);
  const GpuAffine affine = _metalDocImageAffine(image, dims.width(), dims.height());
  const QString key =
      _metalDocImageVersionKey(layer, found->index, image, pixelId, dims.width(), dims.height(), affine);
  const bool samePixels = s_._metalDocImagePixels.value(image.id, -1) == pixelId;
  const MetalImageSyncAction action =
      metalImageSyncAction(found->index, layer.id, samePixels, s_._metalDocImageKeys.value(image.id), key);
  if (action == MetalImageSyncAction::none) return;
  if (action != MetalImageSyncAction::transformOnly) {
    _metalDocScheduleSync();
    return;
  }
  const QString id = image.id;
  const bool sent = backend->imageTransform(id.toStdString(), layer.id.toStdString(), found->index, affine,
                                            image.opacity, _fusionePerIlMotore(image.blendMode));
  if (!s_._mounted()) return;
  if (sent) {
    s_._metalDocImageKeys.insert(id, key);
    return;
  }
  // Refused: what the engine holds of the image is unknown, so the next sync sends it whole.
  s_._metalDocImageKeys.remove(id);
  s_._metalDocImagePixels.remove(id);
  _metalDocScheduleSync();
}

void DesignScreenMetalDocSync::_metalDocForgetImage(GpuDocBatch& batch, const QString& imageId) {
  s_._metalDocImageKeys.remove(imageId);
  s_._metalDocImagePixels.remove(imageId);
  batch.imageRemove(imageId.toStdString());
}

void DesignScreenMetalDocSync::_metalDocSyncImages(GpuDocBatch& batch, QSet<QString>& touched) {
  const QRectF escape = DesignScreenMetalDocument(s_)._metalSheetEscapeRect();
  const bool blends = _fusioniSulMotore();
  QSet<QString> seen;
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  for (const DesignLayerPtr& layer : list ? list->items() : std::vector<DesignLayerPtr>{}) {
    if (!layer) continue;
    const bool evicted = !layer->visible && s_._metalDocHiddenEvicted.contains(layer->id);
    for (int j = 0; j < static_cast<int>(layer->images.size()); ++j) {
      ImageElement& image = *layer->images[j];
      seen.insert(image.id);
      image.liveOnCpu = _metalDocImageNeedsCpuLive(image);
      const bool liveEdit = s_._metalDocLiveEditImages.contains(image.id);
      const bool unreadable = !image.image && !(image.pixelSuDisco && image.pixelSuDisco->ricaricabile());
      if (unreadable || (image.blendMode != ImageBlendMode::normal && !blends))
        image.offGpu = true;
      else if (escape.width() > 4)
        image.offGpu = !imageOverlaps(image.rect(), escape) || liveEdit;
      else
        image.offGpu = liveEdit;
      if (!evicted && !image.liveOnCpu && !image.offGpu) {
        if (s_._metalDocHandbackImages.contains(image.id)) image.offGpu = true;
        _metalDocUpsertImage(batch, touched, *layer, image, j);
        if (!s_._mounted()) return;
      } else if (s_._metalDocImageKeys.contains(image.id)) {
        touched.insert(layer->id);
        _metalDocForgetImage(batch, image.id);
      }
    }
    _metalDocSyncTexts(batch, touched, *layer, !evicted);
    if (!s_._mounted()) return;
    seen.insert(_metalDocTextImageId(layer->id));
  }
  for (const QString& id : s_._metalDocImageKeys.keys())
    if (!seen.contains(id)) _metalDocForgetImage(batch, id);
}

void DesignScreenMetalDocSync::_metalDocDetachImageForLiveEdit(const QString& imageId) {
  if (s_._metalDocLiveEditImages.contains(imageId)) return;
  s_._metalDocLiveEditImages.insert(imageId);
  s_._metalDocHandbackImages.remove(imageId);
  if (const ImageElementPtr image = DesignScreenMetalDocument(s_)._findImageById(imageId))
    image->liveOnCpu = true;
  if (s_._mounted()) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  if (!_metalDocumentMode() || !backend || !s_._metalCanvas->handle()) return;
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken(), imageId] {
    if (!alive.isAlive() || !state->_metalDocLiveEditImages.contains(imageId)) return;
    const std::shared_ptr<MetalGpuBackend> now = DesignScreenMetalCheckpoint(*state)._gpuBackend();
    if (now) DesignScreenMetalDocSync(*state)._metalDocRemoveLiveImageFromGpu(*now, imageId);
  });
}

void DesignScreenMetalDocSync::_metalDocReleaseEraserLiveImages() {
  if (s_._metalDocLiveEditImages.isEmpty()) return;
  if (!_metalDocumentMode()) {
    // No sync follows without the engine: the images are the CPU's own again at once.
    for (const QString& id : std::exchange(s_._metalDocLiveEditImages, {}))
      if (const ImageElementPtr image = DesignScreenMetalDocument(s_)._findImageById(id))
        image->liveOnCpu = false;
    return;
  }
  s_._metalDocHandbackImages.unite(s_._metalDocLiveEditImages);
  s_._metalDocLiveEditImages.clear();
  _metalDocScheduleSync();
}

}  // namespace orv::ui
