#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"

#include <QBuffer>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

void FirmaController::_inizia(QPointF point) {
  tratti_.push_back({point});
  notifyListeners();
}

void FirmaController::_continua(QPointF point) {
  if (tratti_.empty()) return;
  tratti_.back().push_back(point);
  notifyListeners();
}

void FirmaController::cancella() {
  tratti_.clear();
  notifyListeners();
}

bool FirmaController::vuota() const {
  for (const TrattoFirma& tratto : tratti_) {
    if (tratto.size() >= 2) return false;
  }
  return true;
}

std::optional<QByteArray> FirmaController::png() const {
  if (vuota() || !(padSize_.width() > 0) || !(padSize_.height() > 0)) return std::nullopt;
  RecordingCanvas recorder;
  recorder.scale(2, 2);
  _dipingi(recorder, tratti_);
  const QSize pixels(static_cast<int>(std::ceil(2 * padSize_.width())),
                     static_cast<int>(std::ceil(2 * padSize_.height())));
  const QImage image = recorder.finishRecording().toImage(pixels);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

void _dipingi(Canvas& canvas, const std::vector<TrattoFirma>& tratti) {
  CanvasPaint ink =
      CanvasPaint::stroke(FirmaController::kInchiostro, FirmaController::kSpessore, Qt::RoundCap);
  ink.strokeJoin = Qt::RoundJoin;
  for (const TrattoFirma& tratto : tratti) {
    if (tratto.size() < 2) continue;
    QPainterPath path(tratto.front());
    for (std::size_t i = 1; i < tratto.size(); ++i) {
      path.quadTo(tratto[i - 1], (tratto[i - 1] + tratto[i]) / 2);
    }
    path.lineTo(tratto.back());
    canvas.drawPath(path, ink);
  }
}

FirmaCampo::FirmaCampo(std::shared_ptr<FirmaController> controller, QString hint, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      hint_(std::move(hint)),
      subscription_(*controller_, [this] { update(); }) {
  setObjectName(QStringLiteral("prepara_firma"));
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FirmaCampo::resizeEvent(QResizeEvent*) {
  controller_->setPadSize(size());
}

void FirmaCampo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  drawing_ = true;
  controller_->_inizia(event->position());
}

void FirmaCampo::mouseMoveEvent(QMouseEvent* event) {
  if (drawing_) controller_->_continua(event->position());
}

void FirmaCampo::mouseReleaseEvent(QMouseEvent*) {
  drawing_ = false;
}

void FirmaCampo::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainterCanvas canvas(image);
    canvas.scale(ratio, ratio);
    _dipingi(canvas, controller_->tratti());
  }
  image.setDevicePixelRatio(ratio);
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image);
  QFont small = font();
  small.setPointSizeF(9);
  painter.setFont(small);
  painter.setPen(QColor(0x9C, 0xA3, 0xAF));
  painter.drawText(QRectF(rect()).adjusted(10, 10, -10, -10), Qt::AlignRight | Qt::AlignBottom, hint_);
}

}  // namespace orv::ui
