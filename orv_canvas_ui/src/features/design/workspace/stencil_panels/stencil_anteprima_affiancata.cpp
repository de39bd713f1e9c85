#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_anteprima_affiancata.h"

#include <qcoro/qcorofuture.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/stencil_manuale.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr int kAltezza = 150;

// The part of the picture that covers `box` keeping its shape, centred.
QRectF copre(const QSizeF& picture, const QRectF& box) {
  const double k = std::max(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF shown(box.width() / k, box.height() / k);
  return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
                shown);
}

}  // namespace

StencilAnteprimaAffiancata::StencilAnteprimaAffiancata(std::shared_ptr<DesignScreenBridge> bridge,
                                                       StencilManualeParams parametri,
                                                       std::optional<QString> nota, QWidget* parent)
    : QWidget(parent), bridge_(std::move(bridge)), parametri_(parametri) {
  setObjectName(QStringLiteral("stencil-anteprima-affiancata"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  riquadro_ = new QWidget(this);
  riquadro_->setObjectName(QStringLiteral("stencil-anteprima"));
  riquadro_->setFixedHeight(kAltezza);
  riquadro_->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(riquadro_);
  nota_ = new QLabel(this);
  nota_->setObjectName(QStringLiteral("stencil-anteprima-nota"));
  nota_->setWordWrap(true);
  QFont f = nota_->font();
  f.setPixelSize(12);
  nota_->setFont(f);
  nota_->setStyleSheet(QStringLiteral("color: rgba(13, 17, 23, 150);"));
  column->addWidget(nota_);
  setNota(nota);
  setVisible(false);
  startUnawaited(u"ZR Design: ", _prendi());
}

StencilAnteprimaAffiancata::~StencilAnteprimaAffiancata() {
  *vivo_ = false;
}

void StencilAnteprimaAffiancata::setParametri(const StencilManualeParams& parametri) {
  if (parametri == parametri_) return;
  parametri_ = parametri;
  _ridisegna();
}

void StencilAnteprimaAffiancata::setNota(const std::optional<QString>& nota) {
  nota_->setText(nota.value_or(QString()));
  nota_->setVisible(nota.has_value());
}

QCoro::Task<void> StencilAnteprimaAffiancata::_prendi() {
  const std::shared_ptr<bool> vivo = vivo_;
  QFuture<std::optional<StencilToSizeSource>> asked;
  if (bridge_->stencilToSizeSourceFromPhoto) {
    asked = bridge_->stencilToSizeSourceFromPhoto();
  } else if (bridge_->stencilToSizeSource) {
    asked = bridge_->stencilToSizeSource(false);
  } else {
    cercata_ = true;
    co_return;
  }
  std::optional<StencilToSizeSource> source = co_await asked;
  if (!*vivo) co_return;
  co_await PhotoGpu::ensureLoaded();
  if (!*vivo) co_return;
  cercata_ = true;
  if (!source || source->immagine.isNull()) co_return;
  QImage image = source->immagine;
  const int lato = std::max(image.width(), image.height());
  if (lato > kLatoMassimo && PhotoGpu::registered(QStringLiteral("photo_adjust")))
    image = PhotoGpu::downscaled(image, kLatoMassimo);
  scala_ = lato <= kLatoMassimo ? 1.0 : double(kLatoMassimo) / lato;
  sorgente_ = image;
  setVisible(true);
  _ridisegna();
}

void StencilAnteprimaAffiancata::_ridisegna() {
  if (!sorgente_ || !PhotoGpu::stencilReady()) return;
  if (std::optional<QImage> drawn = StencilManuale::render(*sorgente_, parametri_, scala_))
    stencil_ = std::move(drawn);
  update();
}

void StencilAnteprimaAffiancata::paintEvent(QPaintEvent*) {
  if (!sorgente_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = riquadro_->geometry();
  QPainterPath rounded;
  rounded.addRoundedRect(box, 10, 10);
  painter.setClipPath(rounded);
  painter.fillRect(box, Qt::white);
  if (stencil_) painter.drawImage(box, *stencil_, copre(stencil_->size(), box));
  const QRectF left(box.topLeft(), QSizeF(box.width() * split_, box.height()));
  painter.save();
  painter.setClipRect(left, Qt::IntersectClip);
  painter.drawImage(box, *sorgente_, copre(sorgente_->size(), box));
  painter.fillRect(box, QColor(90, 102, 120, 20));
  painter.restore();
  painter.fillRect(QRectF(box.left() + box.width() * split_ - 1, box.top(), 2, box.height()),
                   QColor::fromRgba(0xFF2563EB));
}

void StencilAnteprimaAffiancata::dividiA(double x) {
  const QRectF box = riquadro_->geometry();
  if (box.width() <= 0) return;
  split_ = std::clamp((x - box.left()) / box.width(), 0.0, 1.0);
  update();
}

void StencilAnteprimaAffiancata::mousePressEvent(QMouseEvent* event) {
  if (!riquadro_->geometry().contains(event->position().toPoint())) return QWidget::mousePressEvent(event);
  dividiA(event->position().x());
  event->accept();
}

void StencilAnteprimaAffiancata::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  dividiA(event->position().x());
  event->accept();
}

}  // namespace orv::ui
