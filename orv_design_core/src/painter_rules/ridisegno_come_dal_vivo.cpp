#include "orv_design_core/src/painter_rules/ridisegno_come_dal_vivo.h"

namespace orv {

std::optional<std::vector<QPointF>> puntiDiRiferimento(const std::vector<QPointF>& punti) {
  if (punti.empty()) return std::nullopt;
  return std::vector<QPointF>{punti.front(), punti[punti.size() / 2], punti.back()};
}

std::optional<std::vector<double>> colpiPerIlRidisegno(const DrawStroke& stroke,
                                                       const std::optional<std::vector<QPointF>>& presenti,
                                                       const std::optional<QSizeF>& limite) {
  if (!stroke.vivo || !presenti) return std::nullopt;
  return stroke.vivo->allaPosaDi(*presenti, limite);
}

std::optional<QPointF> primoColpoDelVivo(const DrawStroke& stroke) {
  if (!stroke.vivo || stroke.vivo->campioni.size() < 2) return std::nullopt;
  return QPointF(stroke.vivo->campioni[0], stroke.vivo->campioni[1]);
}

}  // namespace orv
