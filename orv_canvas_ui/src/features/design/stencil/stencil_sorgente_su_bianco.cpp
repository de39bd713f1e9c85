#include "orv_canvas_ui/src/features/design/stencil/stencil_sorgente_su_bianco.h"

#include <QPainter>

namespace orv::ui {

QImage stencilSorgenteSuBianco(const QImage& sorgente, std::optional<int> larghezza,
                               std::optional<int> altezza) {
  const int w = larghezza.value_or(sorgente.width());
  const int h = altezza.value_or(sorgente.height());
  if (w < 1 || h < 1) return {};
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!sorgente.isNull()) painter.drawImage(QRectF(0, 0, w, h), sorgente);
  return out;
}

}  // namespace orv::ui
