#pragma once

// The ink the GPU engine had drawn for a sheet the user left, kept so the sheet can go on
// being shown as a passive sheet without the engine. Made once per kept sheet.

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"
#include "orv_design_core/src/scala_dello_schermo.h"

namespace orv::ui {

// Changes when a layer is added, removed, reordered, shown or hidden, or gains or loses
// a stroke or machine stroke; strokes count by identity, so an equal copy is a change.
std::uint64_t firmaDeiLivelli(const std::vector<DesignLayerPtr>& layers);

struct InchiostroDelFoglio {
  // The engine's images by layer id.
  QHash<QString, QImage> cache{};
  // What each image includes of its layer, and its native pixels per sheet unit; empty
  // while the engine hands over the images alone.
  QHash<QString, LayerRasterBakeCursor> cursor{};
  QHash<QString, double> scale{};
  // The signature of the sheet's layers when the ink was kept.
  std::uint64_t firmaLivelli = 0;
  // The part of the sheet the engine canvas covered; none when it covered the whole sheet.
  std::optional<QRectF> finestra{};
  // The zoom of that window; 1 without one.
  double zoomFinestra = 1;
  // The engine canvas's logical size, kept only without a window.
  std::optional<QSizeF> misuraTela{};
  // The skin age in years in force when the ink was kept.
  double anni = 0;
  // Filled by the sheet's screen at each paint, read by its painter; one per kept ink.
  std::shared_ptr<ScalaDelloSchermo> scalaDelloSchermo = std::make_shared<ScalaDelloSchermo>();
  // By layer id, the strokes and machine strokes lying partly outside the window.
  QHash<QString, std::pair<std::vector<DrawStrokePtr>, std::vector<MachineStrokePtr>>> trattiFuori{};

  // Lets go of the images.
  void lascia() { cache.clear(); }
  bool valePer(const std::vector<DesignLayerPtr>& layers) const {
    return firmaLivelli == firmaDeiLivelli(layers);
  }
  // Whether the ink serves the visible rectangle at that zoom.
  bool copre(const QRectF& visibile, double zoom) const;
};

}  // namespace orv::ui
