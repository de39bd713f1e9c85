#include "orv_canvas_ui/src/features/design/widgets/colour_cards/barra_sfumature.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr QRgb kPillAccent = 0xFF2563EB;
constexpr QRgb kPillText = 0xFF1F2937;

}  // namespace

PillolaSfumature::PillolaSfumature(const QString& key, const QString& label, bool selected, bool enabled,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), label_(label), selected_(selected), enabled_(enabled), onTap_(std::move(onTap)) {
  setObjectName(key);
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QFont f = font();
  f.setPixelSize(13);
  f.setWeight(QFont::DemiBold);
  setFont(f);
}

QSize PillolaSfumature::sizeHint() const {
  return {fontMetrics().horizontalAdvance(label_) + 28, 34};
}

void PillolaSfumature::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = QColor::fromRgba(kPillAccent);
  p.setPen(selected_ ? QPen(accent, 1.5) : QPen(QColor(0, 0, 0, 30), 1));
  QColor fill = selected_ ? accent : QColor(0, 0, 0, 10);
  if (selected_) fill.setAlphaF(enabled_ ? 1.0 : 0.45);
  p.setBrush(fill);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  QColor text = selected_ ? QColor(Qt::white) : QColor::fromRgba(kPillText);
  if (!enabled_ && !selected_) text.setAlphaF(0.35);
  p.setPen(text);
  p.drawText(rect(), Qt::AlignCenter, label_);
}

void PillolaSfumature::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void PillolaSfumature::mouseReleaseEvent(QMouseEvent* event) {
  if (!enabled_ || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onTap_) onTap_();
}

CartaSfumature::CartaSfumature(const QString& key, QWidget* parent) : QWidget(parent) {
  setObjectName(key);
  setAttribute(Qt::WA_NoSystemBackground);
}

void CartaSfumature::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = 4; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 8));
    p.drawRoundedRect(QRectF(rect()).adjusted(4 - i, 4 - i + 1, i - 4, i - 4 + 1), 16, 16);
  }
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()).adjusted(4, 3, -4, -5), 14, 14);
}

void CartaSfumature::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void CartaSfumature::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}

void CartaSfumature::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

BarraSfumature::BarraSfumature(BarraSfumatureProps props, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("barra_sfumature_box"));
  const std::shared_ptr<const S> t = S::current();
  auto* card = new CartaSfumature(QStringLiteral("barra_sfumature"), this);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 10, 14, 12);
  row->setSpacing(6);
  const auto tap = [pulse = props.onPillola](std::function<void()> action) {
    return [pulse, action = std::move(action)] {
      if (pulse) pulse();
      if (action) action();
    };
  };
  const auto set = [](const std::function<void(bool)>& f, bool v) {
    return [f, v] {
      if (f) f(v);
    };
  };
  row->addWidget(new PillolaSfumature(QStringLiteral("sfumatura_lineare"),
                                      t->t(QStringLiteral("design.sfumatura_lineare")), !props.radiale, true,
                                      tap(set(props.onRadiale, false)), card));
  row->addWidget(new PillolaSfumature(QStringLiteral("sfumatura_tonda"),
                                      t->t(QStringLiteral("design.sfumatura_tonda")), props.radiale, true,
                                      tap(set(props.onRadiale, true)), card));
  row->addWidget(new PillolaSfumature(QStringLiteral("sfumatura_dentro_selezione"),
                                      t->t(QStringLiteral("design.sfumatura_dentro_selezione")),
                                      props.haSelezione && props.dentroSelezione, props.haSelezione,
                                      tap(set(props.onDentroSelezione, !props.dentroSelezione)), card));
  row->addWidget(new PillolaSfumature(QStringLiteral("sfumatura_fatto"),
                                      t->t(QStringLiteral("design.sfumatura_fatto")), true, props.pronta,
                                      tap(props.onFatto), card));
  auto* close = new QToolButton(card);
  close->setObjectName(QStringLiteral("sfumatura_chiudi"));
  close->setText(QStringLiteral("\u2715"));
  close->setToolTip(t->t(QStringLiteral("common.close")));
  close->setAutoRaise(true);
  QObject::connect(close, &QToolButton::clicked, card, [onChiudi = props.onChiudi] {
    if (onChiudi) onChiudi();
  });
  row->addWidget(close);
}

}  // namespace orv::ui
