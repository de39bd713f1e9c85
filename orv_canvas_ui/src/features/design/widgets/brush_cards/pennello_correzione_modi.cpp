#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_correzione_modi.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString testoModi(const QString& key) {
  return S::current()->t(key);
}

struct ModoDiCorrezione {
  const char* titolo;
  const char* sotto;
  _Disegno disegno;
};
constexpr ModoDiCorrezione kModiDiCorrezione[] = {
    {"design.correzione_morbida", "design.correzione_morbida_sotto", _Disegno::onda},
    {"design.correzione_filo", "design.correzione_filo_sotto", _Disegno::filo},
    {"design.correzione_ferma", "design.correzione_ferma_sotto", _Disegno::dritta}};

}  // namespace

void _DisegnoModo(QPainter& painter, _Disegno kind, QSizeF size) {
  const double w = size.width(), h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(settings_kit::text(0.85), 1.8, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (kind) {
    case _Disegno::onda: {
      QPainterPath path(QPointF(0.12 * w, 0.45 * h));
      path.cubicTo(0.3 * w, 0.95 * h, 0.45 * w, 0.9 * h, 0.55 * w, 0.5 * h);
      path.cubicTo(0.65 * w, 0.1 * h, 0.8 * w, 0.05 * h, 0.88 * w, 0.4 * h);
      painter.drawPath(path);
      break;
    }
    case _Disegno::filo: {
      QPainterPath path(QPointF(0.12 * w, 0.75 * h));
      path.quadTo(0.45 * w, 0, 0.72 * w, 0.45 * h);
      painter.drawPath(path);
      const QPointF from(0.72 * w, 0.45 * h), to(0.86 * w, 0.8 * h);
      painter.setPen(QPen(settings_kit::text(0.45), 1, Qt::SolidLine, Qt::RoundCap));
      for (const double e : {0.0, 0.34, 0.68})
        painter.drawLine(from + (to - from) * e, from + (to - from) * (e + 0.17));
      painter.setPen(Qt::NoPen);
      painter.setBrush(settings_kit::accent());
      painter.drawEllipse(QPointF(0.88 * w, 0.82 * h), 2.4, 2.4);
      break;
    }
    case _Disegno::dritta:
      painter.drawLine(QPointF(0.12 * w, 0.5 * h), QPointF(0.88 * w, 0.5 * h));
      break;
  }
  painter.restore();
}

_SchedaModo::_SchedaModo(const QString& titolo, const QString& sotto, _Disegno disegno,
                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), titolo_(titolo), sotto_(sotto), disegno_(disegno), onTap_(std::move(onTap)) {
  setFixedHeight(84);
  setMinimumWidth(50);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(titolo);
  setAccessibleDescription(sotto);
}

void _SchedaModo::setSelezionata(bool selezionata) {
  if (selezionata == selezionata_) return;
  selezionata_ = selezionata;
  update();
}

void _SchedaModo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(selezionata_ ? QPen(settings_kit::accent(), 1.6) : QPen(settings_kit::line(), 1.0));
  p.setBrush(selezionata_ ? settings_kit::accent(0.08) : QColor(Qt::white));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  p.save();
  p.translate(6, 8);
  _DisegnoModo(p, disegno_, QSizeF(width() - 12, 18));
  p.restore();
  QFont bold = font();
  bold.setPixelSize(12);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(settings_kit::text(0.9));
  const QRect title(4, 30, width() - 8, 16);
  p.drawText(title, Qt::AlignCenter, QFontMetrics(bold).elidedText(titolo_, Qt::ElideRight, title.width()));
  QFont small = font();
  small.setPixelSize(10);
  p.setFont(small);
  p.setPen(settings_kit::text(0.5));
  p.drawText(QRect(4, 47, width() - 8, 30), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, sotto_);
}

void _SchedaModo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onTap_) onTap_();
}

_RigaSiNo::_RigaSiNo(const QString& etichetta, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), etichetta_(etichetta), onTap_(std::move(onTap)) {
  setFixedHeight(32);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(etichetta);
}

