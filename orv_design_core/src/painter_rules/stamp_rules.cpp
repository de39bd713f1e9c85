#include "orv_design_core/src/painter_rules/stamp_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

double P(double p) {
  return std::isnan(p) ? 0.05 : std::clamp(p, 0.05, 1.0);
}
double T(double t) {
  return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
}

}  // namespace

double inclinazioneMatita(double tilt) {
  const double s = std::clamp((T(tilt) - 0.45) / (0.95 - 0.45), 0.0, 1.0);
  return s * s * (3 - 2 * s);
}

double raggioTimbroMatita(double r, double p, double tilt) {
  return r * (0.8 + 0.2 * P(p)) * (1 + 2.5 * inclinazioneMatita(tilt));
}
double raggioTimbroAerografo(double r, double p, double tilt) {
  return 3 * r * (0.85 + 0.15 * P(p)) * (1 + 0.5 * T(tilt));
}
double raggioTimbroCarboncino(double r, double p, double tilt) {
  return r * (0.8 + 0.2 * P(p)) * (1 + 1.4 * T(tilt));
}
double raggioTimbroAcquerello(double r, double p) {
  return r * (0.55 + 0.45 * P(p));
}
double raggioTimbroInchiostroSecco(double r, double p) {
  return r * (0.3 + 0.7 * P(p));
}
double raggioSegnoInchiostratore(double r, double p) {
  return r * (0.1 + 0.9 * P(p));
}
double raggioTimbroInchiostratore(double r, double p) {
  return raggioSegnoInchiostratore(r, p) + 0.5;
}
double raggioTimbroBagnato(double r, double p) {
  return r * (0.3 + 0.7 * P(p));
}

double raggioTimbroLavaggio(double r, double p) {
  return r * (0.7 + 0.3 * P(p));
}
double raggioTimbroPennarello(double r, double p) {
  return r * (0.85 + 0.15 * P(p));
}
double raggioTimbroPennarelloPelle(double r, double p) {
  return r * (0.8 + (1 - 0.8) * P(p));
}
double raggioTimbroPennino(double r, double p) {
  return r * (0.4 + 0.6 * P(p));
}
double raggioTimbroSchizzi(double r, double p) {
  return r * (0.8 + 0.2 * P(p));
}
double raggioTimbroSumi(double r, double p) {
  return r * (0.25 + 0.75 * P(p));
}

bool isStyleBrushKind(GpuBrushKind kind) {
  switch (kind) {
    case GpuBrushKind::lavaggio:
    case GpuBrushKind::pennarello:
    case GpuBrushKind::pennarelloPelle:
    case GpuBrushKind::pennino:
    case GpuBrushKind::puntini:
    case GpuBrushKind::frusta:
    case GpuBrushKind::schizzi:
    case GpuBrushKind::graffio:
    case GpuBrushKind::sumi:
    case GpuBrushKind::motivo:
    case GpuBrushKind::sfumino:
      return true;
    default:
      return false;
  }
}

double raggioTimbroStile(GpuBrushKind kind, double r, double p) {
  switch (kind) {
    case GpuBrushKind::lavaggio:
      return raggioTimbroLavaggio(r, p);
    case GpuBrushKind::pennarello:
      return raggioTimbroPennarello(r, p);
    case GpuBrushKind::pennarelloPelle:
      return raggioTimbroPennarelloPelle(r, p);
    case GpuBrushKind::pennino:
      return raggioTimbroPennino(r, p);
    case GpuBrushKind::puntini:
    case GpuBrushKind::frusta:
      return r;
    case GpuBrushKind::schizzi:
      return raggioTimbroSchizzi(r, p);
    case GpuBrushKind::graffio:
      return r;
    case GpuBrushKind::sumi:
      return raggioTimbroSumi(r, p);
    case GpuBrushKind::motivo:
      return 1.8 * r;
    case GpuBrushKind::sfumino:
      return r;
    default:
      throw NotAStyleBrushError(kind);
  }
}

double passoStile(GpuBrushKind kind, double r) {
  switch (kind) {
    case GpuBrushKind::lavaggio:
      return std::max(0.15 * r, 2.0);
    case GpuBrushKind::pennarello:
      return std::max(0.06 * r, 0.5);
    case GpuBrushKind::pennarelloPelle:
      return std::max(0.08 * r, 0.5);
    case GpuBrushKind::pennino:
      return std::max(0.04 * r, 0.3);
    case GpuBrushKind::puntini:
    case GpuBrushKind::frusta:
      return std::max(0.5 * r, 1.0);
    case GpuBrushKind::schizzi:
      return std::max(0.6 * r, 2.0);
    case GpuBrushKind::graffio:
      return std::max(0.1 * r, 0.5);
    case GpuBrushKind::sumi:
      return std::max(0.06 * r, 0.5);
    case GpuBrushKind::motivo:
      return std::max(1.8 * r, 1.0);
    case GpuBrushKind::sfumino:
      return std::max(0.25 * r, 1.0);
    default:
      throw NotAStyleBrushError(kind);
  }
}

bool seguePuntaLaDirezione(GpuBrushKind kind) {
  return kind == GpuBrushKind::graffio || kind == GpuBrushKind::sumi || kind == GpuBrushKind::motivo ||
         kind == GpuBrushKind::inchiostroSecco || kind == GpuBrushKind::bagnato;
}

int indiceMotivo(double distance, double r) {
  const double i = std::round(distance / passoStile(GpuBrushKind::motivo, r));
  if (std::isnan(i)) return 0;
  return static_cast<int>(
      std::clamp(i, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

double stampStepPx(double spacing, double widthPx) {
  const double step = spacing * widthPx;
  return std::isfinite(step) ? std::max(step, kMinStampStepPx) : kMinStampStepPx;
}

double speedOpacity(double alpha, double segmentLength) {
  const double u = std::clamp(segmentLength / 22.0, 0.0, 1.0);
  return std::clamp(alpha * (1 - 0.45 * u * u * (3 - 2 * u)), 0.1, 1.0);
}

std::int64_t penGrainHash(QPointF position) {
  const std::int64_t ix = static_cast<std::int64_t>(std::floor(position.x() / 4.0));
  const std::int64_t iy = static_cast<std::int64_t>(std::floor(position.y() / 4.0));
  // Wrapping 64-bit products.
  const auto mx = static_cast<std::uint64_t>(ix) * 374761393ull;
  const auto my = static_cast<std::uint64_t>(iy) * 668265263ull;
  return static_cast<std::int64_t>((mx ^ my) & 0x7fffffffull);
}

double penGrain(double alpha, QPointF start) {
  const std::int64_t h = penGrainHash(start);
  return std::clamp(alpha * (0.94 + 0.06 * double(h % 10001) / 10000.0), 0.05, 1.0);
}

double eraserStrength(const DrawStroke& e) {
  return std::clamp(e.opacityScale.valore(), 0.02, 1.0);
}
double eraserRadius(const DrawStroke& e) {
  return std::clamp(e.width * e.widthScale, 0.5, 240.0);
}

double eraserPressureScale(const DrawStroke& e, double pressure) {
  if (!e.pressureWidth) return 1;
  return 0.55 + 0.45 * (std::isnan(pressure) ? 0.0 : std::clamp(pressure, 0.0, 1.0));
}

}  // namespace orv
