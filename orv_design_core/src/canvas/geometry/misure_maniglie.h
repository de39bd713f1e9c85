#pragma once

// On-screen sizes of transform handles at a view scale, in scene units; the chrome draws
// with them and the handle hit tests use the same values.

namespace orv {

class MisureManiglie {
 public:
  explicit MisureManiglie(double scale) : s_(scale) {}

  double scale() const { return s_; }
  double presa() const { return s_ == 0.0 ? 14.0 : 22.0 / s_; }
  double angolo() const { return s_ == 0.0 ? 7.0 : 11.0 / s_; }
  double ruota() const { return s_ == 0.0 ? 6.0 : 13.0 / s_; }
  double distanzaRuota() const { return s_ == 0.0 ? 24.0 : 40.0 / s_; }
  double linea(double screenLength) const { return s_ == 0.0 ? screenLength : screenLength / s_; }

 private:
  double s_;
};

}  // namespace orv
