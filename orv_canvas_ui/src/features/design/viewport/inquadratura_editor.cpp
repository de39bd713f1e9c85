#include "orv_canvas_ui/src/features/design/viewport/inquadratura_editor.h"

#include <algorithm>

namespace orv::ui {
namespace {

constexpr double kMargineTelefono = 96;
constexpr double kMargineLargo = 128;
// The editor's tool panel and layer panel beside the sheet.
constexpr double kPannelli = 220 + 222;

double senzaAvvicinare(double fit, double zoomAttuale) {
  return std::max(std::min(zoomAttuale, fit), InquadraturaEditor::kZoomMinimo);
}

}  // namespace

double InquadraturaEditor::scalaTelefono(QSizeF foglio, QSizeF vista, double zoomAttuale) {
  const double w = vista.width() - kMargineTelefono;
  const double h = vista.height() - kMargineTelefono;
  if (w <= 0 || h <= 0 || foglio.width() <= 0 || foglio.height() <= 0) return zoomAttuale;
  return senzaAvvicinare(std::min(w / foglio.width(), h / foglio.height()), zoomAttuale);
}

double InquadraturaEditor::scala(QSizeF foglio, QSizeF vista, double zoomAttuale) {
  const double room = vista.width() - kMargineLargo;
  const double width = foglio.width() + kPannelli;
  if (room <= 0 || width <= 0) return zoomAttuale;
  return senzaAvvicinare(room / width, zoomAttuale);
}

}  // namespace orv::ui
