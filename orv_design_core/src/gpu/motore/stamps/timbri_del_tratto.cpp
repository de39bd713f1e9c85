#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>

#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

constexpr std::uint32_t kMul = 1664525u;
constexpr std::uint32_t kAdd = 1013904223u;

double frazione(std::uint32_t stato) {
  return double(stato >> 8) * (1.0 / 16777216.0);
}

double distanza(const GpuPointerSample& a, const GpuPointerSample& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double lerp(double a, double b, double s) {
  return a + (b - a) * s;
}

// Uniform Catmull-Rom between p1 and p2 on one axis.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
  return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

}  // namespace

std::string toString(const Timbro& t) {
  return QStringLiteral("Timbro(%1, %2, p:%3)")
      .arg(t.x, 0, 'f', 2)
      .arg(t.y, 0, 'f', 2)
      .arg(t.pressione, 0, 'f', 3)
      .toStdString();
}

TimbriDelTratto::TimbriDelTratto(const ConfigPennello& c)
    : kind_(c.kind),
      baseRadius_(c.baseRadius),
      machineSimulation_(c.machineSimulation),
      spacingFrac_(c.spacingFrac),
      shapeMask_(c.shapeMask),
      origineSeme_(c.origineSeme),
      attendeIlPrimo_(c.kind == GpuBrushKind::technicalPen && !c.machineSimulation) {}

std::vector<Timbro> TimbriDelTratto::chiudi() {
  std::vector<Timbro> out;
  if (primo_) out.push_back(*primo_);
  primo_.reset();
  // The last half of the last segment, from where the last piece ended to the last sample,
  // at the last segment's ink.
  if (attendeIlPrimo_ && ultimoPezzo_ && ultimo_ &&
      std::hypot(ultimo_->x - ultimoPezzo_->aX, ultimo_->y - ultimoPezzo_->aY) > 0.001) {
    Timbro t = ultimoSegmento_;
    t.x = ultimo_->x;
    t.y = ultimo_->y;
    t.nelPezzo = false;
    t.pezzo = PezzoDiPenna{
        ultimoPezzo_->aX,          ultimoPezzo_->aY,        ultimo_->x, ultimo_->y, ultimo_->x, ultimo_->y,
        ultimoPezzo_->pressioneDa, ultimoPezzo_->pressioneA};
    out.push_back(t);
  }
  ultimoPezzo_.reset();
  return out;
}

std::uint32_t TimbriDelTratto::_semeDel(double x, double y) {
  const auto xb = std::bit_cast<std::uint32_t>(static_cast<float>(x));
  const auto yb = std::bit_cast<std::uint32_t>(static_cast<float>(y));
  const std::uint32_t s = (xb ^ 0x9e3779b9u) * kMul + kAdd;
  return (s ^ yb) * kMul + kAdd;
}

double TimbriDelTratto::_prossimoRand() {
  stato_ = stato_ * kMul + kAdd;
  return frazione(stato_);
}

double TimbriDelTratto::passo() const {
  const double r = baseRadius_;
  switch (kind_) {
    case GpuBrushKind::technicalPen:
      return std::max(0.02 * r, 0.2);
    case GpuBrushKind::pencil:
      return std::max(0.14 * r, 1.5);
    case GpuBrushKind::airbrush:
      return std::max(0.6 * r, 2.5);
    case GpuBrushKind::roundLiner:
      return machineSimulation_ ? std::max(0.018 * r, 0.18) : std::max(0.02 * r, 0.2);
    case GpuBrushKind::eraser:
      return shapeMask_ ? std::max(2 * r * spacingFrac_, 1.0) : std::max(0.08 * r, 0.35);
    case GpuBrushKind::texturedStamp:
      return std::max(2 * r * spacingFrac_, 1.0);
    case GpuBrushKind::riempimento:
      return 1;
    case GpuBrushKind::acquerello:
      return std::max(0.1 * r, 1.0);
    case GpuBrushKind::carboncino:
      return std::max(0.12 * r, 1.5);
    case GpuBrushKind::inchiostroSecco:
    case GpuBrushKind::bagnato:
      return std::max(0.06 * r, 0.5);
    case GpuBrushKind::inchiostratore:
      return std::max(0.08 * r, 0.35);
    default:
      return passoStile(kind_, r);
  }
}

void TimbriDelTratto::emetti(const GpuPointerSample& s, double angolo, double dist, double segmento,
                             const GpuPointerSample& da, std::vector<Timbro>& out) {
  out.push_back(Timbro{s.x, s.y, std::max(s.pressure, 0.05), s.tilt, s.azimuth, _prossimoRand(), angolo, dist,
                       seme_, segmento, da.x, da.y});
  out.back().prima = ultimoTimbro_;
  ultimoTimbro_ = TimbroPrima{s.x, s.y, out.back().pressione, s.tilt};
}

