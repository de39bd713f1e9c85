#pragma once

// The smart bucket's gesture: a sideways drag from the press widens or narrows the area the
// bucket will fill, and the area's outline for the present widening is previewed, computed
// from the lines layer's pixels read once at the press.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

class QWidget;

namespace orv::ui {

class DesignScreenSecchielloIntelligente {
 public:
  explicit DesignScreenSecchielloIntelligente(DesignScreenState& state) : s_(state) {}

  static constexpr std::int64_t kAnteprimaDopoUs = 120'000;

  void _secchielloMossa(const PointerEvent& event, bool primo);
  QCoro::Task<> _secchielloLeggiPixel(QPointF scene);
  void _secchielloAnteprimaFraPoco();
  void _secchielloAnteprimaOra();
  // The area around the seed pixel for the present widening and gap closing.
  MascheraRiempimento _mascheraDelSecchiello(const GpuLayerPixels& pixels, int semeX, int semeY) const;
  // Outlines in engine pixels of the area around the seed for the present widening and
  // gap closing.
  std::vector<Contorno> _contorniDelSecchiello(const GpuLayerPixels& pixels, int semeX, int semeY) const;
  // The layer chosen in the bucket panel when it is another layer of the active sheet,
  // else the active layer.
  QString _livelloLineeSecchiello() const;
  // Over the whole canvas, always there and letting every pointer through: the preview, and
  // the widen pill 16 px below the top while the gesture runs. `viewerOrigin` tells where
  // the view starts in the parent.
  QWidget* _secchielloSopraLaTela(QWidget* parent, QPointF viewerOrigin = {});

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
