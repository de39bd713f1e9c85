#include "orv_canvas_ui/src/features/design/workspace/genera/griglia_risultati_genera.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "orv_canvas_ui/src/widgets/canvas_auth_network_image.h"

namespace orv::ui {

CellaRisultatoGenera::CellaRisultatoGenera(int index, std::shared_ptr<CanvasApi> api,
                                           std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent), api_(std::move(api)), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("genera-risultato-") + QString::number(index));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void CellaRisultatoGenera::show(const std::optional<QString>& url, bool waiting) {
  waiting_ = waiting;
  if (url != url_) {
    url_ = url;
    if (!url_) {
      delete picture_;
      picture_ = nullptr;
    } else if (picture_) {
      picture_->setAddress(*url_);
    } else {
      picture_ = new CanvasAuthNetworkImage(api_, *url_, std::nullopt, std::nullopt,
                                            CanvasAuthNetworkImage::Fit::contain, this);
      picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
      picture_->setGeometry(rect().adjusted(3, 3, -3, -3));
      picture_->QWidget::show();
    }
  }
  setCursor(url_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void CellaRisultatoGenera::resizeEvent(QResizeEvent*) {
  if (picture_) picture_->setGeometry(rect().adjusted(3, 3, -3, -3));
}

void CellaRisultatoGenera::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath ground;
  ground.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
  painter.fillPath(ground, QColor::fromRgba(0xFFE5E7EB));
  if (url_) return;
  const QPointF c = QRectF(rect()).center();
  if (waiting_) {
    painter.setPen(QPen(QColor::fromRgba(0xFF2563EB), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(c.x() - 9, c.y() - 9, 18, 18), 90 * 16, -270 * 16);
    return;
  }
  // An image sign: a frame with a hill and a sun.
  painter.setPen(QPen(QColor::fromRgba(0xFF9CA3AF), 1.6));
  painter.setBrush(Qt::NoBrush);
  const QRectF frame(c.x() - 11, c.y() - 8, 22, 16);
  painter.drawRoundedRect(frame, 2, 2);
  QPainterPath hill(QPointF(frame.left() + 2, frame.bottom() - 2));
  hill.lineTo(frame.left() + 9, frame.top() + 7);
  hill.lineTo(frame.right() - 2, frame.bottom() - 2);
  painter.drawPath(hill);
  painter.drawEllipse(QPointF(frame.right() - 6, frame.top() + 5), 2, 2);
}

void CellaRisultatoGenera::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && url_ && rect().contains(event->position().toPoint()) && onTap_)
    onTap_(*url_);
}

GrigliaRisultatiGenera::GrigliaRisultatiGenera(std::shared_ptr<CanvasApi> api,
                                               std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("genera-risultati"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  for (int i = 0; i < 4; ++i) {
    cells_[static_cast<std::size_t>(i)] = new CellaRisultatoGenera(i, api, onTap, this);
    grid->addWidget(cells_[static_cast<std::size_t>(i)], i / 2, i % 2);
  }
}

void GrigliaRisultatiGenera::setRisultati(const RisultatiGenera& risultati) {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const std::optional<QString> url =
        i < risultati.imageUrls.size() ? std::optional(risultati.imageUrls[i]) : std::nullopt;
    cells_[i]->show(url, risultati.flag);
  }
}

}  // namespace orv::ui
