#pragma once

// The recolour data of a bucket fill made on the layer that holds the lines, and its
// encoding in a stroke's pressures.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct Ricolora {
  std::array<std::uint8_t, 3> seme{};   // seed colour, red, green, blue
  std::array<std::uint8_t, 3> linea{};  // line colour
  // "Ricolora(seme: [r, g, b], linea: [r, g, b])".
  std::string toString() const;
  friend bool operator==(const Ricolora&, const Ricolora&) = default;
};

// Three values of -2 - (b0 x 256 + b1) for the byte pairs of seme then linea.
std::array<double, 3> pressioniRicolora(const Ricolora& ricolora);

// Reads leading values of -1.5 or less; nothing unless six bytes come out.
std::optional<Ricolora> ricoloraDaPressioni(const std::vector<double>& pressures);

}  // namespace orv
