#include "orv_design_core/src/gpu/motore/ricolora.h"

#include <cmath>

namespace orv {
namespace {

std::string lista(const std::array<std::uint8_t, 3>& c) {
  return "[" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + "]";
}

}  // namespace

std::string Ricolora::toString() const {
  return "Ricolora(seme: " + lista(seme) + ", linea: " + lista(linea) + ")";
}

std::array<double, 3> pressioniRicolora(const Ricolora& r) {
  const std::uint8_t b[6] = {r.seme[0], r.seme[1], r.seme[2], r.linea[0], r.linea[1], r.linea[2]};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = -2.0 - (b[2 * i] * 256.0 + b[2 * i + 1]);
  return out;
}

std::optional<Ricolora> ricoloraDaPressioni(const std::vector<double>& pressures) {
  std::vector<std::uint8_t> bytes;
  for (double value : pressures) {
    if (!(value <= -1.5) || bytes.size() >= 6) break;
    const double n = std::round(-2.0 - value);
    if (!(n >= 0 && n <= 65535)) return std::nullopt;
    const int v = static_cast<int>(n);
    bytes.push_back(static_cast<std::uint8_t>(v / 256));
    bytes.push_back(static_cast<std::uint8_t>(v % 256));
  }
  if (bytes.size() < 6) return std::nullopt;
  return Ricolora{{bytes[0], bytes[1], bytes[2]}, {bytes[3], bytes[4], bytes[5]}};
}

}  // namespace orv
