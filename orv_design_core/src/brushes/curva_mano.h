#pragma once

// A pressure curve from (0, 0) to (1, 1) through two inner points, evaluated as a monotone
// cubic spline, so a harder press never gives a lighter mark.

#include <QString>
#include <array>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv {

struct CurvaMano {
  double x1 = 1.0 / 3, y1 = 1.0 / 3, x2 = 2.0 / 3, y2 = 2.0 / 3;

  // high when low is not below high, else the value clamped to low..high.
  static double tra(double value, double low, double high);

  // x1 in 0.05..0.9, x2 at least 0.05 right of it up to 0.95, y1 in 0..1, y2 in y1..1.
  CurvaMano sistemata() const;
  // Both inner points lie within 0.01 of the diagonal.
  bool eDritta() const;
  // The output for an input clamped to 0..1, on the normalised curve; 0..1, never falling.
  double valuta(double x) const;
  std::array<double, 4> comeLista() const { return {x1, y1, x2, y2}; }
  // A list of exactly four finite numbers, normalised; none for anything else.
  static std::optional<CurvaMano> daLista(const Json& value);
  QString toString() const;

  friend bool operator==(const CurvaMano&, const CurvaMano&) = default;
};

// The spline of a curve, normalised and with its tangents worked out once: what a stroke
// evaluates for every sample. Gives what `CurvaMano::valuta` gives.
class CurvaPreparata {
 public:
  explicit CurvaPreparata(const CurvaMano& curva);
  double valuta(double x) const;

 private:
  double X_[4];
  double Y_[4];
  double M_[4];
};

}  // namespace orv
