#pragma once

// A hand-drawn stroke matched to a recognised quick shape: where along the outline the
// hand started, in which direction it ran, how far it strayed at 128 equally spaced
// places and with which pressures, so the shape can be drawn with the hand's pressure and,
// at a chosen strength, part of its wobble.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/stroke_point.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

class TrattoDellaForma {
 public:
  static constexpr int kPosti = 128;

  std::vector<QPointF> scarti;
  std::vector<double> pressioni;
  int spostamento = 0;
  bool rovescio = false;

  // Nothing when the stroke or the outline is too short to match.
  static std::optional<TrattoDellaForma> da(const QuickShapeGeometry& geometry,
                                            const std::vector<StrokePoint>& samples);
  // strength 1 lies on the outline; 0 adds the hand's full wobble back.
  std::vector<StrokePoint> punti(const QuickShapeGeometry& geometry, double strength) const;

  static int _preso(int n, int i, int offset, bool reversed, bool chiusa = true);
};

std::vector<StrokePoint> _senzaSosta(const std::vector<StrokePoint>& samples);
std::vector<double> _lunghezze(const std::vector<QPointF>& points);
std::vector<QPointF> _aPassiUguali(const std::vector<QPointF>& points, int count);
std::vector<double> _valoriAPassiUguali(const std::vector<StrokePoint>& samples);
std::vector<QPointF> _campioniDi(const QuickShapeGeometry& geometry);
QPointF _interpola(const std::vector<QPointF>& values, bool closed, double t);
double _interpolaD(const std::vector<double>& values, bool closed, double t);

}  // namespace orv
