#include "orv_canvas_ui/src/features/design/screen/overlay_canvas_paint.h"

namespace orv::ui {

void keyAsCanvasOverlay(QWidget& widget, const QString& key) {
  widget.setObjectName(key);
  widget.setAttribute(Qt::WA_TransparentForMouseEvents);
  widget.setAttribute(Qt::WA_NoSystemBackground);
}

}  // namespace orv::ui
