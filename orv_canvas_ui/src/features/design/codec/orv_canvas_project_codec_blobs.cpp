// The codec's side of bundle blobs: what image history stores, and how pixels leave
// memory for their blob and come back.
#include "orv_canvas_ui/src/features/design/codec/image_png_cache.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/photo/foto_pila.h"

namespace orv::ui {

std::optional<OrvCanvasProjectCodec::HistoryBlob> OrvCanvasProjectCodec::historyBlobFor(
    const QImage& image, const QString& imageId, const QString& folderName, const ImageElementPtr& owner) {
  if (image.isNull()) return std::nullopt;
  ImagePngCache& cache = ImagePngCache::of(owner, image);
  if (cache.png.isEmpty()) {
    ++counters().pngEncodes;
    std::optional<QByteArray> png = uiImageToPngBytes(image);
    if (!png || png->isEmpty()) return std::nullopt;
    cache.png = *png;
  }
  _PngBlobInfo& info = cache.info;
  if (!info.hash) info.hash = contentHash12(cache.png);
  if (!info.w0) info.w0 = _pngHeaderWidth(cache.png).value_or(quint32(image.width()));
  if (!info.h0) info.h0 = _pngHeaderHeight(cache.png).value_or(quint32(image.height()));
  // Only a safe id becomes part of a file name, the same one the encoder gives the blob.
  const QString ref = folderName + '/' + blobSafeName(imageId) + '-' + *info.hash + ".png";
  return HistoryBlob{cache.png, *info.h0, ref, *info.w0};
}

void OrvCanvasProjectCodec::anchorBlobRef(const QImage& image, const QString& ref, std::optional<qint64> h0,
                                          std::optional<qint64> w0, const ImageElementPtr& owner) {
  _PngBlobInfo& info = ImagePngCache::of(owner, image).info;
  if (!info.file) info.file = ref;
  if (!info.w0) info.w0 = w0;
  if (!info.h0) info.h0 = h0;
}

std::optional<OrvCanvasProjectCodec::BundleBlobInfo> OrvCanvasProjectCodec::bundleBlobInfoOf(
    const QImage& image) {
  const ImagePngCache* cache = ImagePngCache::find(image);
  if (!cache || !cache->info.file || cache->info.file->isEmpty()) return std::nullopt;
  return BundleBlobInfo{*cache->info.file, cache->info.w0, cache->info.h0};
}

void OrvCanvasProjectCodec::markEvictedToBundle(ImageElement& element, const QString& ref, int w0, int h0) {
  element.pixelSuDisco = std::make_shared<PixelSuDisco>(ref, w0, h0, true);
}

void OrvCanvasProjectCodec::restoreFromBundle(const ImageElementPtr& element, const QImage& image,
                                              const QByteArray& png, const QString& ref,
                                              std::optional<qint64> h0, std::optional<qint64> w0) {
  element->pixelSuDisco.reset();
  ImagePngCache& cache = ImagePngCache::of(element, image);
  if (!png.isEmpty()) cache.png = png;
  if (element->haRegolazioni()) FotoPila::segnaRisultato(image);
  cache.info.file = ref;
  if (w0) cache.info.w0 = w0;
  if (h0) cache.info.h0 = h0;
}

}  // namespace orv::ui
