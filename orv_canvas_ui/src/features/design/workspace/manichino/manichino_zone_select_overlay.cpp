#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_select_overlay.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// The white round delete button with its accent ring and cross.
class TastoElimina : public QWidget {
 public:
  TastoElimina(quint32 accento, std::function<void()> tocco, QWidget* parent)
      : QWidget(parent), accento_(accento), tocco_(std::move(tocco)) {
    setObjectName(QStringLiteral("manichino-selezione-elimina"));
    setCursor(Qt::PointingHandCursor);
    setScala(1);
  }

  // The button is 28 page units wide, drawn at the page's scale.
  void setScala(double scala) {
    scala_ = scala;
    const int lato = std::max(1, int(std::lround(ManichinoZoneSelectOverlay::kTasto * scala)));
    setFixedSize(lato, lato);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(scala_, scala_);
    const QColor colore = QColor::fromRgba(accento_);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(1.5, 2.5, 25, 25));
    p.setBrush(Qt::white);
    QPen bordo(colore, 1.4);
    p.setPen(bordo);
    p.drawEllipse(QRectF(1.5, 0.7, 25, 25));
    // A 16 px cross.
    QPen croce(colore, 1.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(croce);
    const QPointF c(14, 13.2);
    p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
    p.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint())) tocco_();
  }

 private:
  quint32 accento_;
  std::function<void()> tocco_;
  double scala_ = 1;
};

}  // namespace

ManichinoZoneSelectOverlay::ManichinoZoneSelectOverlay(quint32 accento, ManichinoZoneSheets& sheets,
                                                       std::function<void()> onChanged,
                                                       std::function<void()> onGestureStart, QWidget* parent)
    : QWidget(parent),
      accento_(accento),
      sheets_(sheets),
      onChanged_(std::move(onChanged)),
      onGestureStart_(std::move(onGestureStart)) {
  setAttribute(Qt::WA_AcceptTouchEvents, true);
  tasto_ = new TastoElimina(
      accento, [this] { _deleteSelected(); }, this);
  aggiornaTasto();
}

void ManichinoZoneSelectOverlay::setPageScale(double scale) {
  const double scala = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  if (scala == scala_) return;
  scala_ = scala;
  static_cast<TastoElimina*>(tasto_)->setScala(scala_);
  aggiornaTasto();
  update();
}

bool ManichinoZoneSelectOverlay::_hitNear(const ImageElement& image, QPointF punto) {
  const QRectF r = image.rect();
  const QPointF d = punto - r.center();
  const double c = std::cos(-image.rotation), s = std::sin(-image.rotation);
  const double x = d.x() * c - d.y() * s, y = d.x() * s + d.y() * c;
  return std::abs(x) <= r.width() / 2 + kVicino && std::abs(y) <= r.height() / 2 + kVicino;
}

QPointF ManichinoZoneSelectOverlay::angoloDelTasto(const ImageElement& image) {
  const QRectF r = image.rect();
  const double a = std::max(r.width(), r.height()) / 2 * 0.72;
  return {r.center().x() + a - 14, r.center().y() - a - 34};
}

void ManichinoZoneSelectOverlay::_onScaleStart(QPointF fuoco) {
  if (onGestureStart_) onGestureStart_();
  const ImageElementPtr preso = sheets_.hitImage(fuoco);
  const ImageElementPtr scelto = sheets_.selectedImage();
  const ImageElementPtr daMuovere = preso ? preso : (scelto && _hitNear(*scelto, fuoco) ? scelto : nullptr);
  if (preso) {
    sheets_.setSelectedImageId(preso->id);
    for (const DesignLayerPtr& l : sheets_.layers()) {
      const bool tiene = std::any_of(l->images.begin(), l->images.end(),
                                     [&](const ImageElementPtr& i) { return i->id == preso->id; });
      if (tiene) {
        sheets_.selectLayerById(l->id);
        break;
      }
    }
  }
  if (daMuovere) {
    startPosition_ = daMuovere->position;
    startSize_ = daMuovere->size;
    startRotation_ = daMuovere->rotation;
    pan_ = QPointF();
    dragging_ = true;
  } else {
    sheets_.setSelectedImageId(std::nullopt);
    dragging_ = false;
  }
  cambiato();
}

