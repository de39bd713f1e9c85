#pragma once

// The ink the GPU engine had drawn for a sheet the user left, kept so the sheet can go on
// being shown as a passive sheet without the engine. Made once per kept sheet.

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/design_layer.h"

namespace orv::ui {

// Changes when a layer is added, removed, reordered, shown or hidden, or gains or loses
// a stroke or machine stroke; strokes count by identity, so an equal copy is a change.
std::uint64_t firmaDeiLivelli(const std::vector<DesignLayerPtr>& layers);

struct InchiostroDelFoglio {
  // The engine's images by layer id.
  QHash<QString, QImage> cache;
  // The signature of the sheet's layers when the ink was kept.
  std::uint64_t firmaLivelli = 0;
  // The part of the sheet the engine canvas covered; none when it covered the whole sheet.
  std::optional<QRectF> finestra;
  // The zoom of that window; 1 without one.
  double zoomFinestra = 1;
  // The engine canvas's logical size, kept only without a window.
  std::optional<QSizeF> misuraTela;
  // The skin age in years in force when the ink was kept.
  double anni = 0;

  // Lets go of the images.
  void lascia() { cache.clear(); }
  bool valePer(const std::vector<DesignLayerPtr>& layers) const {
    return firmaLivelli == firmaDeiLivelli(layers);
  }
  // Whether the ink serves the visible rectangle at that zoom.
  bool copre(const QRectF& visibile, double zoom) const;
};

}  // namespace orv::ui
