#pragma once

// Stencils placed on the stencil sheet: the printed size a new stencil gets, the grid of
// print sheets that covers it, and a finished stencil of the ready queue opened there.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_a4_grid.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"

namespace orv::ui {

// An image printed alone: its id and the sheet that holds it.
struct StencilSoloImmagine {
  QString imageId;
  int sheetIndex = 0;
};

class DesignScreenSettingsStencil {
 public:
  explicit DesignScreenSettingsStencil(DesignScreenState& state) : s_(state) {}

  // Width and height in cm a new stencil of `image` prints at: the copied image's size,
  // else the selected image's, else the chosen layers' frame, else the active layer's
  // content, on the canvas's scale; without any, 11.55 cm wide in the image's shape. At
  // most 12 A4 sheets a side.
  QSizeF _estimateStencilArtworkSizeCm(const QImage& image) const;
  // Sizes the grid to the stencil, adds the placement centred on the first print sheet,
  // selects it and saves soon.
  void _setStencilPlacementFromImage(const QImage& image, const QString& label, double widthCm,
                                     double heightCm, const std::optional<QString>& imageUrl = std::nullopt,
                                     const std::optional<QString>& sourceLayerId = std::nullopt);
  // The total size grown to whole print sheets of the current format.
  void _syncStencilGridToArtworkCm(double widthCm, double heightCm);
  StencilA4Grid _stencilGrid() const;
  // Places the ready stencil at `index` on the stencil sheet and takes it from the queue;
  // a failure tells the user and leaves it queued.
  QCoro::Task<void> _openStencilReadyItem(int index);

  // The section's sheet cut into A4 tiles and shared: drawn at the long side its paper tier
  // asks (A4 2048, A3 2896, A2 4096 px), mirrored when asked, each tile a black-and-white
  // stencil for the stencil section, as PNG files ("png" and anything else), JPEG files
  // ("jpg", "jpeg") or one PDF of A4 pages ("pdf"), each page turned as its tile. A second
  // request while one runs does nothing; every failure shows "design.export_error" and
  // shares nothing.
  // With `soloImmagine` only that image is printed, cut on the paper of the sheet holding it.
  QCoro::Task<void> _exportStencilTilesZip(QString format, WorkspaceMegaSection section, bool mirror,
                                           std::optional<StencilSoloImmagine> soloImmagine = std::nullopt);
  // One image alone on white, `longSide` pixels on the sheet's long side, as PNG; nothing
  // when the image is not on a layer or the sheet is under 2 pixels.
  QCoro::Task<std::optional<QByteArray>> _soloImmaginePng(int sheetIndex, QString imageId, int longSide);

  // The selected placement's stencil sent to the AI stencil job with the workshop's line
  // weight and realism; when its image comes back it takes the place of that placement's
  // image, which keeps everything else. Without placements the user is asked to select an
  // image first.
  QCoro::Task<void> _applyStencilFromWorkspace();

 private:
  DesignScreenState& s_;
};

// The placement with another image and image address, everything else kept.
StencilPlacementRecord stencilPlacementCopyWith(const StencilPlacementRecord& placement, const QImage& image,
                                                const QString& imageUrl);

}  // namespace orv::ui
