#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

#include "orv_canvas_ui/src/widgets/entrata_crescente.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"

namespace orv::ui {
std::pair<double, double> SettingsPopupShell::_centeredPadding(double screenWidth, double maxWidth,
                                                               double rightInset) {
  const double allowance = std::min(maxWidth, 280.0) + 24;
  if (rightInset > 0 && screenWidth - rightInset >= allowance) return {0.0, rightInset};
  return {12.0, 12.0};
}

SettingsPopupShell::SettingsPopupShell(QWidget* screen, QWidget* child, SettingsPopupShellOptions options)
    : QWidget(screen), options_(std::move(options)) {
  setObjectName(QStringLiteral("SettingsPopupShell"));
  setGeometry(screen->rect());
  CartaPopupOptions cardOptions;
  cardOptions.title = options_.title;
  cardOptions.icon = options_.icon;
  cardOptions.onClose = options_.onClose;
  card_ = new CartaPopup(child, std::move(cardOptions));
  mover_ = new SpostaCarta(QStringLiteral("popup:") + options_.title, card_, this);
  screen->installEventFilter(this);
  mover_->installEventFilter(this);
  qApp->installEventFilter(this);
  layoutCard();
  if (options_.anchor) {
    // Grown from its top-right corner, the corner nearest the button that opened it.
    avviaEntrataCrescente(mover_, PernoEntrata::altoDestra);
  }
}

SettingsPopupShell::~SettingsPopupShell() {
  qApp->removeEventFilter(this);
}

void SettingsPopupShell::layoutCard() {
  const QSizeF screen = size();
  double width = 0, maxHeight = 0;
  QPointF natural;
  if (options_.anchor && options_.anchor->isVisible()) {
    const QRectF anchor(mapFromGlobal(options_.anchor->mapToGlobal(QPoint(0, 0))), options_.anchor->size());
    const DesignFloatingPopupGeometry box = DesignFloatingPopupGeometry::compute(
        screen, QMarginsF(), anchor, screen.height() * options_.heightFraction, options_.maxWidth,
        DesignFloatingPopupOptions{true, false, 58});
    width = box.width;
    maxHeight = box.height;
    natural = QPointF(box.left, box.top);
  } else {
    const auto [left, right] = _centeredPadding(screen.width(), options_.maxWidth, options_.rightInset);
    const double area = std::max(0.0, screen.width() - left - right);
    width = std::min(options_.maxWidth, area);
    maxHeight = screen.height() * options_.heightFraction;
    const double height = std::min(maxHeight, double(card_->sizeHint().height()));
    natural = QPointF(left + (area - width) / 2, (screen.height() - height) / 2);
  }
  card_->setFixedWidth(int(width));
  card_->setMaximumHeight(int(maxHeight));
  mover_->adjustSize();
  mover_->setNaturalPosition(natural);
  followMover();
}

// Only the card belongs to the shell, so taps beside it reach the widgets underneath.
void SettingsPopupShell::followMover() {
  setMask(QRegion(mover_->geometry()));
}

bool SettingsPopupShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    layoutCard();
  } else if (watched == mover_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    followMover();
  } else if (event->type() == QEvent::MouseButtonPress && options_.closeOnOutsideTap && options_.onClose &&
             isVisible()) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
    auto* target = qobject_cast<QWidget*>(watched);
    const bool onCard = mover_->geometry().contains(at);
    // A press in a panel opened over this one is not a press outside.
    for (QWidget* over = target; over; over = over->parentWidget()) {
      if (over != this && dynamic_cast<SettingsPopupShell*>(over)) return false;
    }
    if (target && target->window() == window() && !onCard && !isAncestorOf(target) && !closed_) {
      closed_ = true;  // a press passes the filter once per widget it travels through
      options_.onClose();
    }
  }
  return false;
}

}  // namespace orv::ui
