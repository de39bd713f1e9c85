#include "orv_canvas_ui/src/features/design/canvas/canvas_loading_veil.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace orv::ui {
namespace {

constexpr double kVeilAlpha = 0.35;
constexpr int kSpinnerSide = 36;
constexpr int kSpinnerPen = 4;
constexpr int kSpinnerStepDeg = 30;
constexpr int kSpinnerStepMs = 80;
constexpr int kTextGap = 12;

bool isPointerEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Wheel:
    case QEvent::NativeGesture:
      return true;
    default:
      return false;
  }
}

}  // namespace

CanvasLoadingVeil::CanvasLoadingVeil(QString text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
  setObjectName(QLatin1String(kObjectName));
  setAttribute(Qt::WA_AcceptTouchEvents);
  setMouseTracking(true);
  spin_.setInterval(kSpinnerStepMs);
  connect(&spin_, &QTimer::timeout, this, [this] {
    turn_ = (turn_ + kSpinnerStepDeg) % 360;
    update();
  });
  spin_.start();
}

void CanvasLoadingVeil::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor::fromRgbF(1, 1, 1, kVeilAlpha));
  const QFontMetrics metrics(font());
  const int block = kSpinnerSide + kTextGap + metrics.height();
  const QRect spinner((width() - kSpinnerSide) / 2, (height() - block) / 2, kSpinnerSide, kSpinnerSide);
  p.setPen(QPen(QColor(17, 24, 39, 60), kSpinnerPen));
  p.drawEllipse(spinner);
  p.setPen(QPen(QColor(17, 24, 39), kSpinnerPen, Qt::SolidLine, Qt::RoundCap));
  // Qt's arcs count in sixteenths of a degree, anticlockwise from three o'clock.
  p.drawArc(spinner, -turn_ * 16, 90 * 16);
  p.setPen(QColor(17, 24, 39));
  p.drawText(QRect(0, spinner.bottom() + kTextGap, width(), metrics.height()), Qt::AlignHCenter, text_);
}

bool CanvasLoadingVeil::event(QEvent* event) {
  if (isPointerEvent(event->type())) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace orv::ui
