#pragma once

// The deformation grid over an image: started plain, wrapped round a body part or for
// shaping; its points are grabbed and dragged, or sculpted; confirming bakes it into the
// image's pixels as one history step.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenGrigliaDeformazione {
 public:
  explicit DesignScreenGrigliaDeformazione(DesignScreenState& state) : s_(state) {}

  // A plain 5 x 5 grid over the image of the selection, replacing any live grid.
  void _avviaGrigliaDeformazione();
  // A 5 x 5 grid bent round the body part with the strength, replacing any live grid.
  void _avviaAvvolgi(ParteDelCorpo parte, double forza);
  // A dense grid for shaping; a shaping grid already live on the same image keeps its
  // shape and only takes the gesture.
  void _avviaModella(GestoModella gesto);
  // The maker's grid over the image's unturned rectangle, turned with the image.
  static GrigliaDeformazione _grigliaGirata(const ImageElement& image,
                                            const std::function<GrigliaDeformazione(const QRectF&)>& maker);
  // Bakes a changed grid into the image's pixels as one history step; an unchanged grid,
  // a missing image or a failed bake only drops the grid.
  QCoro::Task<void> _confermaGriglia();
  // The image of the selection: the selected image, or the only image a marquee took on
  // the active layer.
  ImageElementPtr _immagineDellaSelezione() const;
  // The workspace's grid, wrap, shaping and confirm commands; each publishes the editor
  // again when done.
  void _registerGridCommands(DesignScreenBridge& bridge);

  // While a grid is shown and no pointer holds it, the pointer takes it: it grabs the
  // nearest point within 48 screen pixels, or makes a sculpt step. True when taken.
  bool _grigliaGiu(const PointerEvent& event, QPointF scenePos);
  // True for the pointer that holds the grid: the grabbed point follows it, or it sculpts.
  bool _grigliaMuovi(const PointerEvent& event);
  // True for the pointer that holds the grid, which lets it go.
  bool _grigliaSu(const PointerEvent& event);
  // One sculpt step of the chosen gesture at the sheet point.
  void _modellaPasso(QPointF p);
  // The view's largest axis scale; 1 when it is not positive.
  double _zoomVista() const;
  // A tool that does not keep the selection drops a live grid, leaving the image as it was.
  void _lasciaPiegaPerCambioStrumento(bool tieneLaSelezione);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
