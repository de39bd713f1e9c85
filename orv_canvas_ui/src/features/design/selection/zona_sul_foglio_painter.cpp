#include "orv_canvas_ui/src/features/design/selection/zona_sul_foglio_painter.h"

#include <QLineF>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kBiancoVelato = 0xB3FFFFFF;  // white at 70 %

// The pale line, then the dashes over it.
void tratteggio(Canvas& canvas, const QPainterPath& path, double unita) {
  canvas.drawPath(path, CanvasPaint::stroke(kBiancoVelato, 2 * unita, Qt::FlatCap));
  canvas.drawPath(trattiLungoIlPercorso(path, 6 * unita / 1.6),
                  CanvasPaint::stroke(ZonaSulFoglioPainter::kBlu, unita, Qt::FlatCap));
}

}  // namespace

QPainterPath trattiLungoIlPercorso(const QPainterPath& path, double lunghezza) {
  QPainterPath out;
  if (!(lunghezza > 0)) return out;
  for (const QPolygonF& contorno : path.toSubpathPolygons()) {
    // How far into the current dash or gap the walk is.
    double fase = 0;
    bool dentro = true;
    for (int i = 1; i < contorno.size(); ++i) {
      const QLineF lato(contorno[i - 1], contorno[i]);
      const double l = lato.length();
      double t = 0;
      while (t < l) {
        const double resto = lunghezza - fase;
        const double fine = std::min(l, t + resto);
        if (dentro) {
          if (fase == 0) out.moveTo(lato.pointAt(t / l));
          out.lineTo(lato.pointAt(fine / l));
        }
        if (t + resto <= l) {
          dentro = !dentro;
          fase = 0;
        } else {
          fase += l - t;
        }
        t = fine;
      }
    }
  }
  return out;
}

void ZonaSulFoglioPainter::paint(Canvas& canvas) const {
  const double u = unita();
  if (marquee && marquee->width() > 1 && marquee->height() > 1) {
    QPainterPath ovale;
    ovale.addEllipse(*marquee);
    tratteggio(canvas, ovale, u);
  }
  if (zona && zona->haZona()) tratteggio(canvas, zona->zona().percorso(foglio), u);
}

bool ZonaSulFoglioPainter::shouldRepaint(const ZonaSulFoglioPainter& previous) const {
  return zona != previous.zona || foglio != previous.foglio || marquee != previous.marquee ||
         zoom != previous.zoom;
}

}  // namespace orv::ui
