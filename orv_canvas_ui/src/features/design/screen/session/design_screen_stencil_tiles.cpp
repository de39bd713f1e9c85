#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/session/export_switches.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_sheet_doc_fit.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_sorgente_su_bianco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// A4's 2048 px grown by the square root of the page's area over A4's (1 to 4 times).
int tileExportLongSide(const StencilSheetDocFit& fit) {
  const double growth = std::sqrt(std::clamp(fit.widthMm * fit.heightMm / 62370.0, 1.0, 4.0));
  return std::clamp(static_cast<int>(std::lround(growth * 2048)), 1600, 4096);
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> DesignScreenSettingsStencil::_soloImmaginePng(int sheetIndex,
                                                                                     QString imageId,
                                                                                     int longSide) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId);
  if (!owner || !owner->layer) co_return std::nullopt;
  const auto& images = owner->layer->images;
  const auto image = std::find_if(images.begin(), images.end(),
                                  [&](const ImageElementPtr& e) { return e && e->id == imageId; });
  if (image == images.end()) co_return std::nullopt;
  // The scale is taken from the size the raster paints the sheet at, so the picture's long
  // side is the paper's, whatever the editor's window.
  const QSizeF paint = DesignScreenStencilExport(s)._sheetPaintSize(sheetIndex);
  const double paintLong = std::max(paint.width(), paint.height());
  if (paintLong < 2) co_return std::nullopt;
  auto alone = std::make_shared<DesignLayer>();
  alone->name = QStringLiteral("stampa");
  alone->images.push_back(*image);
  auto raster = DesignScreenStencilExport(s)._rasterizeSheetLayersImage(sheetIndex, {}, longSide / paintLong,
                                                                        std::vector<DesignLayerPtr>{alone});
  const std::optional<QImage> drawn = co_await std::move(raster);
  if (!alive.isAlive() || !drawn) co_return std::nullopt;
  co_return uiImageToPngBytes(stencilSorgenteSuBianco(*drawn));
}

QCoro::Task<void> DesignScreenSettingsStencil::_exportStencilTilesZip(
    QString format, WorkspaceMegaSection section, bool mirror,
    std::optional<StencilSoloImmagine> soloImmagine) {
  DesignScreenState& s = s_;
  const std::shared_ptr<ExportSwitches> switches = editorSideRecord<ExportSwitches>(s);
  if (switches->tileExportRunning) co_return;
  switches->tileExportRunning = true;
  const AliveToken alive = s._aliveToken();
  const auto failed = [&s] {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.export_error")));
  };
  try {
    DesignScreenBridgeZones(s)._ensureMotherZoneSheets();
    const bool stencil = section == WorkspaceMegaSection::stencil;
    const auto& mothers = CanvasStateAccessors(s)._motherZoneSheetIndices();
    const auto mother = mothers.find(section);
    std::optional<int> sheet;
    if (soloImmagine) {
      sheet = soloImmagine->sheetIndex;
    } else if (mother != mothers.end()) {
      sheet = mother->second;
    }
    const int sheetCount = static_cast<int>(s._doc().sheets()->length());
    const bool hasSheet = sheet && *sheet >= 0 && *sheet < sheetCount;
    const DesignScreenFloatingSheets floating(s);
    const double widthMm = hasSheet ? floating._sheetDocWidthMm(*sheet) : 210;
    const double heightMm = hasSheet ? floating._sheetDocHeightMm(*sheet) : 297;
    const StencilSheetDocFit fit = stencilPaperFitForDocMm(widthMm, heightMm);
    const int count = fit.columns * fit.rows;

    ExportCanvasOptions options;
    options.section = section;
    options.includeReferenceContent = true;
    options.maxSide = tileExportLongSide(fit);
    options.exportFormatWidthMm = fit.widthMm;
    options.exportFormatHeightMm = fit.heightMm;
    std::optional<QByteArray> png;
    if (soloImmagine) {
      auto alone = _soloImmaginePng(soloImmagine->sheetIndex, soloImmagine->imageId, *options.maxSide);
      png = co_await std::move(alone);
    } else {
      auto exported = DesignScreenExport(s)._exportCanvas(options);
      png = co_await std::move(exported);
    }
    if (!alive.isAlive()) co_return;
    std::optional<std::vector<StencilTilePng>> tiles;
    if (png && !png->isEmpty()) {
      if (mirror) {
        std::optional<QByteArray> turned = co_await DesignScreenShare::_mirrorPngHorizontally(*png);
        if (!alive.isAlive()) co_return;
        if (turned) png = std::move(turned);
      }
      const double threshold = s._stencilWorkshop ? s._stencilWorkshop->threshold : 0.45;
      auto split = runOnWorker([picture = *png, stencil, fit, threshold] {
        return splitPngIntoA4TileGrid(picture, stencil, fit.columns, fit.rows, threshold);
      });
      tiles = co_await std::move(split);
      if (!alive.isAlive()) co_return;
    }

    std::vector<QByteArray> files;
    QString extension = QStringLiteral("png");
    QString mime = QStringLiteral("image/png");
    const QString kind = format.toLower();
    if (tiles && !tiles->empty()) {
      if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg")) {
        extension = QStringLiteral("jpg");
        mime = QStringLiteral("image/jpeg");
        for (const StencilTilePng& tile : *tiles) {
          std::optional<QByteArray> jpeg = DesignScreenShare::_pngBytesToJpeg(tile.bytes);
          if (!jpeg || jpeg->isEmpty()) {
            files.clear();
            break;
          }
          files.push_back(std::move(*jpeg));
        }
      } else if (kind == QLatin1String("pdf")) {
        extension = QStringLiteral("pdf");
        mime = QStringLiteral("application/pdf");
        std::vector<QByteArray> pages;
        for (const StencilTilePng& tile : *tiles) pages.push_back(tile.bytes);
        std::optional<QByteArray> pdf = co_await DesignScreenShare::_pngsToA4Pdf(std::move(pages));
        if (!alive.isAlive()) co_return;
        if (pdf && !pdf->isEmpty()) files.push_back(std::move(*pdf));
      } else {
        for (StencilTilePng& tile : *tiles) files.push_back(std::move(tile.bytes));
      }
    }
    if (files.empty()) {
      failed();
    } else {
      const QString base = stencil ? QStringLiteral("stencil_a4") : QStringLiteral("design_a4");
      const QString subject = (stencil ? QStringLiteral("Velmora Design Stencil A4 \u00D7")
                                       : QStringLiteral("Velmora Design A4 \u00D7")) +
                              QString::number(count);
      // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
      auto share = DesignScreenUtils(s)._shareExportFiles(std::move(files), extension, base, mime, subject);
      const bool sheetShown = co_await std::move(share);
      if (!alive.isAlive()) co_return;
      // Without a share sheet the share step's own notice names the file, and stays.
      if (sheetShown)
        DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.stencil_export_tiles_multi"),
                                                     {{QStringLiteral("count"), QString::number(count)}}),
                                     3, true);
    }
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
  if (alive.isAlive()) switches->tileExportRunning = false;
}

}  // namespace orv::ui
