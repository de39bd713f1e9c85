#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/photo/foto_regolazione.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

using Step = CanvasMemoryEvictionStep;

struct ReadBack {
  std::optional<QByteArray> bytes;
  std::optional<QImage> image;
  // Why the bytes did not decode.
  QString decodeError;
};

// On a worker: the blob's bytes (none when missing or unreadable) and their decoding.
ReadBack readBlob(const std::filesystem::path& folder, const QString& ref, DeviceExportTier tier) {
  ReadBack out;
  if (!ProjectBundleStore::isValidBlobRef(ref)) return out;
  QFile file(QString::fromStdU16String(ProjectBundleStore::_join(folder, ref).u16string()));
  if (!file.open(QIODevice::ReadOnly)) return out;
  out.bytes = file.readAll();
  if (out.bytes->isEmpty()) return out;
  try {
    out.image = decodeImageForTier(*out.bytes, tier);
  } catch (const ImageDecodeError& error) {
    out.decodeError = QString::fromStdString(error.what());
  }
  return out;
}

std::vector<ImageElementPtr> documentImages(DesignScreenState& s) {
  std::vector<ImageElementPtr> out;
  const CanvasStateAccessors a(s);
  const auto add = [&out](const DesignLayerListPtr& layers) {
    if (!layers) return;
    for (const DesignLayerPtr& layer : layers->items()) {
      if (layer) out.insert(out.end(), layer->images.begin(), layer->images.end());
    }
  };
  if (const auto& sheets = a._canvasSheets()) {
    for (const DesignCanvasSheetPtr& sheet : sheets->items()) {
      if (sheet) add(sheet->layers);
    }
  }
  add(a._mannequinLayers());
  return out;
}

// The last blob written for pixels may lie in another project's folder (the gallery's, after
// a save to the portfolio): pixels go only to a blob the editor's own folder holds, so what
// the editor saves next names only its own files.
bool blobInFolder(const std::optional<std::filesystem::path>& folder, const QString& ref) {
  if (!folder || !ProjectBundleStore::isValidBlobRef(ref)) return false;
  std::error_code ignored;
  return std::filesystem::is_regular_file(ProjectBundleStore::_join(*folder, ref), ignored);
}

bool unloaded(const ImageElement& e) {
  return !e.image && e.pixelSuDisco && e.pixelSuDisco->ricaricabile();
}

}  // namespace

QCoro::Task<std::int64_t> DesignScreenMemoryEvict::_memBudgetRunStep(CanvasMemoryEvictionStep step) {
  DesignScreenState& state = s_;
  switch (step) {
    case Step::rasterCaches:
      co_return DesignScreenMemoryEvict(state)._memBudgetFreeRasterCaches();
    case Step::hiddenLayerInk: {
      DesignScreenState* target = &state;
      std::function<QCoro::Task<void>()> action = [target]() -> QCoro::Task<void> {
        DesignScreenMetalDocSync(*target)._metalDocEvictHiddenLayers();
        return []() -> QCoro::Task<void> { co_return; }();
      };
      co_return co_await DesignScreenMemoryEvict(state)._memBudgetFreeOnGpu(std::move(action));
    }
    case Step::gpuSnapshots: {
      DesignScreenState* target = &state;
      std::function<QCoro::Task<void>()> action = [target]() -> QCoro::Task<void> {
        return DesignScreenMemoryEvict(*target)._memBudgetReleaseCheckpoints();
      };
      co_return co_await DesignScreenMemoryEvict(state)._memBudgetFreeOnGpu(std::move(action));
    }
    case Step::cpuImageUnload:
      co_return co_await DesignScreenMemoryEvict(state)._memBudgetUnloadCpuImages();
    case Step::importRefusal:
      co_return 0;
  }
  co_return 0;
}

std::int64_t DesignScreenMemoryEvict::_memBudgetFreeRasterCaches() {
  std::int64_t bytes = DesignScreenRaster(s_)._dropAllRasterCaches();
  for (const QImage& thumb : s_._layerThumbs) bytes += std::int64_t{thumb.width()} * thumb.height() * 4;
  DesignScreenLayerThumb(s_)._invalidateAllLayerThumbs();
  bytes += DesignScreenFogliPassivi(s_)._lasciaInchiostroDeiFogli(false, true);
  return bytes;
}

