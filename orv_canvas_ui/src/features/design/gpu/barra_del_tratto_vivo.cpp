#include "orv_canvas_ui/src/features/design/gpu/barra_del_tratto_vivo.h"

namespace orv::ui {

std::vector<PuntoDellAgo> BarraDelTrattoVivo::nuovi(const DrawStroke& stroke) {
  const std::vector<StrokePoint>& punti = stroke.points;
  if (stroke.identita.valore() != tratto_ || punti.size() < letti_) {
    *this = BarraDelTrattoVivo();
    tratto_ = stroke.identita.valore();
  }
  std::vector<PuntoDellAgo> out;
  for (std::size_t i = letti_; i < punti.size(); ++i) {
    if (i > 0)
      if (const std::optional<double> a = barra_.avanza(punti[i - 1].position(), punti[i].position()))
        angolo_ = a;
    out.push_back({punti[i], angolo_});
  }
  letti_ = punti.size();
  return out;
}

}  // namespace orv::ui
