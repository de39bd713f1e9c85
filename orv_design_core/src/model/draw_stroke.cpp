#include "orv_design_core/src/model/draw_stroke.h"

#include <chrono>

namespace orv {

std::int64_t semeDelTratto(std::int64_t nowUs) {
  return nowUs & 0x7FFFFFFF;
}

std::int64_t nuovoSemeDelTratto() {
  using namespace std::chrono;
  return semeDelTratto(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

std::shared_ptr<DrawStroke> DrawStroke::copyWith(const Modifiche& modifiche) const {
  auto out = std::make_shared<DrawStroke>(*this);
  if (modifiche.points) out->points = *modifiche.points;
  if (modifiche.width) out->width = *modifiche.width;
  if (modifiche.agoPx) out->agoPx = *modifiche.agoPx;
  if (modifiche.dentroLaLinea) out->dentroLaLinea = *modifiche.dentroLaLinea;
  if (modifiche.zona) out->zona = *modifiche.zona;
  out->escapesSheet = false;
  out->liftedBySelection = false;
  return out;
}

std::shared_ptr<DrawStroke> DrawStroke::copyWith() const {
  return copyWith(Modifiche{});
}

}  // namespace orv
