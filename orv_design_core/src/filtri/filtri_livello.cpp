#include "orv_design_core/src/filtri/filtri_livello.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr int kRaggioMassimo = 400;
constexpr int kScieMassime = 400;
constexpr int kRigheDellaBanda = 32;

bool misureValide(const RgbaDritti& rgba, int width, int height) {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

double finitoOppure(double v, double altrimenti) {
  return std::isfinite(v) ? v : altrimenti;
}

std::uint8_t byteArrotondato(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
}

}  // namespace

double _copertura(const std::uint8_t* p) {
  const double a = p[3] / 255.0;
  if (a == 0) return 0;
  const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  return a * (1 - luma / 255.0 * 0.85);
}

PixelFloat _premoltiplica(const RgbaDritti& rgba) {
  PixelFloat out(rgba.size());
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const float a = rgba[i + 3];
    const float k = a / 255.0f;
    out[i] = rgba[i] * k;
    out[i + 1] = rgba[i + 1] * k;
    out[i + 2] = rgba[i + 2] * k;
    out[i + 3] = a;
  }
  return out;
}

RgbaDritti _dividi(const PixelFloat& pixel) {
  RgbaDritti out(pixel.size(), 0);
  for (size_t i = 0; i + 3 < pixel.size(); i += 4) {
    const double a = pixel[i + 3];
    if (!(a >= 0.5)) continue;
    const double k = 255.0 / a;
    for (int c = 0; c < 3; ++c) out[i + c] = byteArrotondato(pixel[i + c] * k);
    out[i + 3] = byteArrotondato(a);
  }
  return out;
}

void _scatola(PixelFloat& pixel, int width, int height, int r, bool orizzontale) {
  const int linee = orizzontale ? height : width;
  const int lunghezza = orizzontale ? width : height;
  const size_t passo = orizzontale ? 4 : static_cast<size_t>(width) * 4;
  const float divisore = static_cast<float>(2 * r + 1);
  std::vector<float> linea(static_cast<size_t>(lunghezza) * 4);
  for (int l = 0; l < linee; ++l) {
    float* base =
        pixel.data() + (orizzontale ? static_cast<size_t>(l) * width * 4 : static_cast<size_t>(l) * 4);
    for (int i = 0; i < lunghezza; ++i) {
      std::copy_n(base + i * passo, 4, linea.data() + static_cast<size_t>(i) * 4);
    }
    float somma[4] = {0, 0, 0, 0};
    for (int i = 0; i <= std::min(r, lunghezza - 1); ++i) {
      for (int c = 0; c < 4; ++c) somma[c] += linea[static_cast<size_t>(i) * 4 + c];
    }
    for (int i = 0; i < lunghezza; ++i) {
      float* dst = base + i * passo;
      for (int c = 0; c < 4; ++c) dst[c] = somma[c] / divisore;
      if (i - r >= 0) {
        for (int c = 0; c < 4; ++c) somma[c] -= linea[static_cast<size_t>(i - r) * 4 + c];
      }
      if (i + r + 1 < lunghezza) {
        for (int c = 0; c < 4; ++c) somma[c] += linea[static_cast<size_t>(i + r + 1) * 4 + c];
      }
    }
  }
}

RgbaDritti puntini(const RgbaDritti& rgba, int width, int height, double dimensione, double angolo) {
  if (!misureValide(rgba, width, height)) return rgba;
  RgbaDritti out(rgba.size(), 0);
  const double s = std::clamp(finitoOppure(dimensione, 2), 2.0, 200.0);
  const double theta = finitoOppure(angolo, 0) * std::numbers::pi / 180.0;
  const double co = std::cos(theta);
  const double si = std::sin(theta);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = x * co + y * si;
      const double v = -x * si + y * co;
      const double cu = std::floor(u / s) * s + s / 2;
      const double cv = std::floor(v / s) * s + s / 2;
      const double sx = std::round(cu * co - cv * si);
      const double sy = std::round(cu * si + cv * co);
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
      const std::uint8_t* src = &rgba[(static_cast<size_t>(sy) * width + static_cast<size_t>(sx)) * 4];
      const double copertura = _copertura(src);
      if (copertura <= 0.02) continue;
      const double d = std::hypot(u - cu, v - cv);
      const double h = std::clamp(std::sqrt(copertura) * (s / 2) * 1.15 - d + 0.5, 0.0, 1.0);
      if (h <= 0) continue;
      std::uint8_t* dst = &out[(static_cast<size_t>(y) * width + x) * 4];
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = byteArrotondato(h * 255);
    }
  }
  return out;
}

RgbaDritti sfoca(const RgbaDritti& rgba, int width, int height, int raggio) {
  if (raggio < 1 || !misureValide(rgba, width, height)) return rgba;
  PixelFloat pixel = _premoltiplica(rgba);
  const int r = std::clamp(static_cast<int>(std::ceil(raggio / 1.7)), 1, kRaggioMassimo);
  for (int giro = 0; giro < 3; ++giro) {
    _scatola(pixel, width, height, r, true);
    _scatola(pixel, width, height, r, false);
  }
  return _dividi(pixel);
}

