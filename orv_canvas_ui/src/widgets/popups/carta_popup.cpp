#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::ui {
namespace {

const QColor kDarkText = QColor::fromRgb(0x0D1117);
const QColor kDivider = QColor::fromRgb(0xE5E7EB);

QColor faded(QColor color, double opacity) {
  color.setAlphaF(opacity);
  return color;
}

QLabel* iconLabel(const QIcon& icon, const std::optional<QColor>& accent, QWidget* parent) {
  auto* label = new QLabel(parent);
  QPixmap pixmap = icon.pixmap(17, 17);
  QPainter tint(&pixmap);
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(pixmap.rect(), accent.value_or(faded(kDarkText, 0.72)));
  tint.end();
  label->setPixmap(pixmap);
  return label;
}

}  // namespace

CartaDragScope* CartaDragScope::nearest(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* scope = dynamic_cast<CartaDragScope*>(w)) return scope;
  }
  return nullptr;
}

TestataPopup::TestataPopup(const QString& title, const QIcon& icon, std::optional<QColor> accent,
                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("popup_spostabile_testata"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 6, 6, 4);
  column->setSpacing(4);
  column->addSpacing(3);  // the grip bar is painted in this band
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  if (!icon.isNull()) row->addWidget(iconLabel(icon, accent, this));
  auto* titleLabel = new QLabel(title, this);
  QFont font = titleLabel->font();
  font.setPixelSize(13);
  font.setBold(true);
  titleLabel->setFont(font);
  titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
  titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(titleLabel, 1);
  if (onClose) {
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("popup_spostabile_chiudi"));
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setFixedSize(32, 32);
    QObject::connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
    row->addWidget(close);
  } else {
    row->addSpacing(32);
    row->addStrut(32);
  }
  column->addLayout(row);
}

void TestataPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(faded(kDarkText, 0.18));
  painter.drawRoundedRect(QRectF((width() - 28) / 2.0, 6, 28, 3), 1.5, 1.5);
}

void TestataPopup::mousePressEvent(QMouseEvent* event) {
  lastPan_ = event->globalPosition();
  event->accept();
}

void TestataPopup::mouseMoveEvent(QMouseEvent* event) {
  if (!lastPan_) return;
  const QPointF delta = event->globalPosition() - *lastPan_;
  lastPan_ = event->globalPosition();
  if (CartaDragScope* scope = CartaDragScope::nearest(this)) scope->_trascina(delta);
}

void TestataPopup::mouseReleaseEvent(QMouseEvent*) {
  if (!lastPan_) return;
  lastPan_.reset();
  if (CartaDragScope* scope = CartaDragScope::nearest(this)) scope->_lascia();
}

_Trascinamento::_Trascinamento(std::function<void(QPointF)> onUpdate, std::function<void()> onEnd,
                               QWidget* parent)
    : QWidget(parent), onUpdate_(std::move(onUpdate)), onEnd_(std::move(onEnd)) {
  setObjectName(QStringLiteral("carta_popup_trascinamento"));
}

void _Trascinamento::_trascina(QPointF delta) {
  if (onUpdate_) onUpdate_(delta);
}

void _Trascinamento::_lascia() {
  if (onEnd_) onEnd_();
}

CartaPopup::CartaPopup(QWidget* body, CartaPopupOptions options, QWidget* parent)
    : QWidget(parent), body_(body) {
  setObjectName(QStringLiteral("carta_popup"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget* holder = this;
  if (options.onDragUpdate) {
    holder = new _Trascinamento(std::move(options.onDragUpdate), std::move(options.onDragEnd), this);
    outer->addWidget(holder, 1);
  }
  auto* column = holder == this ? outer : new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options.title) {
    column->addWidget(
        new TestataPopup(*options.title, options.icon, options.accent, std::move(options.onClose), holder));
    auto* divider = new QWidget(holder);
    divider->setObjectName(QStringLiteral("carta_popup_divisore"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, kDivider);
    divider->setPalette(palette);
    column->addWidget(divider);
  }
  body_->setParent(holder);
  column->addWidget(body_, options.fill ? 1 : 0);
  if (!options.fill) column->addStretch(0);
  if (options.width) setFixedWidth(*options.width);
  if (options.maxHeight) setMaximumHeight(*options.maxHeight);
  setSizePolicy(QSizePolicy::Preferred, options.fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
  if (!options.shadow) return;
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 6);
  shadow->setColor(QColor(0, 0, 0, 40));
  setGraphicsEffect(shadow);
}

CartaPopupOptions CartaPopup::filled(const QString& title, const QIcon& icon, std::optional<QColor> accent,
                                     std::function<void()> onClose) {
  CartaPopupOptions options;
  options.title = title;
  options.icon = icon;
  options.accent = accent;
  options.onClose = std::move(onClose);
  options.fill = true;
  return options;
}

void CartaPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(0xE5E7EB), 1));  // the light border
  painter.setBrush(QColor::fromRgb(0xF8FAFC));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

void CartaPopup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  body_->setMask(QRegion(outline.toFillPolygon().toPolygon()).translated(-body_->mapTo(this, QPoint(0, 0))));
}

}  // namespace orv::ui
