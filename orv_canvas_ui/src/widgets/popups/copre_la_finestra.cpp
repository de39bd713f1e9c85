#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"

namespace orv::ui {
namespace {

constexpr char kCopreLaFinestra[] = "orv_copre_la_finestra";

}  // namespace

void segnaCheCopreLaFinestra(QWidget& widget) {
  widget.setProperty(kCopreLaFinestra, true);
}

bool finestraCoperta(const QWidget& window) {
  const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* child : children) {
    if (child->isVisible() && child->property(kCopreLaFinestra).toBool()) return true;
  }
  return false;
}

}  // namespace orv::ui
