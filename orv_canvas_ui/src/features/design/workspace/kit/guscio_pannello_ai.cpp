#include "orv_canvas_ui/src/features/design/workspace/kit/guscio_pannello_ai.h"

#include <QPainter>
#include <QWidget>

namespace orv::ui {

void disegnaGuscioPannelloAi(QWidget& panel, QColor accent) {
  QPainter painter(&panel);
  painter.setRenderHint(QPainter::Antialiasing);
  accent.setAlpha(60);
  painter.setPen(accent);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(panel.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace orv::ui
