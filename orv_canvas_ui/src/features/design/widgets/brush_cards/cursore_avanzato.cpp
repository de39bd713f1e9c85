#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {

CursoreContinuo::CursoreContinuo(double minimo, double massimo, double valore,
                                 std::function<void(double)> onMove, Stile stile, int altezza,
                                 QWidget* parent)
    : QWidget(parent),
      minimo_(minimo),
      massimo_(std::max(minimo, massimo)),
      valore_(std::clamp(valore, minimo, std::max(minimo, massimo))),
      onMove_(std::move(onMove)),
      stile_(stile) {
  setFixedHeight(altezza);
  setMinimumWidth(60);
  setCursor(Qt::PointingHandCursor);
}

void CursoreContinuo::setValore(double valore) {
  const double next = std::isfinite(valore) ? std::clamp(valore, minimo_, massimo_) : minimo_;
  if (next == valore_) return;
  valore_ = next;
  update();
}

double CursoreContinuo::posizione() const {
  return massimo_ > minimo_ ? (valore_ - minimo_) / (massimo_ - minimo_) : 0;
}

double CursoreContinuo::valoreIn(double x) const {
  const double pad = stile_.manopola + 2;
  const double span = std::max(1.0, width() - 2 * pad);
  return minimo_ + std::clamp((x - pad) / span, 0.0, 1.0) * (massimo_ - minimo_);
}

void CursoreContinuo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  trascina_ = true;
  const double v = valoreIn(event->position().x());
  setValore(v);
  if (onMove_) onMove_(v);
}

void CursoreContinuo::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!trascina_) return;
  const double v = valoreIn(event->position().x());
  setValore(v);
  if (onMove_) onMove_(v);
}

void CursoreContinuo::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  trascina_ = false;
}

void CursoreContinuo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double pad = stile_.manopola + 2;
  const double y = height() / 2.0;
  const double x = pad + posizione() * std::max(1.0, width() - 2 * pad);
  QPen track(settings_kit::line(), stile_.traccia, Qt::SolidLine, Qt::RoundCap);
  p.setPen(track);
  p.drawLine(QPointF(pad, y), QPointF(width() - pad, y));
  track.setColor(settings_kit::accent());
  p.setPen(track);
  p.drawLine(QPointF(pad, y), QPointF(x, y));
  p.setPen(Qt::NoPen);
  p.setBrush(settings_kit::accent());
  p.drawEllipse(QPointF(x, y), stile_.manopola, stile_.manopola);
}

CursoreAvanzato::CursoreAvanzato(const QString& etichetta, double valore, double minimo, double massimo,
                                 std::function<void(double)> onMove, Testo testo, const QString& chiave,
                                 QWidget* parent)
    : QWidget(parent), minimo_(minimo), massimo_(std::max(minimo, massimo)), testo_(std::move(testo)) {
  if (!chiave.isEmpty()) setObjectName(chiave);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(settings_kit::makeLabel(etichetta, 12, QFont::Medium, settings_kit::text(0.78), this), 1);
  valore_ = settings_kit::makeLabel(QString(), 11, QFont::Normal, settings_kit::text(0.5), this);
  valore_->setObjectName(QStringLiteral("cursore-valore"));
  row->addWidget(valore_);
  column->addLayout(row);
  cursore_ = new CursoreContinuo(minimo_, massimo_, valore, std::move(onMove), {2, 6}, 28, this);
  column->addWidget(cursore_);
  setValore(valore);
}

void CursoreAvanzato::setValore(double valore) {
  cursore_->setValore(valore);
  valore_->setText(testoValore());
}

QString CursoreAvanzato::testoValore() const {
  const double v = cursore_->valore();
  if (testo_)
    if (const std::optional<QString> text = testo_(v)) return *text;
  return QString::number(std::lround(v * 100)) + QLatin1Char('%');
}

}  // namespace orv::ui
