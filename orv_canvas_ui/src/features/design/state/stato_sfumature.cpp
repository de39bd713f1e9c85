#include "orv_canvas_ui/src/features/design/state/stato_sfumature.h"

#include <QLineF>

namespace orv::ui {

bool StatoSfumature::pronta() const {
  if (!inizio || !fine) return false;
  return QLineF(*inizio, *fine).length() > 1.0;
}

void StatoSfumature::chiudi() {
  aperta = false;
  inizio.reset();
  fine.reset();
  puntatore.reset();
  capoTenuto.reset();
  cambia();
}

CanvasPicture disegnoSfumatura(QPointF inizio, QPointF fine, quint32 coloreInizio, quint32 coloreFine,
                               QSizeF dimensioneLogica, int larghezzaPx, int altezzaPx, bool radiale,
                               const std::optional<QPainterPath>& ritaglio) {
  RecordingCanvas canvas(QRectF(0, 0, larghezzaPx, altezzaPx));
  const double lw = dimensioneLogica.width() > 0 ? dimensioneLogica.width() : 1.0;
  const double lh = dimensioneLogica.height() > 0 ? dimensioneLogica.height() : 1.0;
  canvas.scale(larghezzaPx / lw, altezzaPx / lh);
  if (ritaglio) canvas.clipPath(*ritaglio, true);
  CanvasGradient gradient;
  gradient.kind = radiale ? CanvasGradient::Kind::radial : CanvasGradient::Kind::linear;
  gradient.p0 = inizio;
  gradient.p1 = fine;
  gradient.radius = QLineF(inizio, fine).length();
  gradient.stops = {{0.0, coloreInizio}, {1.0, coloreFine}};
  CanvasPaint paint;
  paint.gradient = gradient;
  canvas.drawRect(QRectF(QPointF(0, 0), dimensioneLogica), paint);
  return canvas.finishRecording();
}

}  // namespace orv::ui
