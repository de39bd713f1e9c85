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
  // The scale's colour for every grey level as the three bytes of a pixel, its alpha, and
  // the grey level's three weighted parts: level = round((299 R + 587 G + 114 B) / 1000),
  // in integers (the sum is never negative, so adding 500 rounds halves up).
  std::array<std::uint32_t, 256> colore{};
  std::array<std::uint32_t, 256> alfa{};
  std::array<std::uint32_t, 256> pesoR{}, pesoG{}, pesoB{};
  bool opaca = true;
  for (int g = 0; g < 256; ++g) {
    const quint32 c = coloreNellaScala(scala, g / 255.0);
    colore[g] =
        std::uint32_t(byteDi(c, 16)) | std::uint32_t(byteDi(c, 8)) << 8 | std::uint32_t(byteDi(c, 0)) << 16;
    alfa[g] = std::uint32_t(byteDi(c, 24));
    opaca = opaca && alfa[g] == 255;
    pesoR[g] = 299u * std::uint32_t(g);
    pesoG[g] = 587u * std::uint32_t(g);
    pesoB[g] = 114u * std::uint32_t(g) + 500u;
  }
  std::vector<std::uint8_t> out(rgba.size(), 0);
  const std::size_t pixels = rgba.size() / 4;
  const std::uint8_t* in = rgba.data();
  std::uint8_t* to = out.data();
  for (std::size_t i = 0; i < pixels; ++i, in += 4, to += 4) {
    const std::uint32_t a = in[3];
    const std::uint32_t g = (pesoR[in[0]] + pesoG[in[1]] + pesoB[in[2]]) / 1000u;
    // round(a × alpha / 255): the product over 255 is never exactly a half. An opaque
    // scale keeps the pixel's alpha as it is.
    const std::uint32_t alpha = opaca ? a : (a * alfa[g] + 127u) / 255u;
    // A transparent pixel stays all zero.
    const std::uint32_t pixel = a == 0 ? 0u : colore[g] | alpha << 24;
    to[0] = std::uint8_t(pixel);
    to[1] = std::uint8_t(pixel >> 8);
    to[2] = std::uint8_t(pixel >> 16);
    to[3] = std::uint8_t(pixel >> 24);
  }
  return out;
}

}  // namespace orv
