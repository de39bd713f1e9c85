#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_thumb_signature.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// A blob read back for a thumbnail: its first frame at the thumbnail's width, or why not.
struct Riletta {
  std::optional<QImage> image;
  QString errore;
};

Riletta rileggiPiccola(const std::filesystem::path& folder, const QString& ref, int width) {
  Riletta out;
  if (!ProjectBundleStore::isValidBlobRef(ref)) {
    out.errore = QStringLiteral("riferimento non valido");
    return out;
  }
  QFile file(QString::fromStdU16String(ProjectBundleStore::_join(folder, ref).u16string()));
  if (!file.open(QIODevice::ReadOnly)) {
    out.errore = file.errorString();
    return out;
  }
  QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return out;
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QSize full = reader.size();
  if (full.width() > width && full.height() > 0)
    reader.setScaledSize(
        QSize(width, std::max(1, int(std::lround(double(full.height()) * width / full.width())))));
  QImage frame = reader.read();
  if (frame.isNull()) {
    out.errore = reader.errorString();
    return out;
  }
  out.image = std::move(frame);
  return out;
}

// The sheet size the editor's thumbnails were baked for. A reopened project is laid out on
// the default sheet until its paper is known: what was baked then shows the layer cut to
// that size, empty when its ink lies further off, and is baked again for the real sheet.
struct MiniatureDelFoglio {
  QSizeF foglio;
};

void miniatureAlFoglio(DesignScreenState& state) {
  const std::shared_ptr<MiniatureDelFoglio> record = editorSideRecord<MiniatureDelFoglio>(state);
  if (record->foglio == state._sheetPaintSize) return;
  record->foglio = state._sheetPaintSize;
  // The pictures stay shown until their bakes for this size replace them.
  state._layerThumbRevision.clear();
}

// Thumbnails asked for together publish the layer rows once, after the last of them: each
// publication rebuilds every row of the panel.
struct MiniatureInSerie {
  bool inCorso = false;
  bool arrivate = false;
};

void pubblicaLeRighe(DesignScreenState& state) {
  // The layer rows are built by the publication: a republished bridge would still hold the
  // rows of before the bake, without the new thumbnail.
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  DesignScreenWorkspaceBridge(state)._pubblicaWorkspaceBridge();
}

std::optional<int> indexOfThumbLayer(const DesignLayerListPtr& layers, const QString& id) {
  if (!layers) return std::nullopt;
  const auto& items = layers->items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] && items[i]->id == id) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

QSize DesignScreenLayerThumb::_misuraMiniatura(QSizeF area) {
  if (!(area.width() >= 2) || !(area.height() >= 2)) return {};
  const double s = std::min(kLarghezzaMassima / area.width(), kAltezzaMassima / area.height());
  const auto side = [s](double v) {
    return std::clamp(static_cast<int>(std::round(v * s)), 1, kAltezzaMassima);
  };
  return QSize(side(area.width()), side(area.height()));
}

int DesignScreenLayerThumb::_firmaMiniatura(const DesignLayer& layer) {
  const std::uint64_t h = layerThumbContentSignature(layer);
  return static_cast<int>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

void DesignScreenLayerThumb::_scheduleLayerThumbnail(int index, bool force) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers || index < 0 || index >= static_cast<int>(layers->items().size())) return;
  const DesignLayerPtr layer = layers->items()[static_cast<std::size_t>(index)];
  if (!layer || CanvasElementForms::layerIsEmpty(*layer) || s_._drawingPointerId) return;
  // While layers wait for their first bitmap, thumbnails wait for the pass to end: it asks for
  // them all at once, drawn from the bitmaps, where each landing on its own had the canvas
  // painted again between the pass's turns.
  if (DesignScreenRaster(s_)._firstBakeIds()) return;
  miniatureAlFoglio(s_);
  const int signature = _firmaMiniatura(*layer);
  const auto stored = s_._layerThumbRevision.constFind(layer->id);
  if (!force && stored != s_._layerThumbRevision.constEnd() && *stored == signature &&
      (s_._layerThumbs.contains(layer->id) || _bitmapInteraDelFoglioPerId(layer->id)))
    return;
  if (s_._layerThumbsPending.contains(layer->id)) return;
  s_._layerThumbsPending.insert(layer->id);
  _bakeLayerThumbnail(index, signature);
}