namespace {

// One sample of the streak: the whole-pixel offset and the first x and y it is valid for.
struct Campione {
  int dx;
  int dy;
  int x0;
  int y0;
};

std::vector<Campione> campioniDellaScia(int n, double theta, int width, int height) {
  std::vector<Campione> out;
  for (int k = 0; k < n; ++k) {
    const double c = k - (n - 1) / 2.0;
    // Positions are whole pixels, so round(x + offset) is x + floor(offset + 0.5),
    // except that a sum of exactly -0.5 rounds away from zero to -1 (outside).
    const double ax = c * std::cos(theta);
    const double ay = c * std::sin(theta);
    Campione s{static_cast<int>(std::floor(ax + 0.5)), static_cast<int>(std::floor(ay + 0.5)), 0, 0};
    s.x0 = std::max(0, -s.dx);
    s.y0 = std::max(0, -s.dy);
    if (ax + 0.5 == s.dx && s.x0 + s.dx == 0) ++s.x0;
    if (ay + 0.5 == s.dy && s.y0 + s.dy == 0) ++s.y0;
    if (std::abs(s.dx) < width && std::abs(s.dy) < height) out.push_back(s);
  }
  return out;
}

// Whole pixels of four floats at a time, which the compiler turns into one vector add each.
void aggiungiRiga(float* __restrict dst, const float* __restrict src, int pixel) {
  for (int i = 0; i < pixel; ++i, dst += 4, src += 4) {
    dst[0] += src[0];
    dst[1] += src[1];
    dst[2] += src[2];
    dst[3] += src[3];
  }
}

}  // namespace

RgbaDritti mosso(const RgbaDritti& rgba, int width, int height, double lunghezza, double angolo) {
  const int n = std::clamp(static_cast<int>(std::round(finitoOppure(lunghezza, 1))), 1, kScieMassime);
  if (n <= 1 || !misureValide(rgba, width, height)) return rgba;
  const PixelFloat pixel = _premoltiplica(rgba);
  const double theta = finitoOppure(angolo, 0) * std::numbers::pi / 180.0;
  const std::vector<Campione> campioni = campioniDellaScia(n, theta, width, height);
  const size_t riga = static_cast<size_t>(width) * 4;
  const float divisore = static_cast<float>(n);
  PixelFloat out(pixel.size(), 0.0f);
  // Row by row, so the sums of one output row stay in cache while every sample adds into
  // them; bands of rows are independent and run on the pool's threads.
  const auto banda = [&](int y0) {
    for (int y = y0; y < std::min(height, y0 + kRigheDellaBanda); ++y) {
      float* dst = out.data() + static_cast<size_t>(y) * riga;
      for (const Campione& s : campioni) {
        const int sy = y + s.dy;
        if (y < s.y0 || sy >= height) continue;
        const int x1 = std::min(width, width - s.dx);
        if (x1 <= s.x0) continue;
        aggiungiRiga(dst + static_cast<size_t>(s.x0) * 4,
                     pixel.data() + static_cast<size_t>(sy) * riga + static_cast<size_t>(s.x0 + s.dx) * 4,
                     x1 - s.x0);
      }
      for (size_t i = 0; i < riga; ++i) dst[i] /= divisore;
    }
  };
  std::vector<int> bande;
  for (int y = 0; y < height; y += kRigheDellaBanda) bande.push_back(y);
  QtConcurrent::blockingMap(bande, banda);
  return _dividi(out);
}

RgbaDritti grana(const RgbaDritti& rgba, int width, int height, double quantita) {
  RgbaDritti out = rgba;
  if (!misureValide(rgba, width, height)) return out;
  const double q = std::clamp(finitoOppure(quantita, 0), 0.0, 1.0);
  std::uint64_t stato = 171;
  for (size_t i = 0; i + 3 < out.size(); i += 4) {
    stato = (stato * 1103515245u + 12345u) & 0x7FFFFFFFu;
    if (out[i + 3] == 0) continue;
    const double f = static_cast<double>(stato >> 8) / 8388608.0;
    out[i + 3] = byteArrotondato(out[i + 3] * (1 - q * f));
    const double g = std::round(40 * q * (f - 0.5));
    for (int c = 0; c < 3; ++c) out[i + c] = byteArrotondato(out[i + c] + g);
  }
  return out;
}

RgbaDritti applicaFiltro(const RgbaDritti& rgba, int width, int height, const SceltaFiltro& scelta) {
  switch (scelta.filtro) {
    case FiltroLivello::puntini:
      return puntini(rgba, width, height, scelta.dimensione, scelta.angolo);
    case FiltroLivello::sfoca: {
      const double r = std::clamp(finitoOppure(std::round(scelta.dimensione), 0), -1.0, 1e6);
      return sfoca(rgba, width, height, static_cast<int>(r));
    }
    case FiltroLivello::mosso:
      return mosso(rgba, width, height, scelta.dimensione, scelta.angolo);
    case FiltroLivello::grana:
      return grana(rgba, width, height, scelta.quantita);
  }
  return rgba;
}

}  // namespace orv
