#include "zr_design/src/indietro_di_android.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

namespace zr {

IndietroDiAndroid::IndietroDiAndroid(orv::ProviderContainer& container, QWidget* child, QWidget* parent)
    : QWidget(parent), container_(container), child_(child) {
  setObjectName(QStringLiteral("indietro_di_android"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  // The key reaches whichever widget has the focus, popups of the window included.
  qApp->installEventFilter(this);
}

IndietroDiAndroid::~IndietroDiAndroid() {
  qApp->removeEventFilter(this);
}

bool IndietroDiAndroid::indietro() {
  bool handled = false;
  try {
    handled = container_.read(orv::ui::canvasBackControllerProvider)->handleBack();
  } catch (const std::exception&) {
    handled = false;  // no controller: nothing of the canvas is open
  }
  if (!handled) window()->close();
  return handled;
}

bool IndietroDiAndroid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Back)
    return false;
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || !isVisible()) return false;
  // This window, or a dialog opened over it.
  const QWidget* own = target->window();
  while (own && own != window()) own = own->parentWidget() ? own->parentWidget()->window() : nullptr;
  if (!own) return false;
  indietro();
  return true;
}

}  // namespace zr