// A group object is made for one call, so nothing past the first suspension reads `this`.
QCoro::Task<void> DesignScreenLayerThumb::_bakeLayerThumbnail(int index, int signature) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const DesignLayerListPtr layers = CanvasStateAccessors(state)._docLayers();
  if (!layers || index < 0 || index >= static_cast<int>(layers->items().size())) co_return;
  const DesignLayerPtr layer = layers->items()[static_cast<std::size_t>(index)];
  if (!layer) co_return;
  const QString id = layer->id;
  const QSizeF area = state._sheetPaintSize;
  const QSize size = _misuraMiniatura(area);
  if (size.isEmpty()) {
    state._layerThumbsPending.remove(id);
    co_return;
  }
  try {
    const double pxPerCm =
        pxPerCmForDocWidth(area.width(), DesignScreenFloatingSheets(state)._activeDocWidthMm());
    const double s = std::min(kLarghezzaMassima / area.width(), kAltezzaMassima / area.height());
    std::shared_ptr<const std::vector<MachineStrokePtr>> fresh;
    if (state._freshMachineStrokesLayerId == id && !state._freshMachineStrokes.empty())
      fresh = std::make_shared<const std::vector<MachineStrokePtr>>(state._freshMachineStrokes);

    auto read = DesignScreenLayerThumb(state)._pixelScaricatiPerLaMiniatura(layer);
    std::vector<std::pair<ImageElementPtr, QImage>> pixels = co_await std::move(read);
    if (!alive.isAlive()) co_return;

    DesignCanvasPainterInputs inputs;
    inputs.freshMachineStrokes = fresh;
    inputs.skipBackgroundFill = true;
    // Its own layer's ink only, brought down on the engine towards the thumbnail's size:
    // reading every layer back for each thumbnail made opening a project of many layers wait
    // on as many reads as layers squared, and a whole layer's read is many times the pixels
    // a thumbnail shows.
    std::optional<InchiostroCotto> ink = DesignScreenExportGpu(state)._inchiostroDellaTelaViva(
        CanvasStateAccessors(state)._docLayers(), area, &id, size);
    if (!ink && finestraGpuDisponibile()) RegistroDelRipiego::segna(kPostoMiniatura);
    const std::optional<QImage> whole = DesignScreenLayerThumb(state)._bitmapInteraDelFoglioPerId(id);
    if (!ink && whole && state._layerRasterBakeCursor.contains(id)) {
      // The layer's bitmap brought down, with what came after its bake drawn over it: far
      // cheaper than drawing every stroke again at the thumbnail's size.
      inputs.layerRasterCache =
          std::make_shared<const std::map<QString, QImage>>(std::map<QString, QImage>{{id, *whole}});
      inputs.layerRasterBakeCursor = std::make_shared<const std::map<QString, LayerRasterBakeCursor>>(
          std::map<QString, LayerRasterBakeCursor>{{id, state._layerRasterBakeCursor.value(id)}});
      inputs.layerRasterCacheFilter = CanvasFilterQuality::medium;
    }
    if (ink) {
      inputs.layerRasterCache = std::make_shared<const std::map<QString, QImage>>(
          ink->cache.constKeyValueBegin(), ink->cache.constKeyValueEnd());
      inputs.layerRasterBakeCursor = std::make_shared<const std::map<QString, LayerRasterBakeCursor>>(
          ink->cursor.constKeyValueBegin(), ink->cursor.constKeyValueEnd());
      inputs.layerRasterCacheFilter = CanvasFilterQuality::medium;
    }
    QImage thumb(size, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    {
      std::vector<ImageElementPtr> lent;
      for (auto& [element, image] : pixels) {
        if (element->image) continue;
        element->image = image;
        lent.push_back(element);
      }
      const auto giveBack = [&lent] {
        for (const ImageElementPtr& element : lent) element->image.reset();
      };
      try {
        QPainterCanvas canvas(thumb);
        canvas.scale(s, s);
        DesignCanvasPainter(0, 0x00000000u, {layer}, pxPerCm, std::move(inputs)).paint(canvas, area);
        canvas.flush();
      } catch (...) {
        giveBack();
        throw;
      }
      giveBack();
    }
    pixels.clear();
    ink.reset();

    const DesignLayerListPtr now = CanvasStateAccessors(state)._docLayers();
    const DesignLayerPtr there = now && index < static_cast<int>(now->items().size())
                                     ? now->items()[static_cast<std::size_t>(index)]
                                     : nullptr;
    if (!there || there->id != id) {
      state._layerThumbsPending.remove(id);
      co_return;
    }
    if (_firmaMiniatura(*there) != signature || state._sheetPaintSize != area) {
      state._layerThumbsPending.remove(id);
      if (const std::optional<int> at = indexOfThumbLayer(now, id))
        DesignScreenLayerThumb(state)._scheduleLayerThumbnail(*at);
      co_return;
    }
    DesignScreenLayerThumb after(state);
    after._retireLayerPreviewImage(state._layerThumbs.take(id));
    state._layerThumbs.insert(id, std::move(thumb));
    state._layerThumbRevision.insert(id, signature);
    // The editor is built again for it, but the canvas shows no thumbnail (after an open or at
    // each stroke's end).
    DesignScreenRaster(state)._raiseTickForNothingOnTheSheet();
    state._layerThumbsPending.remove(id);
    const std::shared_ptr<MiniatureInSerie> serie = editorSideRecord<MiniatureInSerie>(state);
    if (serie->inCorso) {
      serie->arrivate = true;
    } else {
      pubblicaLeRighe(state);
    }
  } catch (...) {
    if (alive.isAlive()) state._layerThumbsPending.remove(id);
    throw;
  }
}

