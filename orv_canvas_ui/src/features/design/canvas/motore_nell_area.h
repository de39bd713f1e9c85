#pragma once

// The engine's view inside the canvas area: made once the editor has an engine client and
// the engine view is asked for, it fills the area under the widgets over the canvas and
// shows the active sheet's engine canvas where the sheet (or its GPU window) lies under the
// view's pan and zoom, between the pictures the CPU paints under and over it.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"

namespace orv::ui {

class VistaMotoreUnico;

class MotoreNellArea {
 public:
  static constexpr const char* kSurfaceKey = "zr-design-metal-canvas-overlay";

  MotoreNellArea(DesignScreenState& state, QWidget& area);
  ~MotoreNellArea();
  MotoreNellArea(const MotoreNellArea&) = delete;
  MotoreNellArea& operator=(const MotoreNellArea&) = delete;

  // After every layout and before every paint: mounts the view when it may show, keeps its
  // geometry in step, and shows it only while the engine holds the document.
  void segui();
  // Hands the view the geometry the last layout or paint placed, resizing the engine's
  // canvas when it moved by a step; nothing is shown or hidden.
  void seguiLaGeometria();
  // Whether segui() has something to do: a view to mount, show, hide or move to a new
  // geometry.
  bool daSeguire() const;
  // The engine shows the active sheet: the CPU paints only what lies under and over it.
  bool mostraIlMotore() const;
  // One frame: the box placed by the view, and the pictures the CPU painted under and over
  // the engine at the area's device pixels (none under: the one the view holds stays), and
  // the hover ring's picture over them with its top-left corner at `doveAnello` (device
  // pixels; a null picture for none).
  void presenta(std::optional<QImage> sotto, QImage sopra, QImage anello, QPoint doveAnello);
  // Whether the view holds a picture under the engine.
  bool tieneIlSotto() const;
  // The box's transform into the area (column-major, logical pixels).
  std::array<double, 16> trasformazioneDelRiquadro() const;

  metal::MetalCanvasView* vista() const { return view_; }
  VistaMotoreUnico* superficie() const;

 private:
  DesignScreenState& s_;
  QWidget& area_;
  bool puoMontare() const;

  QPointer<metal::MetalCanvasView> view_;
};

}  // namespace orv::ui
