#include "orv_design_core/src/gpu/motore/stamps/secchiello_intelligente.h"

namespace orv {

namespace {

constexpr std::int64_t kLontano = std::int64_t(1) << 30;

// One line of `ingrossa`: every cell within `radius` of a set cell, looked at `count`
// cells apart by `stride`.
void ingrossaLinea(const MascheraRiempimento& in, MascheraRiempimento& out, std::size_t first,
                   std::size_t stride, int count, int radius) {
  std::int64_t ultimo = -kLontano;
  for (int i = 0; i < count; ++i) {
    if (in[first + std::size_t(i) * stride]) ultimo = i;
    if (i - ultimo <= radius) out[first + std::size_t(i) * stride] = 1;
  }
  std::int64_t prossimo = kLontano;
  for (int i = count - 1; i >= 0; --i) {
    if (in[first + std::size_t(i) * stride]) prossimo = i;
    if (prossimo - i <= radius) out[first + std::size_t(i) * stride] = 1;
  }
}

}  // namespace

MascheraRiempimento ingrossa(const MascheraRiempimento& mask, int width, int height, int radius) {
  if (radius < 1 || width <= 0 || height <= 0 || mask.size() < std::size_t(width) * std::size_t(height))
    return mask;
  MascheraRiempimento righe(mask.size(), 0);
  for (int y = 0; y < height; ++y) ingrossaLinea(mask, righe, std::size_t(y) * width, 1, width, radius);
  MascheraRiempimento out(mask.size(), 0);
  for (int x = 0; x < width; ++x)
    ingrossaLinea(righe, out, std::size_t(x), std::size_t(width), height, radius);
  return out;
}

MascheraRiempimento mascheraIntelligente(const std::vector<std::uint8_t>& pixels, int width, int height,
                                         int x, int y, int tolleranza, int chiudiBuchi, int margine) {
  if (chiudiBuchi <= 0) return mascheraRiempimento(pixels, width, height, x, y, margine, tolleranza);
  const std::size_t area = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  if (area == 0 || x < 0 || y < 0 || x >= width || y >= height || pixels.size() < area * 4)
    return MascheraRiempimento(area, 0);
  const std::size_t s = std::size_t(y) * width + x;
  const std::array<std::uint8_t, 4> seme{pixels[s * 4], pixels[s * 4 + 1], pixels[s * 4 + 2],
                                         pixels[s * 4 + 3]};
  MascheraRiempimento barriera(area, 0);
  for (std::size_t i = 0; i < area; ++i) barriera[i] = simileAlSeme(pixels, i, seme, tolleranza) ? 0 : 1;
  const MascheraRiempimento spessa = ingrossa(barriera, width, height, chiudiBuchi);
  if (spessa[s]) return mascheraRiempimento(pixels, width, height, x, y, margine, tolleranza);
  MascheraRiempimento zona(area, 0);
  std::vector<std::size_t> stack{s};
  zona[s] = 1;
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    const std::size_t cx = i % width;
    const auto visita = [&](std::size_t j) {
      if (zona[j] || spessa[j]) return;
      zona[j] = 1;
      stack.push_back(j);
    };
    if (cx > 0) visita(i - 1);
    if (cx + 1 < std::size_t(width)) visita(i + 1);
    if (i >= std::size_t(width)) visita(i - width);
    if (i + width < area) visita(i + width);
  }
  MascheraRiempimento out = ingrossa(zona, width, height, chiudiBuchi);
  for (std::size_t i = 0; i < area; ++i)
    if (barriera[i]) out[i] = 0;
  return margine > 0 ? ingrossa(out, width, height, margine) : out;
}

}  // namespace orv
