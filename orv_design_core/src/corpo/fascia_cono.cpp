#include "orv_design_core/src/corpo/fascia_cono.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

constexpr double kDuePi = 2 * std::numbers::pi;
constexpr int kSegmenti = 240;

double misura(double v) {
  return std::isfinite(v) && v > 0 ? v : 0;
}

// The smallest rectangle holding the points (R sin a, R cos a) of both radii at n + 1
// angles across the opening.
QRectF arcoDi(double interno, double esterno, double angolo, int n) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (int i = 0; i <= n; ++i) {
    const double a = angolo * i / n - angolo / 2;
    for (const double r : {interno, esterno}) {
      minX = std::min(minX, r * std::sin(a));
      maxX = std::max(maxX, r * std::sin(a));
      minY = std::min(minY, r * std::cos(a));
      maxY = std::max(maxY, r * std::cos(a));
    }
  }
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

}  // namespace

FasciaMisure FasciaMisure::perCono(const ArtoConoCm& cono) {
  return FasciaMisure{misura(cono.sopra), misura(cono.sotto), misura(cono.alt)};
}

double FasciaMisure::rastremazioneCm() const {
  return std::abs(sotto - sopra);
}

double FasciaMisure::scartoStrisciaDirittaCm() const {
  return rastremazioneCm() / 2;
}

bool FasciaMisure::serveArco() const {
  return scartoStrisciaDirittaCm() > 0.3;
}

FasciaSviluppo FasciaSviluppo::perMisure(const FasciaMisure& m) {
  FasciaSviluppo s;
  if (m.sopra > 0 && m.alt > 0 && m.sotto > 0 && m.serveArco()) {
    const double r1 = std::min(m.sopra, m.sotto) / kDuePi;
    const double r2 = std::max(m.sopra, m.sotto) / kDuePi;
    const double d = r2 - r1;
    s.arco = true;
    s.raggioInterno = r1 * m.alt / d;
    s.raggioEsterno = m.alt + s.raggioInterno;
    s.angolo = d * kDuePi / m.alt;
    s.oltreIlGiro = s.angolo > kDuePi;
    s.strettaSopra = m.sopra < m.sotto;
    return s;
  }
  s.raggioEsterno = m.alt;
  s.strettaSopra = m.sopra <= m.sotto;
  return s;
}

QRectF FasciaSviluppo::ingombroCm() const {
  if (arco && angolo > 0) return arcoDi(raggioInterno, raggioEsterno, angolo, 180);
  return QRectF(0, 0, 0, raggioEsterno);
}

FoglioCono FoglioCono::perMisure(const ArtoConoCm& cono) {
  FoglioCono f;
  f.fascia = FasciaMisure::perCono(cono);
  f.sviluppo = FasciaSviluppo::perMisure(f.fascia);
  f.foglioCm = f.adArco() ? f.sviluppo.ingombroCm().size()
                          : QSizeF((f.fascia.sopra + f.fascia.sotto) / 2, f.fascia.alt);
  return f;
}

bool FoglioCono::adArco() const {
  return sviluppo.arco && !sviluppo.oltreIlGiro;
}

bool FoglioCono::valido() const {
  const auto lato = [](double v) { return std::isfinite(v) && v > 0; };
  return fascia.sopra > 0 && fascia.alt > 0 && fascia.sotto > 0 && !sviluppo.oltreIlGiro &&
         lato(foglioCm.width()) && lato(foglioCm.height());
}

QSize FoglioCono::strisciaPx(double pxPerCm) const {
  const double w = std::round((fascia.sopra + fascia.sotto) / 2 * pxPerCm);
  const double h = std::round(fascia.alt * pxPerCm);
  const auto pixel = [](double v) {
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 1.0, 1e9)) : 1;
  };
  return QSize(pixel(w), pixel(h));
}

FasciaMaglia maglieDelloSviluppo(QSizeF striscia, const FasciaSviluppo& s) {
  const int n = std::clamp(kSegmenti, 8, 2048);
  const double w = striscia.width();
  const double h = striscia.height();
  const double spessore = std::max(s.raggioEsterno - s.raggioInterno, 1e-4);
  const double ri = s.raggioInterno * h / spessore;
  const double ro = s.raggioEsterno * h / spessore;
  const QRectF box = arcoDi(ri, ro, s.angolo, n);
  FasciaMaglia out;
  out.dimensione = box.size();
  const double vInterno = s.strettaSopra ? 0 : h;
  const double vEsterno = s.strettaSopra ? h : 0;
  out.xy.reserve(static_cast<std::size_t>(n) * 12);
  out.uv.reserve(static_cast<std::size_t>(n) * 12);
  const auto metti = [&](double r, double a, double u, double v) {
    out.xy.push_back(static_cast<float>(r * std::sin(a) - box.left()));
    out.xy.push_back(static_cast<float>(r * std::cos(a) - box.top()));
    out.uv.push_back(static_cast<float>(u));
    out.uv.push_back(static_cast<float>(v));
  };
  for (int j = 0; j < n; ++j) {
    const double a0 = s.angolo * j / n - s.angolo / 2;
    const double a1 = s.angolo * (j + 1) / n - s.angolo / 2;
    const double u0 = double(j) / n * w;
    const double u1 = double(j + 1) / n * w;
    metti(ri, a0, u0, vInterno), metti(ri, a1, u1, vInterno), metti(ro, a1, u1, vEsterno);
    metti(ri, a0, u0, vInterno), metti(ro, a1, u1, vEsterno), metti(ro, a0, u0, vEsterno);
  }
  return out;
}

std::optional<QImage> componiFasciaArco(const QImage& striscia, const FasciaSviluppo& s) {
  if (!s.arco || s.oltreIlGiro || striscia.width() <= 1 || striscia.height() <= 1) return std::nullopt;
  const FasciaMaglia maglia = maglieDelloSviluppo(QSizeF(striscia.size()), s);
  const double w = std::ceil(maglia.dimensione.width());
  const double h = std::ceil(maglia.dimensione.height());
  if (!(w > 1) || !(h > 1) || w > 1e5 || h > 1e5) return std::nullopt;
  CanvasVertices mesh;
  for (std::size_t i = 0; i + 1 < maglia.xy.size(); i += 2) {
    mesh.positions.emplace_back(maglia.xy[i], maglia.xy[i + 1]);
    mesh.texCoords.emplace_back(maglia.uv[i], maglia.uv[i + 1]);
  }
  QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainterCanvas canvas(out);
    CanvasPaint paint = CanvasPaint::fill(0xFF000000);
    paint.filterQuality = CanvasFilterQuality::high;
    canvas.drawVertices(mesh, striscia, paint);
  }
  return out;
}

std::optional<QImage> apriStrisciaNelFoglio(const QImage& striscia, const FoglioCono& foglio) {
  if (!foglio.valido()) return std::nullopt;
  if (!foglio.adArco()) return striscia.copy();
  std::optional<QImage> piegata = componiFasciaArco(striscia, foglio.sviluppo);
  if (!piegata) return std::nullopt;
  if (foglio.sviluppo.strettaSopra) return piegata;
  return piegata->mirrored(false, true);
}

}  // namespace orv
