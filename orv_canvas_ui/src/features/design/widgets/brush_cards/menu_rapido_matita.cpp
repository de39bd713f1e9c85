#include "orv_canvas_ui/src/features/design/widgets/brush_cards/menu_rapido_matita.h"

#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

double keptInside(double value, double side) {
  const double m = MenuRapidoMatita::kMargine;
  if (side <= 2 * m) return side / 2;
  return std::clamp(value, m, side - m);
}

}  // namespace

MenuRapidoMatita::MenuRapidoMatita(const std::vector<VoceMenuMatita>& voci, quint32 penColor,
                                   std::function<void(VoceMenuMatita)> onVoce, const Testi& testi,
                                   QWidget* parent)
    : QWidget(parent), penColor_(penColor) {
  setObjectName(QStringLiteral("menu-rapido-matita"));
  setFixedSize(kLato, kLato);
  setAttribute(Qt::WA_TranslucentBackground);
  const int count = static_cast<int>(voci.size());
  for (int i = 0; i < count; ++i) {
    const VoceMenuMatita voce = voci[static_cast<size_t>(i)];
    const QString name = voceMenuMatitaName(voce);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("menu-matita-") + name);
    button->setFixedSize(kBottone, kBottone);
    if (testi) button->setToolTip(testi(QStringLiteral("design.matita_voce_") + name));
    const QPointF c = centroDelBottone(i, count);
    button->move(static_cast<int>(std::round(c.x() - kBottone / 2.0)),
                 static_cast<int>(std::round(c.y() - kBottone / 2.0)));
    connect(button, &QToolButton::clicked, this, [onVoce, voce] {
      if (onVoce) onVoce(voce);
    });
  }
}

QPointF MenuRapidoMatita::centroDentro(QPointF point, QSizeF size) {
  return {keptInside(point.x(), size.width()), keptInside(point.y(), size.height())};
}

QPointF MenuRapidoMatita::centroDelBottone(int index, int count) {
  const double angle = count > 0 ? 2 * std::numbers::pi * index / count : 0.0;
  return {kLato / 2.0 + kRaggio * std::sin(angle), kLato / 2.0 - kRaggio * std::cos(angle)};
}

void MenuRapidoMatita::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 24, 200));
  p.drawEllipse(rect());
  p.setBrush(QColor::fromRgba(penColor_));
  const double r = kDisco / 2.0;
  p.drawEllipse(QPointF(kLato / 2.0, kLato / 2.0), r, r);
}

}  // namespace orv::ui