QCoro::Task<std::vector<std::pair<ImageElementPtr, QImage>>>
DesignScreenLayerThumb::_pixelScaricatiPerLaMiniatura(DesignLayerPtr layer) {
  DesignScreenState& state = s_;
  std::vector<std::pair<ImageElementPtr, QImage>> out;
  if (!layer) co_return out;
  std::vector<ImageElementPtr> missing;
  for (const ImageElementPtr& e : layer->images)
    if (e && !e->image && e->pixelSuDisco && e->pixelSuDisco->ricaricabile()) missing.push_back(e);
  if (missing.empty() || !state._bundleFolder) co_return out;
  const AliveToken alive = state._aliveToken();
  const std::filesystem::path folder = *state._bundleFolder;
  for (const ImageElementPtr& element : missing) {
    const QString ref = element->pixelSuDisco->percorso();
    auto job = [folder, ref] { return rileggiPiccola(folder, ref, kLarghezzaMassima); };
    Riletta read = co_await runOnWorker(std::move(job));
    if (!read.errore.isEmpty()) {
      Logger::instance().print(QStringLiteral("ZR Design miniatura: immagine ") + element->id +
                               QStringLiteral(" non riletta: ") + read.errore);
      continue;
    }
    if (read.image && !element->image && alive.isAlive()) out.emplace_back(element, std::move(*read.image));
  }
  co_return out;
}

