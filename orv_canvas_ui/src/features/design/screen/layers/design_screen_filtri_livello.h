#pragma once

// Filters on a whole layer: halftone dots, blur, motion blur or grain. The floating panel
// previews the filter on a reduced copy of the layer in its place on the canvas, and apply
// replaces the layer by one image of it filtered, as one undoable step.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenFiltriLivello {
 public:
  explicit DesignScreenFiltriLivello(DesignScreenState& state) : s_(state) {}

  // "design.layer_flatten_empty" for a layer that is gone or holds nothing to draw.
  QCoro::Task<void> _apriFiltriLivello(QString layerId);
  // The preview in place of the active layer while it is the filtered one and the
  // unfiltered layer is not being shown.
  std::optional<QImage> _anteprimaFiltroSullaTela() const;
  // Every change of the choice: the preview is made again after a 150 ms pause.
  void _anteprimaFiltroFraPoco();
  QCoro::Task<void> _rifaiAnteprimaFiltro();
  QCoro::Task<void> _applicaFiltro();
  // The layer at the index becomes one sheet-sized image layer, keeping its name,
  // visibility, opacity, blend, group and id; one history step.
  void _livelloDiventaImmagine(int index, const QImage& image);
  void _chiudiFiltri();

  // The filter chosen: the size is kept inside the new filter's range.
  void _sceltoFiltro(FiltroLivello filtro);
  // Pixels per centimetre of the sheet's logical size; 40 when it cannot be told.
  double _pixelPerCm() const;

 private:
  void mostraPannello();
  void togliPannello();

  DesignScreenState& s_;
};

}  // namespace orv::ui
