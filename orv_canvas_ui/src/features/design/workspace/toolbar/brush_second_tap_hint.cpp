#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint.h"

#include <QCursor>

#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint_bubble.h"

namespace orv::ui {

QPoint brushHintPosition(const QPoint& anchorTopLeft, int anchorWidth) {
  return anchorTopLeft + QPoint(anchorWidth + 8, 0);
}

void BrushSecondTapHint::maybeShow(QWidget* context, const WidgetKey* anchor) {
  if (_entry || _busy || !anchor || !context) return;
  QWidget* overlay = context->window();
  if (!overlay) return;
  _busy = true;
  struct Clear {
    bool& busy;
    ~Clear() { busy = false; }
  } const clear{_busy};
  const QString prefKey = QString::fromLatin1(keys_.prefKey);
  if (prefs_.getBool(prefKey).value_or(false)) return;
  QWidget* button = anchor->widget();
  if (!button || !button->isVisible() || button->width() <= 0 || button->window() != overlay) return;
  const QPoint at = brushHintPosition(button->mapTo(overlay, QPoint(0, 0)), button->width());
  // Counted as shown before it appears; a store that cannot keep the flag shows nothing,
  // or the bubble would come back at every start.
  if (!prefs_.setBool(prefKey, true).ok()) return;
  auto* bubble = new BrushSecondTapHintBubble(
      QString::fromLatin1(keys_.titleKey), QString::fromLatin1(keys_.bodyKey), [this] { hide(); }, overlay);
  bubble->move(at);
  bubble->show();
  bubble->raise();
  _entry = bubble;
  _timer = timers_.oneShot(kBrushSecondTapHintMicros, [this] { expire(); });
}

void BrushSecondTapHint::expire() {
  // The pointer resting on the bubble is on its way to "got it": taken away under it, the
  // tap meant for the bubble would land on the canvas below.
  if (_entry && _entry->isVisible() && _entry->rect().contains(_entry->mapFromGlobal(QCursor::pos()))) {
    _timer = timers_.oneShot(kBrushSecondTapHintRecheckMicros, [this] { expire(); });
    return;
  }
  hide();
}

void BrushSecondTapHint::hide() {
  _timer.cancel();
  if (_entry) {
    // Hidden at once, so nothing reaches it before it is deleted.
    _entry->hide();
    _entry->deleteLater();
  }
  _entry.clear();
}

}  // namespace orv::ui
