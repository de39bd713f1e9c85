#include "orv_canvas_ui/src/features/design/screen/design_screen_griglia_deformazione.h"

#include <memory>

#include "orv_canvas_ui/src/features/design/screen/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"
#include "orv_design_core/src/canvas/griglia_deformazione.h"

namespace orv::ui {
namespace {

// A grid point is grabbed within this many screen pixels.
constexpr double kGrabPx = 48.0;

void publish(DesignScreenState& s, GrigliaDeformazione grid) {
  s._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(std::move(grid)));
  DesignScreenCommandHost(s).bumpImageHandles();
}

}  // namespace

double DesignScreenGrigliaDeformazione::_zoomVista() const {
  const double scale = s_._viewport().scale();
  return scale > 0 ? scale : 1.0;
}

bool DesignScreenGrigliaDeformazione::_grigliaGiu(const PointerEvent& event, QPointF scenePos) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (!grid || s_._grigliaPuntatore) return false;
  s_._grigliaPuntatore = event.pointer;
  if (!s_._gestoModella) {
    s_._grigliaIndice = grid->puntoVicino(scenePos, kGrabPx / _zoomVista());
    return true;
  }
  s_._modellaUltimoPunto.reset();
  _modellaPasso(scenePos);
  return true;
}

bool DesignScreenGrigliaDeformazione::_grigliaMuovi(const PointerEvent& event) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (s_._grigliaPuntatore != event.pointer || !grid) return false;
  const QPointF p = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  if (s_._gestoModella) {
    _modellaPasso(p);
  } else if (s_._grigliaIndice) {
    publish(s_, grid->conPuntoSpostato(*s_._grigliaIndice, p));
  }
  return true;
}

bool DesignScreenGrigliaDeformazione::_grigliaSu(const PointerEvent& event) {
  if (s_._grigliaPuntatore != event.pointer) return false;
  s_._grigliaPuntatore.reset();
  s_._grigliaIndice.reset();
  s_._modellaUltimoPunto.reset();
  s_._modellingBrushCircle.setValue(std::nullopt);
  return true;
}

void DesignScreenGrigliaDeformazione::_modellaPasso(QPointF p) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (!grid || !s_._gestoModella || !s_._grigliaDiPartenza) return;
  const double radius = s_._modellingSize / _zoomVista();
  const QPointF prev = s_._modellaUltimoPunto.value_or(p);
  s_._modellaUltimoPunto = p;
  s_._modellingBrushCircle.setValue(ModellingBrushCircle{.center = p, .radius = radius});
  const QPointF centre = *s_._gestoModella == GestoModella::spingi ? prev : p;
  publish(s_, modellaGriglia(*grid, centre, *s_._grigliaDiPartenza, *s_._gestoModella, p - prev,
                             s_._modellingStrength, radius));
}

}  // namespace orv::ui
