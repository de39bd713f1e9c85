#include "orv_canvas_ui/src/features/design/workspace/kit/barra_sezione.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr int kAltoBarra = 44;

// Draws its widget at a fly-in value's opacity and at 0.97 + 0.03 × that scale, about the
// widget's centre.
class _EffettoEntrata : public QGraphicsEffect {
 public:
  explicit _EffettoEntrata(std::function<double()> valore) : valore_(std::move(valore)) {}

 protected:
  void draw(QPainter* painter) override {
    const double v = valore_();
    if (v >= 1) {
      drawSource(painter);
      return;
    }
    QPoint offset;
    const QPixmap immagine = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QPointF centro = sourceBoundingRect(Qt::LogicalCoordinates).center();
    const double scala = 0.97 + 0.03 * v;
    painter->save();
    painter->setOpacity(v);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centro);
    painter->scale(scala, scala);
    painter->translate(-centro);
    painter->drawPixmap(offset, immagine);
    painter->restore();
  }

 private:
  std::function<double()> valore_;
};

}  // namespace

QGraphicsEffect* effettoEntrata(std::function<double()> valore) {
  return new _EffettoEntrata(std::move(valore));
}

double easeOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const auto bezier = [](double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  double basso = 0;
  double alto = 1;
  for (int i = 0; i < 40; ++i) {
    const double s = (basso + alto) / 2;
    if (bezier(s, 0.0, 0.58) < t) {
      basso = s;
    } else {
      alto = s;
    }
  }
  return bezier((basso + alto) / 2, 0.0, 1.0);
}

_TopBar::_TopBar(std::uint32_t colore, std::function<void()> indietro, bool mostraIndietro, int altoSicuro,
                 QWidget* parent, const QString& titolo)
    : QWidget(parent), colore_(colore) {
  setObjectName(QStringLiteral("scuola-top-bar"));
  setFixedHeight(kAltoBarra + altoSicuro);
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(8, altoSicuro, 16, 1);
  fila->setSpacing(8);
  const std::shared_ptr<const S> testi = S::current();
  if (mostraIndietro) {
    auto* torna = new QToolButton(this);
    torna->setObjectName(QStringLiteral("scuola-indietro"));
    torna->setText(QStringLiteral("\u2190"));
    torna->setToolTip(testi->t(QStringLiteral("workspace.unified_back_canvas")));
    torna->setAutoRaise(true);
    torna->setFixedSize(36, 36);
    QFont font = torna->font();
    font.setPixelSize(20);
    torna->setFont(font);
    connect(torna, &QToolButton::clicked, this, [indietro = std::move(indietro)] {
      if (indietro) indietro();
    });
    fila->addWidget(torna);
  }
  auto* punto = new QWidget(this);
  punto->setFixedSize(8, 8);
  punto->setStyleSheet(
      QStringLiteral("background: %1; border-radius: 4px;").arg(QColor::fromRgba(colore).name()));
  auto* etichetta = new QLabel(testi->t(titolo), this);
  etichetta->setObjectName(QStringLiteral("scuola-titolo"));
  QFont grassetto = etichetta->font();
  grassetto.setBold(true);
  grassetto.setPixelSize(16);
  etichetta->setFont(grassetto);
  fila->addWidget(punto);
  fila->addWidget(etichetta);
  fila->addStretch(1);
}

void _TopBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE5, 0xE9, 0xEF));
}

}  // namespace orv::ui
