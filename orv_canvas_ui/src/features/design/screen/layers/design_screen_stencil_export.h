#pragma once

// Layers of a sheet made into a stencil from the layer panel: each list's stencil tick
// marks (by the list's choice key), the ticked layers drawn into one transparent picture,
// and that picture sent on: straight to the stencil sheet when a layer holds text, as an AI
// stencil job otherwise.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenStencilExport {
 public:
  explicit DesignScreenStencilExport(DesignScreenState& state) : s_(state) {}

  // The sheet a choice key names: "float:<n>" that floating sheet, "zone:<section>" that
  // section's mother-zone sheet (an unknown name the editor's), any other key the active
  // sheet; none for a sheet that is not there.
  std::optional<int> _sheetIndexForSelectionKey(const QString& key) const;
  // The key's set, made empty when absent.
  QSet<QString>& _selectedLayerIdsForKey(const QString& key);
  // Ticks or unticks one layer row. On the active sheet the ticked layers become the
  // chosen layers, framed together; two or more switch to the select tool on objects.
  void _toggleLayerStencilSelection(const QString& key, const QString& layerId, bool selected);
  // Sends the key's ticked layers of its sheet, telling the artist how it went. The tick
  // marks go once the layers went on; a send that fails keeps them.
  QCoro::Task<void> _exportSelectedLayersToStencil(QString key);
  static bool _layersContainText(const std::vector<DesignLayerPtr>& layers);
  // The size at which the sheet is painted: its frame, else the editor's canvas.
  QSizeF _sheetPaintSize(int sheetIndex) const;
  // The sheet's visible layers of the set (or exactly `strati`) drawn by the CPU painter
  // on a transparent picture at _sheetPaintSize times `scala`; none for a bad sheet,
  // nothing to draw or a paint size below 2.
  QCoro::Task<std::optional<QImage>> _rasterizeSheetLayersImage(
      int sheetIndex, QSet<QString> layerIds, double scala = 1,
      std::optional<std::vector<DesignLayerPtr>> strati = std::nullopt);
  // The picture placed on the stencil sheet, without an AI job, at its estimated size.
  void _addRasterToStencilWorkshop(const QImage& image, const QString& label);

 private:
  DesignScreenState& s_;
};

// The name of the one layer, or "<count> layers".
QString stencilSourceLabel(const std::vector<DesignLayerPtr>& layers);

}  // namespace orv::ui
