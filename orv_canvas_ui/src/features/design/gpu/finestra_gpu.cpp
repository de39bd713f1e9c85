#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {
namespace {

double renderScaleOf(double dpr) {
  return metal::MetalCanvasGeometry(1, 1, dpr).renderScale();
}

// A comparison with a NaN fails, so it counts as touching.
bool siToccano(const QRectF& box, const QRectF& r) {
  return !(box.right() <= r.left()) && !(r.right() <= box.left()) && !(box.bottom() <= r.top()) &&
         !(r.bottom() <= box.top());
}

bool dentro(const QRectF& r, QPointF p) {
  return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

}  // namespace

std::shared_ptr<const FinestraGpu> FinestraGpu::make(const QRectF& rettangolo, double zoom, double dpr) {
  return std::make_shared<const FinestraGpu>(sullaGriglia(rettangolo, scalaDellaFinestra(zoom, dpr)), zoom,
                                             dpr);
}

FinestraGpu::FinestraGpu(const QRectF& r, double zoom, double dpr)
    : MetalCanvasGeometry(std::max(r.width(), 1.0), std::max(r.height(), 1.0), dpr),
      origine_(r.topLeft()),
      zoom_(zoom) {}

double FinestraGpu::scalaDellaFinestra(double zoom, double dpr) {
  return zoom * renderScaleOf(dpr);
}

double FinestraGpu::scalaNativa() const {
  return scalaDellaFinestra(zoom_, devicePixelRatio());
}

std::array<double, 6> FinestraGpu::logicalAffineToNative(double a, double b, double c, double d, double tx,
                                                         double ty) const {
  const double ox = origine_.x();
  const double oy = origine_.y();
  return MetalCanvasGeometry::logicalAffineToNative(a, b, c, d, tx + a * ox + c * oy - ox,
                                                    ty + b * ox + d * oy - oy);
}

QRectF FinestraGpu::sullaGriglia(const QRectF& r, double k) {
  if (!std::isfinite(k) || !(k > 0)) return r;
  const double left = std::floor(r.left() * k + 0.001) / k;
  const double top = std::floor(r.top() * k + 0.001) / k;
  const double right = std::ceil(r.right() * k - 0.001) / k;
  const double bottom = std::ceil(r.bottom() * k - 0.001) / k;
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF inflateXY(const QRectF& r, double dx, double dy) {
  return r.adjusted(-dx, -dy, dx, dy);
}

QRectF FinestraGpu::conMargine(const QRectF& r, const QSizeF& foglio) {
  const QRectF grown = inflateXY(r, r.width() * 0.125, r.height() * 0.125);
  const QRectF clipped = grown.intersected(QRectF(QPointF(0, 0), foglio));
  return clipped.width() >= 1 && clipped.height() >= 1 ? clipped : r;
}

double FinestraGpu::zoomDellaVista(const std::array<double, 16>& m) {
  const double z = std::max(std::hypot(m[0], m[1]), std::hypot(m[4], m[5]));
  return std::isfinite(z) && z > 1e-6 ? z : 1.0;
}

QRectF FinestraGpu::rettangoloVisibile(const QRectF& foglio, const QSizeF& vista,
                                       const std::array<double, 16>& m) {
  bool invertible = false;
  const QTransform inverse = QTransform(m[0], m[1], m[4], m[5], m[12], m[13]).inverted(&invertible);
  const QRectF v = (invertible ? inverse.mapRect(QRectF(QPointF(0, 0), vista)) : QRectF(0, 0, 0, 0))
                       .translated(-foglio.topLeft());
  const QRectF in = v.intersected(QRectF(QPointF(0, 0), foglio.size()));
  if (std::isfinite(in.left()) && std::isfinite(in.top()) && in.width() >= 1 && in.height() >= 1) return in;
  const double left =
      std::clamp(std::isfinite(v.left()) ? v.left() : 0.0, 0.0, std::max(foglio.width() - 1, 0.0));
  const double top =
      std::clamp(std::isfinite(v.top()) ? v.top() : 0.0, 0.0, std::max(foglio.height() - 1, 0.0));
  return QRectF(left, top, 1, 1);
}

bool FinestraGpu::copre(const QRectF& visibile, double zoom) const {
  if (!(std::abs(zoom / zoom_ - 1) < 0.005)) return false;
  const QRectF grown = inflateXY(rettangolo(), 0.5, 0.5);
  return dentro(grown, visibile.topLeft()) && dentro(grown, visibile.bottomRight());
}

QString FinestraGpu::toString() const {
  return QStringLiteral("FinestraGpu(%1,%2 %3×%4 zoom %5 → %6×%7 px)")
      .arg(origine_.x(), 0, 'f', 1)
      .arg(origine_.y(), 0, 'f', 1)
      .arg(logicalWidth(), 0, 'f', 1)
      .arg(logicalHeight(), 0, 'f', 1)
      .arg(zoom_, 0, 'f', 3)
      .arg(nativeWidth())
      .arg(nativeHeight());
}

// The host is started once and routed in at once, so a routed channel means it runs.
bool finestraGpuDisponibile() {
  return metal::MetalCanvasController::nativoInterno() != nullptr;
}

QRectF _scatolaDeiPunti(const std::vector<QPointF>& punti, double crescita) {
  double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (const QPointF& p : punti) {
    if (std::isnan(p.x()) || std::isnan(p.y())) continue;
    l = std::min(l, p.x());
    t = std::min(t, p.y());
    r = std::max(r, p.x());
    b = std::max(b, p.y());
  }
  if (l > r) return QRectF(0, 0, 0, 0);
  return inflateXY(QRectF(QPointF(l, t), QPointF(r, b)), crescita, crescita);
}

bool trattoToccaLaFinestra(const DrawStroke& stroke, const QRectF& r) {
  std::vector<QPointF> punti;
  punti.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) punti.push_back(p.position());
  return siToccano(_scatolaDeiPunti(punti, stroke.width * stroke.widthScale * 2 + 16), r);
}

bool macchinaToccaLaFinestra(const MachineStroke& stroke, const QRectF& r) {
  std::vector<QPointF> punti;
  double raggio = 0;
  for (const MachineDot& d : stroke.dots) {
    punti.push_back(d.position);
    raggio = std::max(raggio, d.r);
  }
  return siToccano(_scatolaDeiPunti(punti, raggio * 2 + 16), r);
}

RiferimentoGrana riferimentoGranaPer(const metal::MetalCanvasGeometry& geometria) {
  const auto* finestra = dynamic_cast<const FinestraGpu*>(&geometria);
  if (!finestra) return {};
  const double b = FinestraGpu::scalaDellaFinestra(1, finestra->devicePixelRatio());
  const double n = finestra->nativeScale();
  if (!(b > 0) || !(n > 0)) return {};
  return {b / n, finestra->origine().x() * b, finestra->origine().y() * b};
}

QString toString(const RiferimentoGrana& g) {
  return QStringLiteral("RiferimentoGrana(k: %1, o: %2, %3)").arg(g.k).arg(g.ox).arg(g.oy);
}

}  // namespace orv::ui
