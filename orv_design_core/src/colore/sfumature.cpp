#include "orv_design_core/src/colore/sfumature.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

int byteDi(quint32 c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}

}  // namespace

quint32 coloreNellaScala(const std::vector<quint32>& scala, double t) {
  const int n = static_cast<int>(scala.size());
  if (n == 0) return 0;
  if (n == 1) return scala.front();
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  const double p = t * (n - 1);
  const int i = std::min(static_cast<int>(std::floor(p)), n - 2);
  const double f = p - i;
  quint32 out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const int u = byteDi(scala[i], shift);
    const int v = byteDi(scala[i + 1], shift);
    const int c = std::clamp(static_cast<int>(std::round(u + (v - u) * f)), 0, 255);
    out |= static_cast<quint32>(c) << shift;
  }
  return out;
}

std::vector<std::uint8_t> coloriAlPostoDeiGrigi(const std::vector<std::uint8_t>& rgba,
                                                const std::vector<quint32>& scala) {
  std::array<quint32, 256> tabella{};
  for (int g = 0; g < 256; ++g) tabella[g] = coloreNellaScala(scala, g / 255.0);

  std::vector<std::uint8_t> out(rgba.size(), 0);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int a = rgba[i + 3];
    if (a == 0) continue;
    const double luma = (299.0 * rgba[i] + 587.0 * rgba[i + 1] + 114.0 * rgba[i + 2]) / 1000.0;
    const quint32 c = tabella[std::clamp(static_cast<int>(std::round(luma)), 0, 255)];
    out[i] = static_cast<std::uint8_t>(byteDi(c, 16));
    out[i + 1] = static_cast<std::uint8_t>(byteDi(c, 8));
    out[i + 2] = static_cast<std::uint8_t>(byteDi(c, 0));
    out[i + 3] = static_cast<std::uint8_t>(std::round(a * byteDi(c, 24) / 255.0));
  }
  return out;
}

}  // namespace orv
