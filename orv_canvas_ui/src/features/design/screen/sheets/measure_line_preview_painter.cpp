#include "orv_canvas_ui/src/features/design/screen/sheets/measure_line_preview_painter.h"

#include "orv_design_core/src/canvas/geometry/disegna_misura.h"

namespace orv::ui {

void MeasureLinePreviewPainter::paint(Canvas& canvas) const {
  disegnaMisura(canvas, punti, kColore, etichetta, spessore);
}

bool MeasureLinePreviewPainter::shouldRepaint(const MeasureLinePreviewPainter& previous) const {
  return punti != previous.punti || etichetta != previous.etichetta || spessore != previous.spessore;
}

}  // namespace orv::ui
