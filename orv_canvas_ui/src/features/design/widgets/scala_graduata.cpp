#include "orv_canvas_ui/src/features/design/widgets/scala_graduata.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {
namespace {

constexpr double kFondo = 6;
constexpr double kMaggiore = 18;
constexpr double kMedia = 12;
constexpr double kMinore = 7;

}  // namespace

QString testoScala(const ValoreScala& v) {
  const QString number = QString::number(v.valore, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
  switch (v.tipo) {
    case TipoScala::giro:
      return number + QStringLiteral("\u00b0");
    case TipoScala::spostaX:
      return QStringLiteral("\u2192 ") + number + QStringLiteral(" mm");
    case TipoScala::spostaY:
      return QStringLiteral("\u2193 ") + number + QStringLiteral(" mm");
  }
  return number;
}

// The tick strip: paints the value at its centre and turns horizontal drags into values.
class ScalaGraduata::Tacche final : public QWidget {
 public:
  Tacche(ScalaGraduata& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("scala_tacche"));
    setFixedSize(kLarghezza, kAltezza);
    setCursor(Qt::SizeHorCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressX_ = event->position().x();
    dragStart_.reset();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressX_) return;
    const double dx = event->position().x() - *pressX_;
    if (!dragStart_) {
      if (dx == 0) return;
      dragStart_ = owner_.valore_.valore;
      if (owner_.params_.onInizio) owner_.params_.onInizio();
    }
    if (owner_.params_.onMuovi) owner_.params_.onMuovi(*dragStart_ - dx / kPixelPerDecimo * 0.1);
  }
  void mouseReleaseEvent(QMouseEvent*) override { end(); }
  void hideEvent(QHideEvent*) override { end(); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h / 2, h / 2);
    p.fillPath(shape, Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.drawPath(shape);
    p.setClipPath(shape);
    const double v = owner_.valore_.valore;
    const double t = std::round(v * 10);
    const double half = w / 2;
    const int n = static_cast<int>(std::ceil(half / kPixelPerDecimo));
    QColor ink = settings_kit::text();
    ink.setAlphaF(0.55);
    QFont label = font();
    label.setPixelSize(11);
    label.setWeight(QFont::DemiBold);
    p.setFont(label);
    for (int i = -(n + 1); i <= n + 1; ++i) {
      const long long c = static_cast<long long>(t) + i;
      const double x = half + kPixelPerDecimo * i - (10 * v - t) * kPixelPerDecimo;
      const long long tenth = ((c % 10) + 10) % 10;
      const bool major = tenth == 0;
      const double length = major ? kMaggiore : tenth == 5 ? kMedia : kMinore;
      p.setPen(QPen(ink, major ? 1.6 : 1.0));
      p.drawLine(QPointF(x, h - kFondo), QPointF(x, h - kFondo - length));
      if (major) {
        p.setPen(settings_kit::text());
        p.drawText(QRectF(x - 30, 4, 60, 14), Qt::AlignHCenter | Qt::AlignTop, QString::number(c / 10));
      }
    }
    p.setPen(QPen(settings_kit::accent(), 2.4));
    p.drawLine(QPointF(half, 0), QPointF(half, h));
  }

 private:
  void end() {
    const bool dragging = dragStart_.has_value();
    pressX_.reset();
    dragStart_.reset();
    if (dragging && owner_.params_.onFine) owner_.params_.onFine();
  }

  ScalaGraduata& owner_;
  std::optional<double> pressX_;
  std::optional<double> dragStart_;
};

ScalaGraduata::ScalaGraduata(ValoreScala valore, ScalaGraduataParams params, QWidget* parent)
    : QWidget(parent), valore_(valore), params_(std::move(params)) {
  setObjectName(QStringLiteral("scala_graduata"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->setSizeConstraint(QLayout::SetFixedSize);
  numero_ = new QToolButton(this);
  numero_->setObjectName(QStringLiteral("scala_numero"));
  numero_->setCursor(Qt::PointingHandCursor);
  numero_->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: #ffffff; font-weight: 700;"
                                        " border: none; border-radius: 12px; padding: 4px 12px; }")
                             .arg(settings_kit::accent().name()));
  connect(numero_, &QToolButton::clicked, this, [this] {
    if (params_.onTocco) params_.onTocco();
  });
  column->addWidget(numero_, 0, Qt::AlignHCenter);
  tacche_ = new Tacche(*this, this);
  column->addWidget(tacche_);
  mostra(valore);
}

void ScalaGraduata::mostra(ValoreScala valore) {
  valore_ = valore;
  numero_->setText(testoScala(valore));
  tacche_->update();
}

}  // namespace orv::ui