std::optional<QImage> DesignScreenLayerThumb::_bitmapInteraDelFoglioPerId(const QString& layerId) const {
  if (s_._layerCacheRect.contains(layerId)) return std::nullopt;
  const auto it = s_._layerCache.constFind(layerId);
  if (it == s_._layerCache.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QImage> DesignScreenLayerThumb::_bitmapInteraDelFoglio(const DesignLayer& layer) const {
  return _bitmapInteraDelFoglioPerId(layer.id);
}

std::optional<QImage> DesignScreenLayerThumb::_layerPreviewUiImage(const DesignLayer& layer) const {
  if (std::optional<QImage> whole = _bitmapInteraDelFoglio(layer)) return whole;
  const auto thumb = s_._layerThumbs.constFind(layer.id);
  if (thumb != s_._layerThumbs.constEnd()) return *thumb;
  for (const ImageElementPtr& element : layer.images)
    if (element && element->image && !element->image->isNull()) return *element->image;
  return std::nullopt;
}

void DesignScreenLayerThumb::_scheduleLayerThumbRefresh(const QString& layerId) {
  s_._layerThumbRefreshQueue.insert(layerId);
  DesignScreenState* state = &s_;
  s_._layerThumbTimer = s_._timers().oneShot(kThumbRefreshMicros, [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenLayerThumb(*state).refreshWaitingThumbnails();
  });
}

void DesignScreenLayerThumb::refreshWaitingThumbnails() {
  s_._layerThumbTimer = TimerHandle{};
  const QSet<QString> waiting = std::exchange(s_._layerThumbRefreshQueue, {});
  for (const QString& id : waiting) {
    const std::optional<int> index = indexOfThumbLayer(CanvasStateAccessors(s_)._docLayers(), id);
    if (!index) continue;
    _retireLayerPreviewImage(s_._layerThumbs.take(id));
    s_._layerThumbRevision.remove(id);
    s_._layerThumbsPending.remove(id);
    _scheduleLayerThumbnail(*index, true);
  }
}

void DesignScreenLayerThumb::_scheduleAllLayerThumbnails() {
  const std::shared_ptr<MiniatureInSerie> serie = editorSideRecord<MiniatureInSerie>(s_);
  if (serie->inCorso) return;
  serie->inCorso = true;
  serie->arrivate = false;
  const auto fine = [&serie] {
    serie->inCorso = false;
    return std::exchange(serie->arrivate, false);
  };
  try {
    // A bake may change the list while it runs, so its length is read again at every step.
    for (int i = 0;; ++i) {
      const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
      if (!layers || i >= static_cast<int>(layers->length())) break;
      _scheduleLayerThumbnail(i);
    }
  } catch (...) {
    if (fine()) pubblicaLeRighe(s_);
    throw;
  }
  // Thumbnails that waited for pixels from the disk publish on their own when they land.
  if (fine()) pubblicaLeRighe(s_);
}

QWidget* DesignScreenLayerThumb::_buildLayerThumbnail(const DesignLayerPtr& layer, bool selected,
                                                      QWidget* parent) {
  const std::optional<int> index =
      indexOfThumbLayer(CanvasStateAccessors(s_)._docLayers(), layer ? layer->id : QString());
  std::optional<QImage> picture = layer ? _layerPreviewUiImage(*layer) : std::nullopt;
  if (!picture && index) {
    DesignScreenState* state = &s_;
    dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken(), at = *index] {
      if (alive.isAlive()) DesignScreenLayerThumb(*state)._scheduleLayerThumbnail(at);
    });
  }
  const bool hasContent = index && DesignScreenExport(s_)._layerHasPreviewContent(*index);
  return new DesignLayerThumbnail(std::move(picture), hasContent, selected, parent);
}

void DesignScreenLayerThumb::_retireLayerPreviewImage(std::optional<QImage> image) {
  if (!image || image->isNull() || !s_._mounted()) return;
  FrameScheduler& frames = s_._frames();
  auto held = std::make_shared<QImage>(std::move(*image));
  dopoIlProssimoFotogramma(frames, [&frames, held]() mutable {
    dopoIlProssimoFotogramma(frames, [held = std::move(held)]() mutable { held.reset(); });
  });
}

void DesignScreenLayerThumb::_invalidateLayerThumb(const QString& layerId) {
  s_._layerThumbRevision.remove(layerId);
  s_._layerThumbsPending.remove(layerId);
  _retireLayerPreviewImage(s_._layerThumbs.take(layerId));
}

void DesignScreenLayerThumb::_invalidateAllLayerThumbs() {
  const QStringList ids = s_._layerThumbs.keys();
  for (const QString& id : ids) _retireLayerPreviewImage(s_._layerThumbs.take(id));
  s_._layerThumbRevision.clear();
  s_._layerThumbsPending.clear();
}

}  // namespace orv::ui
