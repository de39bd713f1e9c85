#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_tavoletta.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabletEvent>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString testoTavoletta(const QString& key) {
  return S::current()->t(key);
}

QPainterPath lineaPer(const std::vector<QPointF>& points) {
  QPainterPath path(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  return path;
}

}  // namespace

double _Scarabocchi::larghezza(double penWidth) {
  return std::clamp(std::isfinite(penWidth) ? penWidth : 0.6, 0.6, 40.0);
}

void _Scarabocchi::paint(QPainter& painter, const std::vector<_Tratto>& tratti, QColor ink, double penWidth) {
  const double width = larghezza(penWidth);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  for (const _Tratto& t : tratti) {
    if (t.grezzi.size() >= 2) {
      painter.setPen(QPen(settings_kit::text(0.28), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawPath(lineaPer(t.grezzi));
    }
    if (t.corretti.size() == 1) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(ink);
      painter.drawEllipse(t.corretti.front(), width / 2, width / 2);
      painter.setBrush(Qt::NoBrush);
    } else if (t.corretti.size() > 1) {
      painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawPath(lineaPer(t.corretti));
    }
  }
  painter.restore();
}

PennelloTavoletta::PennelloTavoletta(Input input, int altezza, QWidget* parent)
    : QWidget(parent), input_(std::move(input)) {
  setObjectName(QStringLiteral("pennello-tavoletta"));
  setFixedHeight(altezza);
  setMinimumWidth(100);
  setAttribute(Qt::WA_TabletTracking, false);
  setCursor(Qt::CrossCursor);
  anteprima_ = new DesignBrushStrokePreview(input_.brush, inchiostro(), 70, this);
  suggerimento_ = settings_kit::makeLabel(QString(), 10, QFont::Normal, settings_kit::text(0.5), this);
  suggerimento_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pulisci_ = new QPushButton(testoTavoletta(QStringLiteral("design.pennello_pulisci")), this);
  pulisci_->setObjectName(QStringLiteral("pennello-pulisci"));
  pulisci_->setFlat(true);
  pulisci_->setCursor(Qt::PointingHandCursor);
  pulisci_->setStyleSheet(
      QStringLiteral(
          "QPushButton { color: %1; font-size: 11px; font-weight: 600; border: none; padding: 2px 6px; }")
          .arg(settings_kit::accent().name()));
  connect(pulisci_, &QPushButton::clicked, this, [this] { _pulisci(); });
  _pubblica({});
}

void PennelloTavoletta::aggiorna(Input input) {
  input_ = std::move(input);
  anteprima_->setBrush(input_.brush, inchiostro());
  update();
}

QColor PennelloTavoletta::inchiostro() const {
  QColor ink = input_.penColor;
  const double opacity = std::clamp(std::isfinite(input_.penOpacity) ? input_.penOpacity : 1.0, 0.05, 1.0);
  ink.setAlphaF(static_cast<float>(ink.alphaF() * opacity));
  return ink;
}

int PennelloTavoletta::_modo() const {
  return input_.brush ? input_.brush->correzioneModo : 0;
}

void PennelloTavoletta::_pubblica(std::vector<_Tratto> tratti) {
  tratti_ = std::move(tratti);
  const bool some = !tratti_.empty();
  anteprima_->setVisible(!some);
  pulisci_->setVisible(some);
  suggerimento_->setText(testoTavoletta(some ? QStringLiteral("design.pennello_tavoletta_mano")
                                             : QStringLiteral("design.pennello_tavoletta")));
  update();
}

void PennelloTavoletta::_giu(QPointF p, std::optional<qint64> t) {
  correzione_.parti(p);
  ultimo_ = t;
  std::vector<_Tratto> next = tratti_;
  next.push_back({{p}, {p}});
  _pubblica(std::move(next));
}

void PennelloTavoletta::_muovi(QPointF p, std::optional<qint64> t) {
  if (tratti_.empty()) return;
  const std::optional<double> interval =
      t && ultimo_ ? std::optional<double>(static_cast<double>(*t - *ultimo_)) : std::nullopt;
  ultimo_ = t;
  const QPointF q = correzione_.avanza(p, interval, _modo(), input_.correzione);
  std::vector<_Tratto> next = tratti_;
  next.back().grezzi.push_back(p);
  next.back().corretti.push_back(q);
  _pubblica(std::move(next));
}

void PennelloTavoletta::_su() {
  if (tratti_.empty()) return;
  const bool complete = input_.brush ? input_.brush->completaLinea : true;
  const std::vector<QPointF> points =
      correzione_.arriva(correzione_.penna, complete, _modo(), input_.correzione);
  if (points.empty()) return;
  std::vector<_Tratto> next = tratti_;
  next.back().corretti.insert(next.back().corretti.end(), points.begin(), points.end());
  _pubblica(std::move(next));
}

void PennelloTavoletta::_pulisci() {
  _pubblica({});
}

void PennelloTavoletta::resizeEvent(QResizeEvent*) {
  anteprima_->setGeometry(0, 18, width(), height() - 18);
  suggerimento_->setGeometry(10, 6, std::max(0, width() - 74), 14);
  const QSize button = pulisci_->sizeHint();
  pulisci_->setGeometry(width() - 4 - button.width(), 2, button.width(), button.height());
}

void PennelloTavoletta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  p.fillPath(box, QColor(0xF6, 0xF7, 0xF9));
  p.setPen(QPen(settings_kit::line(), 1));
  p.drawPath(box);
  p.setClipPath(box);
  _Scarabocchi::paint(p, tratti_, inchiostro(), input_.penWidth);
}

void PennelloTavoletta::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  giu_ = true;
  _giu(event->position(), static_cast<qint64>(event->timestamp()));
}

void PennelloTavoletta::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (giu_) _muovi(event->position(), static_cast<qint64>(event->timestamp()));
}

void PennelloTavoletta::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !giu_) return;
  event->accept();
  giu_ = false;
  _su();
}

void PennelloTavoletta::tabletEvent(QTabletEvent* event) {
  event->accept();
  const auto stamp = static_cast<qint64>(event->timestamp());
  switch (event->type()) {
    case QEvent::TabletPress:
      giu_ = true;
      _giu(event->position(), stamp);
      break;
    case QEvent::TabletMove:
      if (giu_) _muovi(event->position(), stamp);
      break;
    case QEvent::TabletRelease:
      if (giu_) {
        giu_ = false;
        _su();
      }
      break;
    default:
      event->ignore();
  }
}

}  // namespace orv::ui
