#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_translator.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

std::int64_t microsOf(quint64 millis) {
  return static_cast<std::int64_t>(millis) * 1000;
}

double finiteOr(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

double penTiltFromAxes(double xTiltDegrees, double yTiltDegrees) {
  const double tx = std::tan(finiteOr(xTiltDegrees, 0) * kDegrees);
  const double ty = std::tan(finiteOr(yTiltDegrees, 0) * kDegrees);
  return std::atan(std::hypot(tx, ty));
}

double penAzimuthFromAxes(double xTiltDegrees, double yTiltDegrees) {
  const double tx = std::tan(finiteOr(xTiltDegrees, 0) * kDegrees);
  const double ty = std::tan(finiteOr(yTiltDegrees, 0) * kDegrees);
  if (tx == 0 && ty == 0) return 0;
  // The pen's top leaning towards the user (positive y) points it down the sheet.
  return std::atan2(tx, -ty);
}

void CanvasPointerTranslator::keepEveryMove() {
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

std::optional<CanvasPointerReport> CanvasPointerTranslator::fromMouse(const QMouseEvent& event) {
  const QPointingDevice* device = event.pointingDevice();
  if (device != nullptr && device->type() != QInputDevice::DeviceType::Mouse &&
      device->type() != QInputDevice::DeviceType::TouchPad) {
    return std::nullopt;
  }
  CanvasPointerReport report;
  PointerEvent& e = report.event;
  e.kind = device != nullptr && device->type() == QInputDevice::DeviceType::TouchPad
               ? PointerDeviceKind::trackpad
               : PointerDeviceKind::mouse;
  e.position = event.position();
  e.timeStampUs = microsOf(event.timestamp());
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a fast double click as this, in place of a press.
    case QEvent::MouseButtonDblClick:
      if (mousePointer_) return std::nullopt;  // a second button of the same press
      // Only the primary button inks; the others have their own uses or none.
      if (event.button() != Qt::LeftButton) return std::nullopt;
      mousePointer_ = ids_.down(event, event.points().front());
      report.phase = CanvasPointerPhase::down;
      break;
    case QEvent::MouseMove:
      report.phase = mousePointer_ ? CanvasPointerPhase::move : CanvasPointerPhase::hover;
      break;
    case QEvent::MouseButtonRelease:
      if (!mousePointer_ || event.buttons() != Qt::NoButton) return std::nullopt;
      report.phase = CanvasPointerPhase::up;
      break;
    default:
      return std::nullopt;
  }
  e.pointer = mousePointer_.value_or(hoverPointer_);
  e.pressure = mousePointer_ ? 1.0 : 0.0;
  if (report.phase == CanvasPointerPhase::up) {
    ids_.up(event, event.points().front());
    mousePointer_.reset();
  }
  return report;
}

std::optional<CanvasPointerReport> CanvasPointerTranslator::fromTablet(const QTabletEvent& event) {
  CanvasPointerReport report;
  PointerEvent& e = report.event;
  const bool eraserEnd = event.pointerType() == QPointingDevice::PointerType::Eraser;
  e.kind = eraserEnd ? PointerDeviceKind::invertedStylus : PointerDeviceKind::stylus;
  e.position = event.position();
  e.timeStampUs = microsOf(event.timestamp());
  e.pressure = std::clamp(finiteOr(event.pressure(), 0), 0.0, 1.0);
  e.pressureMax = 1.0;
  e.tilt = penTiltFromAxes(event.xTilt(), event.yTilt());
  e.orientation = penAzimuthFromAxes(event.xTilt(), event.yTilt());
  switch (event.type()) {
    case QEvent::TabletPress:
      if (penPointer_) return std::nullopt;
      penPointer_ = ids_.down(event, event.points().front());
      report.phase = CanvasPointerPhase::down;
      break;
    case QEvent::TabletMove:
      report.phase = penPointer_ ? CanvasPointerPhase::move : CanvasPointerPhase::hover;
      break;
    case QEvent::TabletRelease:
      if (!penPointer_) return std::nullopt;
      report.phase = CanvasPointerPhase::up;
      break;
    default:
      return std::nullopt;
  }
  e.pointer = penPointer_.value_or(hoverPointer_);
  if (report.phase == CanvasPointerPhase::up) {
    ids_.up(event, event.points().front());
    penPointer_.reset();
  }
  return report;
}

std::vector<CanvasPointerReport> CanvasPointerTranslator::fromTouch(const QTouchEvent& event) {
  std::vector<CanvasPointerReport> reports;
  const bool cancelled = event.type() == QEvent::TouchCancel;
  for (const QEventPoint& point : event.points()) {
    CanvasPointerReport report;
    PointerEvent& e = report.event;
    e.kind = PointerDeviceKind::touch;
    e.position = point.position();
    e.timeStampUs = microsOf(point.timestamp() != 0 ? point.timestamp() : event.timestamp());
    e.pressure = std::clamp(finiteOr(point.pressure(), 1), 0.0, 1.0);
    const QSizeF diameters = point.ellipseDiameters();
    e.radiusMajor = std::max(finiteOr(diameters.width(), 0), finiteOr(diameters.height(), 0)) / 2;
    const auto known = touchPointers_.constFind(point.id());
    if (cancelled) {
      if (known == touchPointers_.cend()) continue;
      report.phase = CanvasPointerPhase::cancel;
    } else if (point.state() == QEventPoint::Pressed) {
      if (known != touchPointers_.cend()) continue;
      touchPointers_.insert(point.id(), ids_.down(event, point));
      report.phase = CanvasPointerPhase::down;
    } else if (known == touchPointers_.cend() || point.state() == QEventPoint::Stationary) {
      continue;
    } else {
      report.phase =
          point.state() == QEventPoint::Released ? CanvasPointerPhase::up : CanvasPointerPhase::move;
    }
    e.pointer = touchPointers_.value(point.id());
    if (report.phase == CanvasPointerPhase::up || report.phase == CanvasPointerPhase::cancel) {
      ids_.up(event, point);
      touchPointers_.remove(point.id());
    }
    reports.push_back(report);
  }
  if (cancelled) touchPointers_.clear();
  return reports;
}

}  // namespace orv::ui