void ManichinoZoneSelectOverlay::_onScaleUpdate(QPointF movimento, double scala, double rotazione) {
  const ImageElementPtr scelto = sheets_.selectedImage();
  if (!dragging_ || !scelto || !startPosition_ || !startSize_) return;
  pan_ += movimento;
  const double k = std::clamp(scala, kScalaMinima, kScalaMassima);
  const double w = std::clamp(startSize_->width() * k, kLatoMinimo, kLatoMassimo);
  const double h = std::clamp(startSize_->height() * k, kLatoMinimo, kLatoMassimo);
  const QPointF centro = *startPosition_ + QPointF(startSize_->width() / 2, startSize_->height() / 2) + pan_;
  scelto->position = centro - QPointF(w / 2, h / 2);
  scelto->size = QSizeF(w, h);
  scelto->rotation = startRotation_ + rotazione;
  cambiato();
}

void ManichinoZoneSelectOverlay::_onScaleEnd() {
  dragging_ = false;
  pan_ = QPointF();
  startPosition_.reset();
  startSize_.reset();
  cambiato();
}

void ManichinoZoneSelectOverlay::_deleteSelected() {
  const ImageElementPtr scelto = sheets_.selectedImage();
  if (!scelto) return;
  sheets_.removeImage(scelto->id);
  cambiato();
}

void ManichinoZoneSelectOverlay::cambiato() {
  aggiornaTasto();
  update();
  if (onChanged_) onChanged_();
}

void ManichinoZoneSelectOverlay::aggiornaTasto() {
  const ImageElementPtr scelto = sheets_.selectedImage();
  tasto_->setVisible(scelto != nullptr);
  if (!scelto) return;
  tasto_->move((angoloDelTasto(*scelto) * scala_).toPoint());
  tasto_->raise();
}

void ManichinoZoneSelectOverlay::paintEvent(QPaintEvent*) {
  const ImageElementPtr scelto = sheets_.selectedImage();
  if (!scelto) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(scala_, scala_);
  const QRectF r = scelto->rect();
  p.translate(r.center());
  p.rotate(scelto->rotation * 180 / M_PI);
  p.translate(-r.center());
  const QColor colore = QColor::fromRgba(accento_);
  p.setPen(QPen(colore, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-3, -3, 3, 3));
  for (const QPointF& angolo : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(angolo, 5, 5);
    p.setPen(QPen(colore, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(angolo, 5, 5);
  }
}

void ManichinoZoneSelectOverlay::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  ultimo_ = sullaPagina(e->position());
  _onScaleStart(ultimo_);
}

void ManichinoZoneSelectOverlay::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPointF qui = sullaPagina(e->position());
  _onScaleUpdate(qui - ultimo_, 1, 0);
  ultimo_ = qui;
}

void ManichinoZoneSelectOverlay::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) _onScaleEnd();
}

bool ManichinoZoneSelectOverlay::event(QEvent* e) {
  const auto tipo = e->type();
  if (tipo != QEvent::TouchBegin && tipo != QEvent::TouchUpdate && tipo != QEvent::TouchEnd &&
      tipo != QEvent::TouchCancel)
    return QWidget::event(e);
  auto* tocco = static_cast<QTouchEvent*>(e);
  std::vector<QPointF> punti;
  for (const QEventPoint& p : tocco->points())
    if (p.state() != QEventPoint::Released) punti.push_back(sullaPagina(p.position()));
  if (tipo == QEvent::TouchEnd || tipo == QEvent::TouchCancel || punti.empty()) {
    if (dita_ > 0) _onScaleEnd();
    dita_ = 0;
    e->accept();
    return true;
  }
  QPointF fuoco;
  for (const QPointF& p : punti) fuoco += p;
  fuoco /= double(punti.size());
  const int dita = int(punti.size());
  const double ampiezza = dita >= 2 ? QLineF(punti[0], punti[1]).length() : 0;
  const double angolo = dita >= 2 ? std::atan2(punti[1].y() - punti[0].y(), punti[1].x() - punti[0].x()) : 0;
  // A finger more or less starts the gesture again from where the fingers are.
  if (dita != dita_) {
    if (dita_ > 0) _onScaleEnd();
    dita_ = dita;
    ultimo_ = fuoco;
    ampiezzaIniziale_ = ampiezza;
    angoloIniziale_ = angolo;
    _onScaleStart(fuoco);
  } else {
    const double scala = dita >= 2 && ampiezzaIniziale_ > 0 ? ampiezza / ampiezzaIniziale_ : 1;
    _onScaleUpdate(fuoco - ultimo_, scala, dita >= 2 ? angolo - angoloIniziale_ : 0);
    ultimo_ = fuoco;
  }
  e->accept();
  return true;
}

}  // namespace orv::ui
