#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"

#include <QVBoxLayout>
#include <algorithm>

namespace orv::ui {
namespace {

// One axis: clamped into [margin, room] when there is room, else left where it was.
double clampAxis(double target, double natural, double offset, double screen, double size, double margin) {
  const double room = screen - size - margin;
  if (room < margin) return natural + offset;
  return std::clamp(target, margin, room);
}

}  // namespace

QHash<QString, QPointF>& SpostaCarta::_spostamenti() {
  static QHash<QString, QPointF> remembered;
  return remembered;
}

SpostaCarta::SpostaCarta(QString name, QWidget* child, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), offset_(_spostamenti().value(name_)) {
  setObjectName(QStringLiteral("sposta_carta"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  place();
}

void SpostaCarta::setNaturalPosition(QPointF position) {
  natural_ = position;
  place();
}

void SpostaCarta::_trascina(QPointF delta) {
  const QWidget* screen = parentWidget();
  if (!screen) return;
  const QPointF target = natural_ + offset_ + delta;
  const double x = clampAxis(target.x(), natural_.x(), offset_.x(), screen->width(), width(), kMargin);
  const double y = clampAxis(target.y(), natural_.y(), offset_.y(), screen->height(), height(), kMargin);
  offset_ = QPointF(x, y) - natural_;
  place();
}

void SpostaCarta::_lascia() {
  _spostamenti().insert(name_, offset_);
}

void SpostaCarta::place() {
  move((natural_ + offset_).toPoint());
}

}  // namespace orv::ui
