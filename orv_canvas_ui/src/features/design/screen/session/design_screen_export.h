#pragma once

// Turning one layer of the edited list into a single picture: its content drawn at the
// sheet's size replaces the strokes, texts and images it held, as one undoable step. And
// the picture of the edited sheet that saves keep beside a project.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QFuture>
#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenExport {
 public:
  explicit DesignScreenExport(DesignScreenState& state) : s_(state) {}

  // The mannequin layers on the mannequin canvas; a sheet's layers; none outside the list.
  DesignLayerListPtr _layersForSheetIndex(int sheet) const;
  // The layer at that index of the edited list holds a stroke, machine stroke, text or image.
  bool _layerHasPreviewContent(int index) const;
  // The same for the active sheet's layers, counting the stroke being drawn (ink with points,
  // or the machine's needle hits) as content of the active layer.
  bool _layerHasRasterizableContent(int index) const;
  // The layer holds more texts than its raster holds.
  bool _layerHasTextPendingRasterization(int index) const;
  // Starts flattening without waiting for it.
  void _flattenLayerAt(int index);
  // Nothing for an index outside the list or a layer without content. Images whose pixels
  // cannot be read back, or a picture that cannot be drawn, leave the layer as it was and
  // say so.
  QCoro::Task<void> _flattenLayerAtAsync(int index);

  // The edited sheet's layers on its ground, drawn by the CPU painter, `longSide` pixels
  // on the long side, as PNG; empty when there is nothing to draw.
  QByteArray _exportThumbnail(int longSide);

  // Asks for the layer's group id; an empty answer takes the layer out of its group. No
  // step is recorded. The answer goes to the layer asked for, wherever it is by then.
  QFuture<void> _promptLayerGroup(int index);
  void _applyLayerGroup(const QString& layerId, const QString& answer);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
