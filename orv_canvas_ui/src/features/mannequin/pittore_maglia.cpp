#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"

#include <QPainterPath>
#include <QTransform>
#include <cmath>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

namespace {

void disegnaFilo(Canvas& canvas, const ProiezioneMaglia& p, std::uint32_t accento) {
  QPainterPath filo;
  const auto punto = [&](std::int32_t v) { return QPointF(p.punti[v * 2], p.punti[v * 2 + 1]); };
  for (std::size_t t = 0; t + 2 < p.triangoli.size(); t += 3) {
    filo.moveTo(punto(p.triangoli[t]));
    filo.lineTo(punto(p.triangoli[t + 1]));
    filo.lineTo(punto(p.triangoli[t + 2]));
    filo.closeSubpath();
  }
  canvas.drawPath(filo, CanvasPaint::stroke(argbWithAlpha(accento, 0.5), 1.0));
}

}  // namespace

void PittoreMaglia::paint(Canvas& canvas, QSizeF misura) const {
  canvas.drawRect(QRectF(QPointF(0, 0), misura), CanvasPaint::fill(c_.sfondo, CanvasBlendMode::src));
  if (!c_.modello) return;
  const MagliaGlbPtr mostrata = c_.modello->magliaMostrata();
  const PianoAvvolgimentoPtr piano = c_.modello->piano();
  if (!mostrata || !piano || c_.pelle.isNull()) return;
  const ProiezioneMagliaPtr& proiezione = piano->proiezione();
  if (proiezione->triangoli.empty()) return;
  VerticiInCache locale;
  VerticiInCache& cache = c_.cache ? *c_.cache : locale;
  const VerticiCorpo batch = cache.per(mostrata, proiezione, c_.pelle.size(), c_.modello->luce());
  if (batch) {
    CanvasPaint pittura = CanvasPaint::layer(1.0);
    pittura.filterQuality = CanvasFilterQuality::medium;
    canvas.drawVertices(*batch, c_.pelle, pittura);
  } else {
    disegnaFilo(canvas, *proiezione, c_.accento);
  }
  if (c_.mostraCornice && c_.misuraDisegno) {
    const QRectF r = c_.posa.rettangolo(misura, *c_.misuraDisegno);
    canvas.save();
    canvas.translate(r.center().x(), r.center().y());
    canvas.rotate(c_.posa.rot);
    canvas.drawRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()),
                    CanvasPaint::stroke(argbWithAlpha(c_.accento, 0.9), 1.5));
    canvas.restore();
  }
}

bool PittoreMaglia::shouldRepaint(const PittoreMaglia& p) const {
  return c_.pelle.cacheKey() != p.c_.pelle.cacheKey() || c_.camera != p.c_.camera ||
         c_.mostraCornice != p.c_.mostraCornice || !(c_.posa == p.c_.posa) ||
         c_.misuraDisegno != p.c_.misuraDisegno || maglia_ != p.maglia_;
}

bool toccoSullImmagine(const MagliaInterna& modello, QPointF punto) {
  const auto misura = modello.misuraInPosa();
  const QSizeF vista = modello.riquadro();
  if (!misura || !(std::min(vista.width(), vista.height()) > 0)) return true;
  const QRectF r = modello.posa().rettangolo(vista, QSizeF(*misura)).adjusted(-24, -24, 24, 24);
  const QPointF d = punto - r.center();
  const double c = std::cos(-modello.posa().rot), s = std::sin(-modello.posa().rot);
  const double x = d.x() * c - d.y() * s, y = d.x() * s + d.y() * c;
  return std::abs(x) <= r.width() / 2 && std::abs(y) <= r.height() / 2;
}

std::optional<QRectF> riquadroDellaFoto(MagliaInterna& modello, const CameraMaglia& camera) {
  if (!modello.pronta() || modello.pelleMostrata().isNull()) return std::nullopt;
  modello.impostaCamera(camera);
  modello.misuraRiquadro(QSizeF(1600, 1600));
  const PianoAvvolgimentoPtr piano = modello.piano();
  if (!piano) return std::nullopt;
  const ProiezioneMaglia& p = *piano->proiezione();
  if (p.triangoli.empty()) return std::nullopt;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const std::int32_t v : p.triangoli) {
    x0 = std::min(x0, double(p.punti[v * 2]));
    x1 = std::max(x1, double(p.punti[v * 2]));
    y0 = std::min(y0, double(p.punti[v * 2 + 1]));
    y1 = std::max(y1, double(p.punti[v * 2 + 1]));
  }
  if (!std::isfinite(x0 + x1 + y0 + y1) || x1 - x0 < 1 || y1 - y0 < 1) return std::nullopt;
  return QRectF(QPointF(x0 - 2, y0 - 2), QPointF(x1 + 2, y1 + 2)).intersected(QRectF(0, 0, 1600, 1600));
}

std::optional<FotoDelCorpo> fotoDelCorpo(MagliaInterna& modello, const CameraMaglia& camera) {
  const std::optional<QRectF> riquadro = riquadroDellaFoto(modello, camera);
  if (!riquadro) return std::nullopt;
  const QRectF taglio = *riquadro;
  const double scala = modello.piano()->proiezione()->scala;
  QImage foto(std::max(1, int(std::ceil(taglio.width()))), std::max(1, int(std::ceil(taglio.height()))),
              QImage::Format_ARGB32_Premultiplied);
  foto.fill(Qt::transparent);
  VerticiInCache cache;
  {
    QPainterCanvas canvas(foto);
    canvas.translate(-taglio.left(), -taglio.top());
    PittoreMaglia({&modello, &cache, 0x00000000, 0xFF0A84FF, modello.pelleMostrata(), modello.camera(), false,
                   modello.posa(), std::nullopt})
        .paint(canvas, QSizeF(1600, 1600));
  }
  cache.dispose();
  return FotoDelCorpo{std::move(foto), scala};
}

}  // namespace orv::ui
