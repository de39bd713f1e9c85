#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace orv::ui {
namespace {

bool isEditableTextField(const QWidget* w) {
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
  return false;
}

}  // namespace

bool tastieraCedutaAllaScrittura() {
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (isEditableTextField(w)) return true;
    // A field drawn over the canvas takes its keys through the view that draws it.
    const auto* view = qobject_cast<const QGraphicsView*>(w);
    const QGraphicsItem* item = view && view->scene() ? view->scene()->focusItem() : nullptr;
    const auto* proxy = item ? dynamic_cast<const QGraphicsProxyWidget*>(item) : nullptr;
    const QWidget* inside = proxy && proxy->widget() ? proxy->widget()->focusWidget() : nullptr;
    if (inside && isEditableTextField(inside)) return true;
  }
  return false;
}

bool puntatoreDentroEditor(const std::optional<ScatolaOrientata>& editorBox, QPointF point) {
  return editorBox && editorBox->contiene(point);
}

}  // namespace orv::ui
