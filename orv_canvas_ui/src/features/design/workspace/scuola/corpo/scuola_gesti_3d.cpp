#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_gesti_3d.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ui {

void GestiVista3D::premi(QMouseEvent* event) {
  if (toccoAttivo_ || event->button() != Qt::LeftButton) return;
  premuto_ = event->position();
  mosso_ = false;
  azioni_.inizio(event->position());
}

void GestiVista3D::muovi(QMouseEvent* event) {
  if (toccoAttivo_ || !premuto_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPointF d = event->position() - *premuto_;
  if (std::hypot(d.x(), d.y()) > kSoglia) mosso_ = true;
  if (mosso_) azioni_.aggiorna(1, event->position(), 1);
}

void GestiVista3D::rilascia(QMouseEvent* event) {
  if (toccoAttivo_ || !premuto_) return;
  if (!mosso_) azioni_.tocca(event->position());
  premuto_.reset();
}

bool GestiVista3D::evento(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      tocco(static_cast<QTouchEvent*>(event));
      return true;
    default:
      return false;
  }
}

void GestiVista3D::tocco(QTouchEvent* event) {
  event->accept();
  std::vector<QPointF> punti;
  for (const QEventPoint& p : event->points())
    if (p.state() != QEventPoint::Released) punti.push_back(p.position());
  if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || punti.empty()) {
    if (event->type() != QEvent::TouchCancel && toccoAttivo_ && !mosso_ && massimo_ == 1 && premuto_)
      azioni_.tocca(*premuto_);
    toccoAttivo_ = false;
    premuto_.reset();
    return;
  }
  QPointF fuoco;
  for (const QPointF& p : punti) fuoco += p;
  fuoco /= double(punti.size());
  const double ampiezza =
      punti.size() >= 2 ? std::hypot(punti[1].x() - punti[0].x(), punti[1].y() - punti[0].y()) : 0;
  const int n = int(punti.size());
  if (!toccoAttivo_ || n != puntatori_) {
    if (!toccoAttivo_) {
      premuto_ = fuoco;
      mosso_ = false;
      massimo_ = 0;
    }
    toccoAttivo_ = true;
    puntatori_ = n;
    ampiezzaIniziale_ = ampiezza;
    massimo_ = std::max(massimo_, n);
    azioni_.inizio(fuoco);
    return;
  }
  if (premuto_) {
    const QPointF d = fuoco - *premuto_;
    if (n > 1 || std::hypot(d.x(), d.y()) > kSoglia) mosso_ = true;
  }
  if (!mosso_) return;
  azioni_.aggiorna(n, fuoco, n >= 2 && ampiezzaIniziale_ > 0 ? ampiezza / ampiezzaIniziale_ : 1.0);
}

}  // namespace orv::ui
