#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"

#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kA4WidthCm = 21;
constexpr double kA4HeightCm = 29.7;
// A stencil this close to A4 still prints on one sheet.
constexpr double kOneSheetWidthCm = 21.05;
constexpr double kOneSheetHeightCm = 29.75;

StencilWorkshopRecord& workshopOf(DesignScreenState& s) {
  if (!s._stencilWorkshop) s._stencilWorkshop = StencilWorkshopRecord{};
  return *s._stencilWorkshop;
}

// The size on the canvas a new stencil takes after, when there is one.
std::optional<QSizeF> sizeOnCanvas(DesignScreenState& s) {
  if (const ImageElementPtr copied = editorSideRecord<AppuntiDellEditor>(s)->_immagineCopiata;
      copied && copied->image && !copied->image->isNull())
    return copied->size;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s)._selectedImage();
      image && image->image && !image->image->isNull())
    return image->size;
  CanvasStateAccessors a(s);
  DesignScreenObjectSelect object(s);
  if (object._isObjectSelectWorkflow() && a._selectedLayerBounds()) return a._selectedLayerBounds()->size();
  if (const DesignLayerPtr active = a._activeLayer()) {
    if (const std::optional<QRectF> bounds = DesignScreenObjectSelect::_computeBoundsForLayer(*active))
      return bounds->size();
  }
  return std::nullopt;
}

}  // namespace

QSizeF DesignScreenSettingsStencil::_estimateStencilArtworkSizeCm(const QImage& image) const {
  const std::optional<QSizeF>& canvas = s_._activeCanvasSize;
  if (!canvas || !(canvas->width() >= 1)) return {10.5, 14.85};
  const double docWidthCm = DesignScreenFloatingSheets(s_)._activeDocWidthMm() / 10;
  const double k = docWidthCm > 0 ? canvas->width() / docWidthCm : 40;
  QSizeF cm;
  if (const std::optional<QSizeF> size = sizeOnCanvas(s_)) {
    cm = *size / k;
  } else {
    cm = QSizeF(11.55, 11.55 * image.height() / std::max(image.width(), 1));
  }
  return {std::clamp(cm.width(), 0.5, 12 * kA4WidthCm), std::clamp(cm.height(), 0.5, 12 * kA4HeightCm)};
}

StencilA4Grid DesignScreenSettingsStencil::_stencilGrid() const {
  const StencilWorkshopRecord w = s_._stencilWorkshop.value_or(StencilWorkshopRecord{});
  return StencilA4Grid::fromTotalCm(DesignScreenStencilLayers::_stencilFormatFromName(w.printFormat),
                                    w.totalWidthCm, w.totalHeightCm);
}

void DesignScreenSettingsStencil::_syncStencilGridToArtworkCm(double widthCm, double heightCm) {
  StencilWorkshopRecord& w = workshopOf(s_);
  w.totalWidthCm = std::max(widthCm, kA4WidthCm);
  w.totalHeightCm = std::max(heightCm, kA4HeightCm);
  DesignScreenStencilLayers(s_)._ensureStencilPrintFormatValid();
  const StencilA4Grid grid = _stencilGrid();
  w.totalWidthCm = grid.totalWidthCm;
  w.totalHeightCm = grid.totalHeightCm;
}

void DesignScreenSettingsStencil::_setStencilPlacementFromImage(const QImage& image, const QString& label,
                                                                double widthCm, double heightCm,
                                                                const std::optional<QString>& imageUrl,
                                                                const std::optional<QString>& sourceLayerId) {
  StencilWorkshopRecord& w = workshopOf(s_);
  if (widthCm > kOneSheetWidthCm || heightCm > kOneSheetHeightCm) {
    _syncStencilGridToArtworkCm(widthCm, heightCm);
  } else {
    w.totalWidthCm = kA4WidthCm;
    w.totalHeightCm = kA4HeightCm;
    w.printFormat = stencilPrintFormatName(StencilPrintFormat::a4);
    DesignScreenStencilLayers(s_)._ensureStencilPrintFormatValid();
  }
  const StencilA4Grid grid = _stencilGrid();
  const QSizeF scene = stencilWorkspaceSceneSize(grid);
  const double iw = std::max(image.width(), 1);
  const double ih = std::max(image.height(), 1);
  const double scale = std::clamp(std::min(widthCm * scene.width() / w.totalWidthCm / iw,
                                           heightCm * scene.height() / w.totalHeightCm / ih),
                                  0.01, 24.0);
  StencilPlacementRecord p;
  p.id = QStringLiteral("stpl_%1").arg(s_._timers().nowMicros());
  p.name = label;
  p.imageUrl = imageUrl;
  p.sourceLayerId = sourceLayerId;
  p.offsetDx = (scene.width() / grid.columns - image.width() * scale) / 2;
  p.offsetDy = (scene.height() / grid.rows - image.height() * scale) / 2;
  p.scale = scale;
  p.image = image;
  p.pngBase64 = encodeWorkshopInlineImage(image).base64;
  w.placements.push_back(std::move(p));
  w.selectedPlacement = static_cast<qint64>(w.placements.size()) - 1;
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

QCoro::Task<void> DesignScreenSettingsStencil::_openStencilReadyItem(int index) {
  DesignScreenState& s = s_;
  if (index < 0 || index >= static_cast<int>(s._stencilReadyItems.size())) co_return;
  const StencilReadyItemRecord item = s._stencilReadyItems[static_cast<std::size_t>(index)];
  const AliveToken alive = s._aliveToken();
  try {
    const std::optional<QImage> image = co_await _loadNetworkImage(s, item.imageUrl);
    if (!alive.isAlive()) co_return;
    if (!image) throw std::runtime_error("stencil_non_caricato");
    DesignScreenSettingsStencil self(s);
    const QSizeF cm = self._estimateStencilArtworkSizeCm(*image);
    if (ProviderContainer* container = s._container(); container && !container->isDisposed())
      container->notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
    self._setStencilPlacementFromImage(*image, item.label, cm.width(), cm.height(), item.imageUrl,
                                       item.sourceLayerId);
    // The opened item goes, wherever the queue moved it meanwhile.
    auto& items = s._stencilReadyItems;
    const auto at = std::find_if(items.begin(), items.end(), [&](const StencilReadyItemRecord& r) {
      return r.id == item.id && r.imageUrl == item.imageUrl;
    });
    if (at != items.end()) items.erase(at);
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.stencil_ready")), 3, true);
    DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

}  // namespace orv::ui
