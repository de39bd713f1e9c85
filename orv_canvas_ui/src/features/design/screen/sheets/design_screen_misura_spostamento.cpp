#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"

#include <QElapsedTimer>

#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

namespace orv::ui {

int DesignScreenMisuraSpostamento::codiceManiglia(std::optional<HandleType> handle) {
  if (!handle || *handle == HandleType::body) return 0;
  return *handle == HandleType::rotate ? 2 : 1;
}

void DesignScreenMisuraSpostamento::_gestoSuiLivelliInizia(const QRectF& bounds) {
  DesignScreenObjectSelect object(s_);
  if (!RegistroTempiDisegno::concesso()) {
    object._beginLayerBoundsGesture(bounds);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  object._beginLayerBoundsGesture(bounds);
  const std::int64_t micros = clock.nsecsElapsed() / 1000;
  int strokes = 0;
  int images = 0;
  for (const DesignLayerPtr& layer : object._transformTargetLayers()) {
    strokes += static_cast<int>(layer->strokes.size());
    images += static_cast<int>(layer->images.size());
  }
  RegistroTempiDisegno::spostamentoInizia(images, micros, object._gestoOggettoSuGpu(),
                                          codiceManiglia(s_._layerDragHandle), strokes);
}

void DesignScreenMisuraSpostamento::_gestoSuiLivelliMuove(const QRectF& bounds) {
  DesignScreenObjectSelect object(s_);
  if (!RegistroTempiDisegno::concesso()) {
    object._applyLiveLayerBoundsTransform(bounds);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  object._applyLiveLayerBoundsTransform(bounds);
  RegistroTempiDisegno::spostamentoMossa(clock.nsecsElapsed() / 1000);
}

}  // namespace orv::ui
