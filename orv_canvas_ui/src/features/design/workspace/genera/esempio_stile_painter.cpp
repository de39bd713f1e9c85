#include "orv_canvas_ui/src/features/design/workspace/genera/esempio_stile_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QColor kDark = QColor::fromRgba(0xFF15171C);
const QColor kLight = QColor::fromRgba(0xFFF7F7F5);
const QColor kRed = QColor::fromRgba(0xFFC8372D);
const QColor kGreen = QColor::fromRgba(0xFF2F7D4F);
const QColor kYellow = QColor::fromRgba(0xFFE9C46A);

constexpr std::array<const char*, 8> kKnownStyles{"oldschool", "fineline",   "microrealism", "blackwork",
                                                  "geometric", "ornamental", "abstract",     "lettering"};

QPainterPath petal(QPointF c, double r, int i) {
  const double t = i * M_PI / 3;
  const QPointF d(std::cos(t), std::sin(t));
  const QPointF n(-std::sin(t), std::cos(t));
  const QPointF mid = c + 0.6 * r * d;
  QPainterPath path(c + 0.16 * r * d);
  path.quadTo(mid + 0.32 * r * n, c + r * d);
  path.quadTo(mid - 0.32 * r * n, c + 0.16 * r * d);
  path.closeSubpath();
  return path;
}

QPen outline(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

QString nomeStileGenera(const QString& styleId) {
  for (const char* known : kKnownStyles) {
    if (styleId != QLatin1String(known)) continue;
    const QString key = QStringLiteral("genera_pannello.stile_") + styleId;
    return S::current()->t(key);
  }
  return styleId;
}

void EsempioStilePainter::paint(QPainter& painter, const QRectF& rect) const {
  const QPointF c = rect.center();
  const double r = 0.36 * std::min(rect.width(), rect.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (styleId_ == QStringLiteral("oldschool")) {
    for (int i = 0; i < 6; ++i) {
      painter.setPen(outline(kDark, 0.09 * r));
      painter.setBrush(i % 2 == 0 ? kRed : kGreen);
      painter.drawPath(petal(c, r, i));
    }
    painter.setBrush(kYellow);
    painter.drawEllipse(c, 0.17 * r, 0.17 * r);
  } else if (styleId_ == QStringLiteral("fineline")) {
    painter.setPen(outline(kDark, std::max(0.025 * r, 0.8)));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) painter.drawPath(petal(c, r, i));
    painter.drawEllipse(c, 0.12 * r, 0.12 * r);
  } else if (styleId_ == QStringLiteral("microrealism")) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
      const double t = i * M_PI / 3;
      const QRectF span = QRectF(c, c + r * QPointF(std::cos(t), std::sin(t))).normalized();
      QLinearGradient shade(span.left(), 0, span.right(), 0);
      QColor dark = kDark, light = kLight;
      dark.setAlphaF(0.85);
      light.setAlphaF(0.9);
      shade.setColorAt(0, dark);
      shade.setColorAt(1, light);
      painter.setBrush(shade);
      painter.drawPath(petal(c, r, i));
    }
    QRadialGradient middle(c, 0.16 * r);
    middle.setColorAt(0, kLight);
    middle.setColorAt(1, kDark);
    painter.setBrush(middle);
    painter.drawEllipse(c, 0.16 * r, 0.16 * r);
  } else if (styleId_ == QStringLiteral("blackwork")) {
    painter.setPen(outline(kLight, 0.06 * r));
    painter.setBrush(kDark);
    for (int i = 0; i < 6; ++i) painter.drawPath(petal(c, r, i));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLight);
    painter.drawEllipse(c, 0.16 * r, 0.16 * r);
  } else {
    painter.setPen(outline(kDark, 1.2));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) painter.drawPath(petal(c, r, i));
  }
  painter.restore();
}

}  // namespace orv::ui
