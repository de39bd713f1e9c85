#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kPassoMinimo = 0.1;
constexpr double kTolleranzaLarghezza = 0.05;
constexpr int kAltezzeControllate = 41;
constexpr int kLatoMassimo = 4096;

double raggioDi(double giro) {
  return giro / (2 * std::numbers::pi);
}

// The design cut at the seam and laid once round the girth plus the flap: what goes on the
// paper of a design that wraps the whole limb.
QImage tagliataAllaCucitura(const QImage& source, const StencilSuMisura& m, double& larghezzaCm) {
  const double giro = m.giroMedioCm();
  larghezzaCm = giro + m.lembo;
  const double pxPerCm = source.width() / m.disegnoCm.width();
  const int w = std::max(1, static_cast<int>(std::round(larghezzaCm * pxPerCm)));
  QImage out(w, source.height(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  for (int x = 0; x < w; ++x) {
    const double u = std::fmod((x + 0.5) / pxPerCm + m.cucitura * giro, giro);
    const int from = static_cast<int>(u * pxPerCm);
    if (from < 0 || from >= source.width()) continue;
    for (int y = 0; y < source.height(); ++y)
      reinterpret_cast<QRgb*>(out.scanLine(y))[x] =
          reinterpret_cast<const QRgb*>(source.constScanLine(y))[from];
  }
  return out;
}

}  // namespace

StencilSuMisura StencilSuMisura::perGiri(QSizeF disegnoCm, std::vector<GiroMisurato> giri, double cucitura,
                                         double lembo) {
  std::stable_sort(giri.begin(), giri.end(),
                   [](const GiroMisurato& a, const GiroMisurato& b) { return a.altezzaCm < b.altezzaCm; });
  StencilSuMisura m;
  m.disegnoCm = disegnoCm;
  m.giri = std::move(giri);
  m.cucitura = std::isfinite(cucitura) ? cucitura - std::floor(cucitura) : 0;
  m.lembo = std::isfinite(lembo) ? std::clamp(lembo, 0.0, 5.0) : 0;
  return m;
}

double StencilSuMisura::giroA(double h) const {
  if (giri.empty()) return 0;
  if (h <= giri.front().altezzaCm) return giri.front().giroCm;
  if (h >= giri.back().altezzaCm) return giri.back().giroCm;
  for (std::size_t i = 0; i + 1 < giri.size(); ++i) {
    const GiroMisurato& a = giri[i];
    const GiroMisurato& b = giri[i + 1];
    if (h <= b.altezzaCm) {
      if (b.altezzaCm == a.altezzaCm) return a.giroCm;
      return a.giroCm + (b.giroCm - a.giroCm) * (h - a.altezzaCm) / (b.altezzaCm - a.altezzaCm);
    }
  }
  return giri.back().giroCm;
}

double StencilSuMisura::giroMedioCm() const {
  return giroA(disegnoCm.height() / 2);
}

bool StencilSuMisura::giroIntero() const {
  const double giro = giroMedioCm();
  return giro > 0 && disegnoCm.width() >= 0.999 * giro;
}

bool StencilSuMisura::piuLargoDelGiro() const {
  const double giro = giroMedioCm();
  return giro > 0 && disegnoCm.width() > giro + kTolleranzaLarghezza;
}

bool StencilSuMisura::valido() const {
  const double w = disegnoCm.width();
  const double h = disegnoCm.height();
  if (!(w > 0) || !(h > 0) || giri.size() < 2) return false;
  for (std::size_t i = 0; i < giri.size(); ++i) {
    if (!std::isfinite(giri[i].giroCm) || !(giri[i].giroCm > 0) || !std::isfinite(giri[i].altezzaCm))
      return false;
    if (i > 0 && giri[i].altezzaCm - giri[i - 1].altezzaCm < kPassoMinimo) return false;
  }
  if (w > giroMedioCm() + kTolleranzaLarghezza) return false;
  const double step = h / (kAltezzeControllate - 1);
  double previous = raggioDi(giroA(0));
  if (!(previous > 0)) return false;
  for (int i = 1; i < kAltezzeControllate; ++i) {
    const double r = raggioDi(giroA(step * i));
    if (!(r > 0) || std::abs(r - previous) / step >= 1) return false;
    previous = r;
  }
  return true;
}

std::optional<StencilPiegato> piegaPerStencil(const QImage& immagine, const StencilSuMisura& m) {
  if (!m.valido() || immagine.width() < 2 || immagine.height() < 2) return std::nullopt;
  QImage source = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double larghezza = m.disegnoCm.width();
  if (m.giroIntero()) source = tagliataAllaCucitura(source, m, larghezza);
  const double altezza = m.disegnoCm.height();
  const double pxPerCm = source.height() / altezza;
  double rAlto = raggioDi(m.giroA(0));
  double rBasso = raggioDi(m.giroA(altezza));
  // A limb that narrows downwards is the same cone upside down.
  const bool stringe = rBasso < rAlto;
  if (stringe) {
    source = source.mirrored(false, true);
    std::swap(rAlto, rBasso);
  }
  StencilPiegato out;
  if (rBasso - rAlto < 1e-4) {
    const double k = std::min(1.0, kLatoMassimo / double(std::max(source.width(), source.height())));
    out.immagine =
        k < 1 ? source.scaled(std::max(1, int(source.width() * k)), std::max(1, int(source.height() * k)),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              : source;
    out.cartaCm = QSizeF(larghezza, altezza);
  } else {
    // The cone's apex is the origin; a row at height y lies on the circle of radius
    // rhoTop + y, and keeps its length along it.
    const double rhoTop = rAlto / ((rBasso - rAlto) / altezza);
    const double rhoBottom = rhoTop + altezza;
    const double half = larghezza / 2;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const auto take = [&](double rho, double u) {
      const double phi = u / rho;
      minX = std::min(minX, rho * std::sin(phi));
      maxX = std::max(maxX, rho * std::sin(phi));
      minY = std::min(minY, rho * std::cos(phi));
      maxY = std::max(maxY, rho * std::cos(phi));
    };
    for (int i = 0; i <= 200; ++i) {
      const double u = -half + larghezza * i / 200;
      take(rhoTop, u);
      take(rhoBottom, u);
      const double rho = rhoTop + altezza * i / 200;
      take(rho, -half);
      take(rho, half);
    }
    const QSizeF paper(maxX - minX, maxY - minY);
    const double scale = std::min(pxPerCm, kLatoMassimo / std::max(paper.width(), paper.height()));
    const int w = std::max(1, static_cast<int>(std::ceil(paper.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(paper.height() * scale)));
    QImage bent(w, h, QImage::Format_ARGB32_Premultiplied);
    bent.fill(Qt::transparent);
    const double srcPerCmX = source.width() / larghezza;
    for (int j = 0; j < h; ++j) {
      auto* row = reinterpret_cast<QRgb*>(bent.scanLine(j));
      const double y = minY + (j + 0.5) / scale;
      for (int i = 0; i < w; ++i) {
        const double x = minX + (i + 0.5) / scale;
        const double rho = std::hypot(x, y);
        const double down = rho - rhoTop;
        const double u = std::atan2(x, y) * rho;
        if (down < 0 || down >= altezza || u < -half || u >= half) continue;
        const int sx = std::min(source.width() - 1, static_cast<int>((u + half) * srcPerCmX));
        const int sy = std::min(source.height() - 1, static_cast<int>(down * pxPerCm));
        row[i] = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
      }
    }
    out.immagine = std::move(bent);
    out.cartaCm = paper;
  }
  if (stringe) out.immagine = out.immagine.mirrored(false, true);
  return out;
}

}  // namespace orv::ui
