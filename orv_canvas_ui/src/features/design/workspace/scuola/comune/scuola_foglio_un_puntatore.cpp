#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_foglio_un_puntatore.h"

#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orv::ui {

namespace {

std::int64_t tempoUs(const QInputEvent& e) {
  return std::int64_t(e.timestamp()) * 1000;
}

PointerEvent dalMouse(const QMouseEvent& event, double pressione) {
  return {.pointer = FoglioUnPuntatore::kMouse,
          .position = event.position(),
          .timeStampUs = tempoUs(event),
          .kind = PointerDeviceKind::mouse,
          .pressure = pressione};
}

double pressioneDelMouse(const QMouseEvent& event) {
  return event.points().isEmpty() ? 1.0 : event.points().front().pressure();
}

PointerEvent dallaPenna(const QTabletEvent& event) {
  constexpr double kGradi = std::numbers::pi / 180;
  const double xTilt = event.xTilt() * kGradi;
  const double yTilt = event.yTilt() * kGradi;
  return {.pointer = FoglioUnPuntatore::kPenna,
          .position = event.position(),
          .timeStampUs = tempoUs(event),
          .kind = event.pointerType() == QPointingDevice::PointerType::Eraser
                      ? PointerDeviceKind::invertedStylus
                      : PointerDeviceKind::stylus,
          .pressure = event.pressure(),
          .tilt = std::hypot(xTilt, yTilt),
          .orientation = xTilt == 0 && yTilt == 0 ? event.rotation() * kGradi : std::atan2(yTilt, xTilt)};
}

}  // namespace

FoglioUnPuntatore::FoglioUnPuntatore(Azioni azioni, QWidget* parent)
    : QWidget(parent), azioni_(std::move(azioni)) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FoglioUnPuntatore::_giu(const PointerEvent& e) {
  if (seguito_ || (azioni_.prende && !azioni_.prende(e.position))) return;
  seguito_ = e.pointer;
  if (azioni_.giu) azioni_.giu(e);
}

void FoglioUnPuntatore::_muovi(const PointerEvent& e) {
  if (seguito_ == e.pointer && azioni_.muovi) azioni_.muovi(e);
}

void FoglioUnPuntatore::_su(const PointerEvent& e) {
  if (seguito_ != e.pointer) return;
  seguito_.reset();
  if (azioni_.su) azioni_.su(e);
}

void FoglioUnPuntatore::_annulla(std::optional<int> puntatore) {
  if (!seguito_) return;
  const bool unDito = *seguito_ != kMouse && *seguito_ != kPenna;
  if (puntatore ? *puntatore != *seguito_ : !unDito) return;
  seguito_.reset();
  if (azioni_.annulla) azioni_.annulla();
}

bool FoglioUnPuntatore::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      for (const QEventPoint& punto : touch->points()) {
        const PointerEvent e{.pointer = punto.id(),
                             .position = punto.position(),
                             .timeStampUs = tempoUs(*touch),
                             .kind = PointerDeviceKind::touch,
                             .pressure = punto.pressure()};
        if (punto.state() == QEventPoint::Pressed) {
          _giu(e);
        } else if (punto.state() == QEventPoint::Released) {
          _su(e);
        } else if (punto.state() == QEventPoint::Updated) {
          _muovi(e);
        }
      }
      event->accept();
      return true;
    }
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      if (touch->points().isEmpty()) _annulla(std::nullopt);
      for (const QEventPoint& punto : touch->points()) _annulla(punto.id());
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void FoglioUnPuntatore::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) _giu(dalMouse(*event, pressioneDelMouse(*event)));
}

void FoglioUnPuntatore::mouseMoveEvent(QMouseEvent* event) {
  _muovi(dalMouse(*event, pressioneDelMouse(*event)));
}

void FoglioUnPuntatore::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) _su(dalMouse(*event, 0));
}

void FoglioUnPuntatore::tabletEvent(QTabletEvent* event) {
  const PointerEvent e = dallaPenna(*event);
  switch (event->type()) {
    case QEvent::TabletPress:
      _giu(e);
      break;
    case QEvent::TabletMove:
      _muovi(e);
      break;
    case QEvent::TabletRelease:
      _su(e);
      break;
    default:
      break;
  }
  event->accept();
}

}  // namespace orv::ui