QCoro::Task<std::int64_t> DesignScreenMemoryEvict::_memBudgetFreeOnGpu(
    std::function<QCoro::Task<void>()> action) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const auto gpuSum = [&state] {
    const CanvasMemoryFootprint& g = DesignScreenMemoryBudget(state)._memBudgetGpu();
    return g.gpuInkBytes + g.gpuImageBytes + g.gpuSnapshotBytes + g.gpuRingBytes;
  };
  const std::int64_t before = gpuSum();
  co_await action();
  if (!alive.isAlive()) co_return 0;
  co_await DesignScreenMemoryBudget(state)._memBudgetRefreshGpu(true);
  if (!alive.isAlive()) co_return 0;
  const std::int64_t freed = before - gpuSum();
  co_return freed < 1 ? 0 : freed;
}

QCoro::Task<void> DesignScreenMemoryEvict::_memBudgetReleaseCheckpoints() {
  // Every snapshot goes, and none is taken again for a while.
  DesignScreenMetalCheckpoint(s_)._metalCheckpointSuppressForMemory();
  co_return;
}

QCoro::Task<std::int64_t> DesignScreenMemoryEvict::_memBudgetUnloadCpuImages() {
  DesignScreenState& state = s_;
  const bool allowed = DesignScreenTypedHistory(state)._historyBundleFolder().has_value();
  std::int64_t bytes = 0;
  for (const ImageElementPtr& image : documentImages(state)) {
    if (image) bytes += DesignScreenMemoryEvict(state)._memBudgetUnloadOne(*image, allowed);
  }
  if (bytes > 0) ++state._layerCacheVersion;
  co_return bytes;
}

std::int64_t DesignScreenMemoryEvict::_memBudgetUnloadOne(ImageElement& element, bool allowed,
                                                          bool gpuComePrima) {
  if (!element.image) return 0;
  const auto blob = OrvCanvasProjectCodec::bundleBlobInfoOf(*element.image);
  // Only pixels the engine shows as they are may go: the image stays on screen from there.
  const bool gpuSame =
      gpuComePrima || s_._metalDocImagePixels.value(element.id, -1) == element.image->cacheKey();
  const std::optional<QString>& selected = CanvasStateAccessors(s_)._selectedImageId();
  if (!allowed || !blob || !gpuSame || (selected && *selected == element.id) ||
      s_._metalDocLiveEditImages.contains(element.id) || element.liveOnCpu ||
      !blobInFolder(DesignScreenTypedHistory(s_)._historyBundleFolder(), blob->file))
    return 0;
  const QImage& pixels = *element.image;
  const std::int64_t freed = std::int64_t{pixels.width()} * pixels.height() * 4;
  OrvCanvasProjectCodec::markEvictedToBundle(element, blob->file,
                                             static_cast<int>(blob->w0.value_or(pixels.width())),
                                             static_cast<int>(blob->h0.value_or(pixels.height())));
  if (!element.regolazioniVive() && element.regolazioni) element.regolazioni->clear();
  element.image.reset();
  return freed;
}

QCoro::Task<bool> DesignScreenMemoryEvict::_memBudgetReloadFromBundle(ImageElementPtr element) {
  DesignScreenState& state = s_;
  if (!element || element->image || !element->pixelSuDisco || !element->pixelSuDisco->ricaricabile())
    co_return false;
  MemBudgetState& mem = DesignScreenMemoryBudget(state)._mem();
  if (!mem.reloading.insert(element).second) co_return false;
  const auto leave = std::shared_ptr<void>(nullptr, [&mem, element](void*) { mem.reloading.erase(element); });
  const AliveToken alive = state._aliveToken();
  const std::optional<std::filesystem::path> bundleFolder =
      DesignScreenTypedHistory(state)._historyBundleFolder();
  if (!alive.isAlive() || !bundleFolder) co_return false;
  const std::shared_ptr<PixelSuDisco> ref = element->pixelSuDisco;
  const std::filesystem::path folder = *bundleFolder;
  const QString path = ref->percorso();
  const DeviceExportTier tier = state._exportTierOrDefault();
  auto job = [folder, path, tier] { return readBlob(folder, path, tier); };
  const ReadBack read = co_await runOnWorker(std::move(job));
  if (!alive.isAlive() || element->image || element->pixelSuDisco != ref) co_return false;
  if (!read.bytes || read.bytes->isEmpty()) {
    element->pixelSuDisco = ref->nonRicaricabile();
    Logger::instance().print(QStringLiteral("[mem_budget] file assente per ") + element->id +
                             QStringLiteral(": ") + path);
    co_return false;
  }
  if (!read.image) {
    Logger::instance().print(QStringLiteral("[mem_budget] ricarico blob fallito per ") + element->id +
                             QStringLiteral(": ") + read.decodeError);
    co_return false;
  }
  element->image = *read.image;
  OrvCanvasProjectCodec::restoreFromBundle(element, *read.image, *read.bytes, path, ref->altezza(),
                                           ref->larghezza());
  mem.importsRefused = false;
  co_return true;
}

