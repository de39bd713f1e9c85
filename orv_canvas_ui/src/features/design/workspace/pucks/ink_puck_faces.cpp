#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_faces.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

double luminanceOf(const QColor& c) {
  const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

QColor withClampedAlpha(QColor c, double alpha) {
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

QColor lerp(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                          float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF())));
}

// A soft halo: rings of fading colour outside the circle.
void glow(QPainter& painter, QPointF centre, double radius, const QColor& colour, double spread,
          double blur) {
  const int rings = 6;
  for (int i = rings; i >= 1; --i) {
    const double r = radius + spread + blur * i / rings;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withClampedAlpha(colour, colour.alphaF() / rings));
    painter.drawEllipse(centre, r, r);
  }
}

QRectF faceRect(const QRectF& box, double diameter) {
  return QRectF(box.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
}

}  // namespace

double brushPuckDiameter(double zoom) {
  return std::clamp(zoom * 44, 18.0, 220.0);
}

double colorPuckDiameter(double zoom) {
  return std::clamp(zoom * 40, 16.0, 220.0);
}

QColor brushPuckContentColor(const QColor& colour) {
  return luminanceOf(colour) > 0.55 ? withClampedAlpha(Qt::black, 0.82) : QColor(Qt::white);
}

void paintBrushPuckFace(QPainter& painter, const QRectF& box, double d, const QColor& colour,
                        const QString& label) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = faceRect(box, d);
  glow(painter, face.center() + QPointF(0, 2), d / 2, withClampedAlpha(Qt::black, 0.28), 0, 10);
  glow(painter, face.center(), d / 2, withClampedAlpha(colour, 0.35), -2, 14);
  painter.setBrush(colour);
  painter.setPen(QPen(withClampedAlpha(Qt::black, 0.75), 2.4));
  painter.drawEllipse(face.adjusted(1.2, 1.2, -1.2, -1.2));
  painter.setPen(brushPuckContentColor(colour));
  QFont font = painter.font();
  if (!label.isEmpty() && d >= 30) {
    font.setPixelSize(std::max(1, int(std::lround(0.34 * d))));
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    painter.setFont(font);
    const QRectF text = face.adjusted(4, 0, -4, 0);
    painter.drawText(text, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(label, Qt::ElideRight, int(text.width())));
  } else {
    font.setPixelSize(std::max(1, int(std::lround(0.5 * d))));
    painter.setFont(font);
    painter.drawText(face, Qt::AlignCenter, QStringLiteral("\U0001F58C"));
  }
  painter.restore();
}

void paintColorPuckFace(QPainter& painter, const QRectF& box, double d, const QColor& colour, bool selected,
                        double flash) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double s = flash > 0 ? std::sin(flash * std::numbers::pi) : 0;
  const QRectF face = faceRect(box, d);
  glow(painter, face.center() + QPointF(0, 2), d / 2, withClampedAlpha(Qt::black, selected ? 0.28 : 0.18), 0,
       selected ? 10 : 6);
  if (selected) glow(painter, face.center(), d / 2, withClampedAlpha(colour, 0.35), -2, 14);
  if (s > 0.01)
    glow(painter, face.center(), d / 2, withClampedAlpha(Qt::white, 0.55 * s), 3 * s + 1, 12 * s + 10);
  const QColor ring = lerp(withClampedAlpha(Qt::black, 0.72), QColor(Qt::white), 0.9 * s);
  const double width = (selected ? 2.4 : 2.0) + 1.6 * s;
  painter.setBrush(colour);
  painter.setPen(QPen(ring, width));
  painter.drawEllipse(face.adjusted(width / 2, width / 2, -width / 2, -width / 2));
  painter.restore();
}

InkColorPuckFace::InkColorPuckFace(QColor colour, double size, bool selected, QWidget* parent)
    : QWidget(parent), colour_(colour), size_(size), selected_(selected) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
  flash_.setDuration(260);
  flash_.setStartValue(0.0);
  flash_.setEndValue(1.0);
  connect(&flash_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void InkColorPuckFace::present(QColor colour, double size, bool selected) {
  const bool changed = colour != colour_;
  colour_ = colour;
  size_ = size;
  selected_ = selected;
  setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
  if (changed) {
    flash_.stop();
    flash_.start();
  }
  update();
}

void InkColorPuckFace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double t = flashing() ? flash_.currentValue().toDouble() : 0;
  paintColorPuckFace(painter, QRectF(rect()), size_, colour_, selected_, t);
}

}  // namespace orv::ui