void _RigaSiNo::setValore(bool valore) {
  if (valore == valore_) return;
  valore_ = valore;
  update();
}

void _RigaSiNo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(settings_kit::text(0.86));
  const QString answer =
      testoModi(valore_ ? QStringLiteral("design.correzione_si") : QStringLiteral("design.correzione_no"));
  const int answerWidth = QFontMetrics(f).horizontalAdvance(answer);
  const QRect label(0, 0, width() - answerWidth - 28, height());
  p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(f).elidedText(etichetta_, Qt::ElideRight, label.width()));
  const QColor colour = valore_ ? settings_kit::accent() : settings_kit::text(0.45);
  const QPointF dot(width() - answerWidth - 12, height() / 2.0);
  p.setPen(QPen(colour, 1.4));
  p.setBrush(valore_ ? colour : QColor(Qt::transparent));
  p.drawEllipse(dot, 5, 5);
  p.setPen(colour);
  p.drawText(QRect(width() - answerWidth, 0, answerWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
             answer);
}

void _RigaSiNo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onTap_) onTap_();
}

PennelloCorrezioneModi::PennelloCorrezioneModi(const StampBrush& brush,
                                               std::function<void(const StampBrush&)> onChanged,
                                               QWidget* parent)
    : QWidget(parent), brush_(brush), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("pennello-correzione-modi"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(settings_kit::makeLabel(testoModi(QStringLiteral("design.correzione_modo")), 12,
                                            QFont::DemiBold, settings_kit::text(0.86), this));
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  for (int mode = 0; mode < 3; ++mode) {
    modi_[mode] = new _SchedaModo(testoModi(QString::fromLatin1(kModiDiCorrezione[mode].titolo)),
                                  testoModi(QString::fromLatin1(kModiDiCorrezione[mode].sotto)),
                                  kModiDiCorrezione[mode].disegno, [this, mode] {
                                    StampBrush next = brush_;
                                    next.correzioneModo = mode;
                                    if (onChanged_) onChanged_(next);
                                  });
    modi_[mode]->setObjectName(QStringLiteral("correzione-modo-%1").arg(mode));
    row->addWidget(modi_[mode], 1);
  }
  column->addLayout(row);
  quanta_ = new CursoreAvanzato(
      testoModi(QStringLiteral("design.correzione_quanta")), brush_.streamline, 0, 0.95,
      [this](double v) {
        StampBrush next = brush_;
        next.streamline = v;
        if (onChanged_) onChanged_(next);
      },
      {}, QStringLiteral("correzione-quanta"), this);
  column->addWidget(quanta_);
  completa_ = new _RigaSiNo(testoModi(QStringLiteral("design.correzione_completa")), [this] {
    StampBrush next = brush_;
    next.completaLinea = !next.completaLinea;
    if (onChanged_) onChanged_(next);
  });
  completa_->setObjectName(QStringLiteral("correzione-completa"));
  liscia_ = new _RigaSiNo(testoModi(QStringLiteral("design.correzione_liscia_spessore")), [this] {
    StampBrush next = brush_;
    next.lisciaSpessore = !next.lisciaSpessore;
    if (onChanged_) onChanged_(next);
  });
  liscia_->setObjectName(QStringLiteral("correzione-liscia-spessore"));
  column->addWidget(completa_);
  column->addWidget(liscia_);
  _mostra();
}

void PennelloCorrezioneModi::setBrush(const StampBrush& brush) {
  brush_ = brush;
  _mostra();
}

void PennelloCorrezioneModi::_mostra() {
  const int mode = std::clamp(brush_.correzioneModo, 0, 2);
  for (int i = 0; i < 3; ++i) modi_[i]->setSelezionata(i == mode);
  quanta_->setValore(brush_.streamline);
  completa_->setValore(brush_.completaLinea);
  liscia_->setValore(brush_.lisciaSpessore);
}

}  // namespace orv::ui
