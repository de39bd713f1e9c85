#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/pillola_stencil.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include "orv_canvas_ui/src/widgets/cambio_animato.h"

namespace orv::ui {
namespace {

constexpr QRgb kAccento = 0xFF2563EB;
constexpr QRgb kGrigio = 0xFF5A6678;
constexpr QRgb kScuro = 0xFF0D1117;
constexpr int kIcona = 15;
constexpr int kMargine = 10;

QColor conAlfa(QRgb rgb, double alpha) {
  QColor c = QColor::fromRgba(rgb);
  c.setAlphaF(alpha);
  return c;
}

// The label cut into at most two lines of `width`, the second ending in an ellipsis when
// the text runs on.
QStringList dueRighe(const QString& text, const QFont& font, int width) {
  QStringList lines;
  QTextLayout layout(text, font);
  layout.beginLayout();
  int start = 0;
  for (int i = 0; i < 2; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    start = line.textStart();
    lines << text.mid(start, line.textLength()).trimmed();
  }
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  if (more && !lines.isEmpty())
    lines.back() = QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width);
  return lines;
}

}  // namespace

PillolaStencil::PillolaStencil(bool selected, std::function<void()> onTap, QString label, QString icona,
                               Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      selected_(selected),
      onTap_(std::move(onTap)),
      label_(std::move(label)),
      icona_(std::move(icona)),
      haptics_(haptics),
      cambio_(new CambioAnimato(this, 100, selected)) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(36);
  setAccessibleName(label_);
}

void PillolaStencil::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  cambio_->vai(selected);
  update();
}

void PillolaStencil::setLabel(const QString& label) {
  label_ = label;
  setAccessibleName(label_);
  update();
}

QSize PillolaStencil::sizeHint() const {
  QFont f = font();
  f.setPixelSize(13);
  const int text = QFontMetrics(f).horizontalAdvance(label_);
  return {text + 2 * kMargine + (icona_.isEmpty() ? 0 : kIcona + 8), 36};
}

void PillolaStencil::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double t = cambio_->valore();
  const QColor fill = mescolaColori(conAlfa(kGrigio, 0.10), conAlfa(kAccento, 0.16), t);
  const QColor ink = mescolaColori(conAlfa(kScuro, 0.75), QColor::fromRgba(kAccento), t);
  const QRectF box = QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7);
  painter.setPen(t > 0 ? QPen(conAlfa(kAccento, t), 1.4) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 8, 8);
  QFont f = font();
  f.setPixelSize(13);
  f.setWeight(selected_ ? QFont::DemiBold : QFont::Medium);
  painter.setFont(f);
  painter.setPen(ink);
  int x = kMargine;
  const int room = width() - 2 * kMargine - (icona_.isEmpty() ? 0 : kIcona + 8);
  if (!icona_.isEmpty()) {
    QFont iconFont = f;
    iconFont.setPixelSize(kIcona);
    painter.setFont(iconFont);
    painter.drawText(QRect(x, 0, kIcona, height()), Qt::AlignCenter, icona_);
    painter.setFont(f);
    x += kIcona + 8;
  }
  const QStringList lines = dueRighe(label_, f, std::max(room, 10));
  const int lineHeight = QFontMetrics(f).height();
  const int top = (height() - lineHeight * int(lines.size())) / 2;
  const Qt::Alignment align = (icona_.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(QRect(x, top + i * lineHeight, std::max(room, 10), lineHeight), align, lines[i]);
}

void PillolaStencil::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PillolaStencil::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (!tap) return;
  haptics_.impact(HapticImpact::light);
  if (onTap_) onTap_();
}

PillolaStencil* pillolaStencil(bool selected, std::function<void()> onTap, const QString& label,
                               Haptics& haptics, QWidget* parent, const QString& icona, const QString& key) {
  auto* pill = new PillolaStencil(selected, std::move(onTap), label, icona, haptics, parent);
  if (!key.isEmpty()) pill->setObjectName(key);
  return pill;
}

}  // namespace orv::ui
