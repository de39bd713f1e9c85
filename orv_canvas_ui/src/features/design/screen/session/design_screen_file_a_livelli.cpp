#include "orv_canvas_ui/src/features/design/screen/session/design_screen_file_a_livelli.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/file_a_livelli_scelta.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_picker.h"

namespace orv::ui {
namespace {

void logLayerNotMade(const QString& error) {
  Logger::instance().print(QStringLiteral("[ZRDesign] file a livelli: livello non fatto: ") + error);
}

// The images on the edited layers.
std::size_t placedImages(DesignScreenState& s) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._docLayers();
  std::size_t count = 0;
  if (layers)
    for (const DesignLayerPtr& layer : layers->items()) count += layer ? layer->images.size() : 0;
  return count;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> DesignScreenFileALivelli::_pixelDelLivelloPerFile(
    int sheetIndex, DesignLayerPtr layer, QSizeF paint, int w, int h, double scale) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!layer || w < 1 || h < 1) co_return std::nullopt;
  try {
    const DesignLayerPtr alone = contentOnly(*layer);
    const auto list =
        std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(1, alone));
    const double widthMm = DesignScreenFloatingSheets(s)._sheetDocWidthMm(sheetIndex);
    auto bake = DesignScreenExport(s)._exportRasterCachesForLayers(paint, list, widthMm, std::nullopt);
    const std::optional<InchiostroCotto> baked = co_await std::move(bake);
    if (!alive.isAlive()) co_return std::nullopt;
    DesignCanvasPainterInputs inputs = flatExportPainterInputs();
    inputs.skipBackgroundFill = true;
    inputs.excludeMeasureContent = true;
    if (baked) conInchiostroCotto(inputs, *baked);
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) co_return std::nullopt;
    picture.fill(Qt::transparent);
    {
      QPainterCanvas canvas(picture);
      canvas.scale(scale, scale);
      DesignCanvasPainter(0, 0x00000000u, {alone}, pxPerCmForDocWidth(paint.width(), widthMm),
                          std::move(inputs))
          .paint(canvas, paint);
      canvas.flush();
    }
    const QImage straight = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray rgba(static_cast<qsizetype>(w) * h * 4, Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
      std::copy_n(straight.constScanLine(y), static_cast<std::size_t>(w) * 4,
                  rgba.data() + std::size_t(y) * w * 4);
    co_return rgba;
  } catch (const std::exception& error) {
    logLayerNotMade(QString::fromUtf8(error.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> DesignScreenFileALivelli::_fileALivelli(
    bool includeClientPhoto, std::optional<WorkspaceMegaSection> section) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  DesignScreenExport exporter(s);
  const int index = exporter._exportTargetSheetIdx(!section, section);
  if (index < 0 || index >= static_cast<int>(s._doc().sheets()->length())) co_return std::nullopt;
  // Painted at the size its strokes were drawn at, as the sheet's PNG and PDF are: a sheet
  // without a frame of its own takes the size its format fits in the editor.
  const QSizeF paint = DesignScreenFloatingSheets(s)._sheetContentPaintSize(index);
  if (paint.width() < 2 || paint.height() < 2) co_return std::nullopt;
  const double scale = kLatoLungo / std::max(paint.width(), paint.height());
  const int w = static_cast<int>(std::round(paint.width() * scale));
  const int h = static_cast<int>(std::round(paint.height() * scale));
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._sheetLayers(index);
  if (!layers) co_return std::nullopt;
  auto brushes = exporter._ensureBrushRegistryForExport(layers);
  co_await std::move(brushes);
  if (!alive.isAlive()) co_return std::nullopt;
  auto images = exporter._ensureLayerImagesForExport(layers);
  co_await std::move(images);
  if (!alive.isAlive()) co_return std::nullopt;

  // The sheet prints at its own size in millimetres, as its PNG and PDF do.
  const double widthMm = DesignScreenFloatingSheets(s)._sheetDocWidthMm(index);
  ScritturaFileALivelli record{w, h, {}, widthMm > 0 ? w / (widthMm / 25.4) : 72};
  for (const DesignLayerPtr& layer : layers->items()) {
    if (!layer || (layer->isReferenceLayer && !includeClientPhoto)) continue;
    auto drawn = _pixelDelLivelloPerFile(index, layer, paint, w, h, scale);
    std::optional<QByteArray> rgba = co_await std::move(drawn);
    if (!alive.isAlive()) co_return std::nullopt;
    if (!rgba) continue;
    // Named as the layer panel shows it, so the other editor lists the same layers.
    record.livelli.push_back(LivelloFile{nomeLivelloMostrato(layer->name), std::move(*rgba), layer->opacity,
                                         layer->visible, layer->blendMode});
  }
  if (record.livelli.empty()) co_return std::nullopt;
  auto write = runOnWorker([record = std::move(record)] { return scriviFileALivelliDa(record); });
  co_return co_await std::move(write);
}

QCoro::Task<void> DesignScreenFileALivelli::_condividiALivelli(bool includeClientPhoto,
                                                               std::optional<WorkspaceMegaSection> section) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  std::optional<QRectF> origin;
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    origin = std::exchange(container->read(designScreenBridgeProvider)->shareAnchorRect, std::nullopt);
  auto made = _fileALivelli(includeClientPhoto, section);
  std::optional<QByteArray> file = co_await std::move(made);
  if (!alive.isAlive()) co_return;
  if (!file || file->isEmpty()) {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.export_error")));
    co_return;
  }
  const QString base = section ? DesignScreenBridgeZones::_nameOfSection(*section) : QStringLiteral("design");
  std::vector<QByteArray> files;
  files.push_back(std::move(*file));
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  auto share = DesignScreenUtils(s)._shareExportFiles(std::move(files), QStringLiteral("psd"), base,
                                                      QStringLiteral("application/octet-stream"),
                                                      QStringLiteral("Velmora Design"), origin);
  co_await std::move(share);
}

QCoro::Task<void> DesignScreenFileALivelli::_apriFileALivelli(std::optional<QByteArray> bytes) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!bytes) {
    ProviderContainer* container = s._container();
    if (!container || container->isDisposed()) co_return;
    FilePicker* picker = container->read(filePickerProvider);
    if (!picker) co_return;
    bytes = co_await scegliFileALivelli(*picker);
    if (!bytes || !alive.isAlive()) co_return;
  }
  auto read = runOnWorker([file = *bytes] { return livelliDaFile(file); });
  const std::optional<std::vector<LivelloPng>> layers = co_await std::move(read);
  if (!alive.isAlive()) co_return;
  if (!layers || layers->empty()) {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.file_livelli_non_letto")));
    co_return;
  }
  DesignScreenLayersTyped typed(s);
  for (const LivelloPng& record : *layers) {
    QImage image;
    if (!image.loadFromData(record.png, "PNG") || image.isNull()) continue;
    const std::size_t before = placedImages(s);
    typed._addDraftLayerWithImage(
        image,
        ImagePlacement{.name = record.nome, .blendMode = record.fusione, .layerOpacity = record.opacita});
    const DesignLayerPtr active = CanvasStateAccessors(s)._activeLayer();
    // The layer cap turned the image away: the rest would be turned away too.
    if (!active || placedImages(s) == before) break;
    active->name = record.nome;
    active->opacity = record.opacita;
    active->blendMode = record.fusione;
    active->visible = record.visibile;
  }
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
