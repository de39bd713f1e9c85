#pragma once

// The line correction around a resting and a lifted pen: the pen-rest alarm that keeps the
// line moving toward a pen at rest, and the tail that finishes the line at release, laid
// as pen points or sampled into needle hits.

#include <QPointF>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenCodaCorrezione {
 public:
  explicit DesignScreenCodaCorrezione(DesignScreenState& state) : s_(state) {}

  // The cluster's view scale when usable, else 1: lags times it are screen pixels.
  double _scalaDelGesto() const;
  // Needle strokes that take the correction.
  bool _aghiCorretti() const;

  // After every stabiliser step: arms the alarm while the line lags half a screen pixel.
  void _aspettaLaPennaFerma(const PointerEvent& event);
  void _armaLaSveglia(int pointer, double delayMs);
  void _puntaArrivaAPennaFerma(int pointer, double delayMs);
  void _posaLaPunta(const PointerEvent& event, QPointF tip);

  // The points the tip passes through while it catches up with the release position.
  std::vector<QPointF> _codaDellaCorrezione(const PointerEvent& up);
  void _catchUpPenTipAtRelease(const PointerEvent& up);
  void _metalCodaDellaPenna(const PointerEvent& up);
  void _codaDegliAghi(const PointerEvent& up, bool gpu);
  void _campionaGliAghi(const PointerEvent& event, QPointF ink, bool gpu);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
