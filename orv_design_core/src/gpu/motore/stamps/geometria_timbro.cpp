#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/brushes/pennello_shader.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

double fract(double v) {
  return v - std::floor(v);
}

// Needle factor of the round liner: a plain bundle is drawn wider than a shaped one.
double fattoreAghi(const ConfigPennello& c, double p) {
  if (c.kind != GpuBrushKind::roundLiner) return 1;
  const double n = (c.footprint != 0 && c.clusterSpread >= 0.001) ? 1.0 : 1.42 + 0.12 * p;
  return n * (1 + 0.2 * std::clamp(c.pelle, 0.0, 1.0));
}

double raggioPerTipo(const ConfigPennello& c, double p, double t) {
  const double r = c.baseRadius;
  switch (c.kind) {
    case GpuBrushKind::pencil:
      return raggioTimbroMatita(r, p, t);
    case GpuBrushKind::airbrush:
      return raggioTimbroAerografo(r, p, t);
    case GpuBrushKind::acquerello:
      return raggioTimbroAcquerello(r, p);
    case GpuBrushKind::inchiostroSecco:
      return raggioTimbroInchiostroSecco(r, p);
    case GpuBrushKind::carboncino:
      return raggioTimbroCarboncino(r, p, t);
    case GpuBrushKind::inchiostratore:
      return raggioTimbroInchiostratore(r, p);
    case GpuBrushKind::bagnato:
      return raggioTimbroBagnato(r, p);
    default:
      if (isStyleBrushKind(c.kind)) return raggioTimbroStile(c.kind, r, p);
      return r * (0.55 + 0.45 * p) * fattoreAghi(c, p);
  }
}

double microDelLiner(const ConfigPennello& c) {
  if (c.footprint == 0 || c.clusterSpread < 0.001) return 0.24;
  if (c.footprint >= 10) return 0.5 * c.clusterSpread;
  return std::max(c.dotMicro, 0.02);
}

}  // namespace

GeometriaTimbro GeometriaTimbro::di(const Timbro& s, const ConfigPennello& c) {
  const double p = std::clamp(s.pressione, 0.05, 1.0);
  const double t = std::clamp(s.inclinazione, 0.0, 1.0);
  double raggio = raggioPerTipo(c, p, t);
  if (c.kind == GpuBrushKind::technicalPen) raggio *= p > 0.75 ? 1 + 0.4 * (p - 0.75) : 1.0;
  if (c.kind == GpuBrushKind::roundLiner) raggio *= 1 + crescitaAnniUv(c.anni, microDelLiner(c));
  const double hx = fract(7919.66 * s.caso);
  const double hy = fract(104729.13 * s.caso);
  if (c.sizeJitter > 0) raggio *= 1 - c.sizeJitter * hy;
  double angolo = (c.followDirection || seguePuntaLaDirezione(c.kind)) ? s.angolo : 0.0;
  if (c.kind == GpuBrushKind::pennarello) angolo += std::numbers::pi / 4;
  if (c.kind == GpuBrushKind::pennino) angolo += std::numbers::pi / 6;
  angolo += (s.caso - 0.5) * 2 * c.angleJitter;
  QPointF centro(s.x, s.y);
  if (c.scatter > 0)
    centro += QPointF((hx - 0.5) * 2 * c.scatter * raggio, (hy - 0.5) * 2 * c.scatter * raggio);
  const double lato = (c.kind == GpuBrushKind::pennino && raggio < 1) ? 1.5 : 0.0;
  return GeometriaTimbro{centro, raggio, angolo, p, t, lato};
}

QRectF GeometriaTimbro::riquadro() const {
  // An unturned stamp's square is its radius either way, without the sine and cosine.
  const double giro = angolo == 0 ? 1.0 : std::abs(std::cos(angolo)) + std::abs(std::sin(angolo));
  const double h = std::max(raggio * giro, latoMinimo);
  return QRectF(centro.x() - h, centro.y() - h, 2 * h, 2 * h);
}

QRectF riquadroAPixelInteri(const QRectF& r) {
  const double l = std::floor(r.left());
  const double t = std::floor(r.top());
  return QRectF(l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t);
}

}  // namespace orv
