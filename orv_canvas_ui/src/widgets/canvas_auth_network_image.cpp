#include "orv_canvas_ui/src/widgets/canvas_auth_network_image.h"

#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"

namespace orv::ui {
namespace {

const QColor kSign = QColor::fromRgb(0x9CA3AF);

}  // namespace

CanvasAuthNetworkImage::CanvasAuthNetworkImage(std::shared_ptr<CanvasApi> api, const QString& address,
                                               std::optional<int> width, std::optional<int> height, Fit fit,
                                               QWidget* parent)
    : QWidget(parent), api_(std::move(api)), width_(width), height_(height), fit_(fit) {
  setObjectName(QStringLiteral("canvas_auth_network_image"));
  if (width_) setFixedWidth(*width_);
  if (height_) setFixedHeight(*height_);
  _maybeStartLoad(address);
}

CanvasAuthNetworkImage::~CanvasAuthNetworkImage() {
  alive_.kill();
}

void CanvasAuthNetworkImage::setAddress(const QString& address) {
  _maybeStartLoad(address);
}

QSize CanvasAuthNetworkImage::sizeHint() const {
  return {width_.value_or(44), height_.value_or(44)};
}

void CanvasAuthNetworkImage::_maybeStartLoad(const QString& address) {
  if (lastAddress_ == address) return;
  lastAddress_ = address;
  stato_ = Stato::loading;
  load(address, ++generation_);
  update();
}

QCoro::Task<> CanvasAuthNetworkImage::load(QString address, quint64 generation) {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<CanvasApi> api = api_;
  QByteArray bytes;
  bool failed = !api;
  if (api) {
    try {
      bytes = co_await downloadCanvasAuthenticatedBytes(api->mainSession(), address);
    } catch (const std::exception&) {
      failed = true;
    }
  }
  if (!alive.isAlive() || generation != generation_) co_return;
  QImage decoded;
  if (!failed) decoded = QImage::fromData(bytes);
  if (decoded.isNull()) {
    stato_ = Stato::error;
  } else {
    image_ = std::move(decoded);
    stato_ = Stato::picture;
  }
  update();
}

void CanvasAuthNetworkImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (stato_ == Stato::error) {
    paintBroken(painter);
    return;
  }
  if (image_.isNull()) {
    paintSpinner(painter);
    return;
  }
  const QSizeF box = size();
  QSizeF drawn = image_.size().scaled(
      box.toSize(), fit_ == Fit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
  painter.setClipRect(rect());
  painter.drawImage(target, image_);
}

void CanvasAuthNetworkImage::paintSpinner(QPainter& painter) const {
  const QRectF ring(QPointF(width() / 2.0 - 8, height() / 2.0 - 8), QSizeF(16, 16));
  painter.setPen(QPen(kSign, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawArc(ring, 90 * 16, -270 * 16);
}

// A picture frame with a crack through it, 20 px.
void CanvasAuthNetworkImage::paintBroken(QPainter& painter) const {
  const QRectF frame(QPointF(width() / 2.0 - 9, height() / 2.0 - 8), QSizeF(18, 16));
  painter.setPen(QPen(kSign, 1.6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(frame, 2, 2);
  QPainterPath crack;
  crack.moveTo(frame.left() + 4, frame.top());
  crack.lineTo(frame.center().x() - 1, frame.center().y());
  crack.lineTo(frame.center().x() + 2, frame.center().y() - 2);
  crack.lineTo(frame.right() - 3, frame.bottom());
  painter.drawPath(crack);
}

}  // namespace orv::ui