std::vector<Timbro> TimbriDelTratto::timbra(const std::vector<GpuPointerSample>& campioni) {
  std::vector<Timbro> out;
  timbra(campioni, out);
  return out;
}

void TimbriDelTratto::timbra(const std::vector<GpuPointerSample>& campioni, std::vector<Timbro>& out) {
  if (campioni.empty()) return;
  if (!ultimo_) {
    const QPointF o = origineSeme_.value_or(QPointF(campioni.front().x, campioni.front().y));
    stato_ = _semeDel(o.x(), o.y());
    seme_ = frazione(stato_);
  }
  if (machineSimulation_) {
    for (const GpuPointerSample& s : campioni) {
      const double segmento = ultimo_ ? distanza(*ultimo_, s) : 0;
      percorso_ += segmento;
      const GpuPointerSample da = ultimo_.value_or(s);
      ultimo_ = s;
      emetti(s, s.azimuth, percorso_, segmento, da, out);
    }
    return;
  }
  const double p = passo();
  for (const GpuPointerSample& s : campioni) {
    if (!ultimo_) {
      emetti(s, 0, 0, 0, s, out);
      if (attendeIlPrimo_) {
        primo_ = out.back();
        out.pop_back();
      }
      ultimo_ = s;
      resto_ = 0;
      percorso_ = 0;
      continue;
    }
    _segmento(penultimo_.value_or(*ultimo_), *ultimo_, s, p, out);
    penultimo_ = ultimo_;
    ultimo_ = s;
  }
}

void TimbriDelTratto::_segmento(const GpuPointerSample& p0, const GpuPointerSample& p1,
                                const GpuPointerSample& p2, double passo, std::vector<Timbro>& out) {
  const double len = distanza(p1, p2);
  if (!(len > 0.001)) return;
  const std::size_t primoDelSegmento = out.size();
  // The first stamp lies on the first segment the hand drew.
  if (primo_) {
    primo_->segmento = len;
    out.push_back(*primo_);
    primo_.reset();
  }
  const int n = std::clamp(static_cast<int>(std::ceil(len / 2)), 2, 64);
  const double p3x = 2 * p2.x - p1.x;
  const double p3y = 2 * p2.y - p1.y;
  double prevX = p1.x;
  double prevY = p1.y;
  double r = resto_;
  double d = percorso_;
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n;
    const double qx = catmullRom(p0.x, p1.x, p2.x, p3x, t);
    const double qy = catmullRom(p0.y, p1.y, p2.y, p3y, t);
    const double k = std::hypot(qx - prevX, qy - prevY);
    if (!(k > 0.0001)) continue;
    const double theta = std::atan2(qy - prevY, qx - prevX);
    double f = 0;
    double m = k;
    while (r + m >= passo) {
      f += (passo - r) / k;
      const double u = std::min(f, 1.0);
      const double s = t - (1 - u) / n;
      GpuPointerSample at{prevX + u * (qx - prevX),          prevY + u * (qy - prevY),
                          lerp(p1.pressure, p2.pressure, s), lerp(p1.tilt, p2.tilt, s),
                          lerp(p1.azimuth, p2.azimuth, s),   lerp(p1.timestampSec, p2.timestampSec, s)};
      emetti(at, theta, d + u * k, len, p1, out);
      m -= passo - r;
      r = 0;
    }
    r += m;
    d += k;
    prevX = qx;
    prevY = qy;
  }
  resto_ = r;
  percorso_ = d;
  if (out.size() == primoDelSegmento) return;
  // The segment's piece starts where the last one ended, so a segment too short for a stamp
  // leaves no gap, and is carried by the segment's first stamp.
  const PezzoDiPenna pezzo{ultimoPezzo_ ? ultimoPezzo_->aX : (p0.x + p1.x) / 2,
                           ultimoPezzo_ ? ultimoPezzo_->aY : (p0.y + p1.y) / 2,
                           p1.x,
                           p1.y,
                           (p1.x + p2.x) / 2,
                           (p1.y + p2.y) / 2,
                           std::max(p1.pressure, 0.05),
                           std::max(p2.pressure, 0.05)};
  out[primoDelSegmento].pezzo = pezzo;
  for (std::size_t i = primoDelSegmento + 1; i < out.size(); ++i) out[i].nelPezzo = true;
  ultimoPezzo_ = pezzo;
  ultimoSegmento_ = out[primoDelSegmento];
}

}  // namespace orv