void DesignScreenMemoryEvict::_memBudgetRicaricataSiVede() {
  if (!s_._mounted()) return;
  ++s_._layerCacheVersion;
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
}

QCoro::Task<void> DesignScreenMemoryEvict::_memBudgetEnsureImageLoaded(QString imageId) {
  DesignScreenState& state = s_;
  ImageElementPtr found;
  for (const ImageElementPtr& image : documentImages(state)) {
    if (image && image->id == imageId) found = image;
  }
  if (!found || !unloaded(*found)) co_return;
  const AliveToken alive = state._aliveToken();
  const bool reloaded = co_await DesignScreenMemoryEvict(state)._memBudgetReloadFromBundle(found);
  if (reloaded && alive.isAlive()) DesignScreenMemoryEvict(state)._memBudgetRicaricataSiVede();
}

QCoro::Task<bool> DesignScreenMemoryEvict::_memBudgetEnsureLayerPixels(DesignLayerPtr layer,
                                                                       std::optional<QRectF> dentro) {
  DesignScreenState& state = s_;
  if (!layer) co_return true;
  const AliveToken alive = state._aliveToken();
  const std::vector<ImageElementPtr> images = layer->images;
  bool all = true;
  bool reloaded = false;
  for (const ImageElementPtr& e : images) {
    if (!e || e->image || !unloaded(*e)) continue;
    // Touching edges do not overlap.
    if (dentro && !e->rect().intersects(*dentro)) continue;
    co_await DesignScreenMemoryEvict(state)._memBudgetAspettaRicarico(e);
    if (!alive.isAlive()) co_return false;
    if (!e->image && co_await DesignScreenMemoryEvict(state)._memBudgetReloadFromBundle(e)) reloaded = true;
    if (!alive.isAlive()) co_return false;
    if (!e->image) all = false;
  }
  if (reloaded) DesignScreenMemoryEvict(state)._memBudgetRicaricataSiVede();
  co_return all;
}

QCoro::Task<void> DesignScreenMemoryEvict::_memBudgetAspettaRicarico(ImageElementPtr element) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  MemBudgetState& mem = DesignScreenMemoryBudget(state)._mem();
  for (int i = 0; i < 150 && alive.isAlive() && mem.reloading.count(element) > 0; ++i) {
    co_await delay(state._timers(), 20'000);
  }
}

QCoro::Task<bool> DesignScreenMemoryEvict::_memBudgetPixelPerIlContorno(QRectF rettangolo) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const bool all = co_await DesignScreenMemoryEvict(state)._memBudgetEnsureLayerPixels(
      CanvasStateAccessors(state)._activeLayer(), rettangolo);
  if (!alive.isAlive()) co_return false;
  if (!all)
    DesignScreenLayout(state)._snack(
        S::current()->t(QStringLiteral("design.estimate_canvas_image_unavailable")));
  co_return all;
}

QCoro::Task<bool> DesignScreenMemoryEvict::_memBudgetPixelDi(ImageElementPtr element) {
  DesignScreenState& state = s_;
  if (!element) co_return false;
  if (element->image) co_return true;
  if (!unloaded(*element)) co_return false;
  const AliveToken alive = state._aliveToken();
  co_await DesignScreenMemoryEvict(state)._memBudgetAspettaRicarico(element);
  if (!alive.isAlive()) co_return false;
  if (!element->image && co_await DesignScreenMemoryEvict(state)._memBudgetReloadFromBundle(element))
    DesignScreenMemoryEvict(state)._memBudgetRicaricataSiVede();
  co_return alive.isAlive() && element->image.has_value();
}

}  // namespace orv::ui
