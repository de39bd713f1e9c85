#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {

namespace {

// Counts of the colours around a fill, by a 12-bit key, in the order first counted.
class ColoriDelBordo {
 public:
  void conta(const std::array<int, 3>& c) {
    const int key = (c[0] / 16) * 256 + (c[1] / 16) * 16 + c[2] / 16;
    auto [it, nuovo] = voci_.try_emplace(key);
    if (nuovo) ordine_.push_back(key);
    it->second.n += 1;
    for (int k = 0; k < 3; ++k) it->second.somma[k] += c[k];
  }
  std::optional<std::array<std::uint8_t, 3>> piuFrequente() const {
    const Voce* best = nullptr;
    for (const int key : ordine_) {
      const Voce& v = voci_.at(key);
      if (!best || v.n > best->n) best = &v;
    }
    if (!best) return std::nullopt;
    std::array<std::uint8_t, 3> out{};
    for (int k = 0; k < 3; ++k) out[k] = std::uint8_t(std::round(double(best->somma[k]) / double(best->n)));
    return out;
  }

 private:
  struct Voce {
    long long n = 0;
    std::array<long long, 3> somma{};
  };
  std::map<int, Voce> voci_;
  std::vector<int> ordine_;
};

QImage disegnoCpu(int width, int height, const std::function<void(Canvas&)>& disegno) {
  QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainterCanvas canvas(out);
  disegno(canvas);
  canvas.flush();
  return out;
}

}  // namespace

std::optional<Ricolora> ricoloraDaCampioni(const std::vector<GpuPointerSample>& campioni) {
  std::vector<double> pressures;
  pressures.reserve(campioni.size());
  for (const GpuPointerSample& c : campioni) pressures.push_back(c.pressure);
  return ricoloraDaPressioni(pressures);
}

std::array<int, 3> _nonPremoltiplicato(const std::vector<std::uint8_t>& bgra, std::size_t i) {
  const int a = bgra[i + 3];
  if (a == 0) return {0, 0, 0};
  const auto dritto = [a](int v) { return std::clamp(int(std::round(v * 255.0 / a)), 0, 255); };
  return {dritto(bgra[i + 2]), dritto(bgra[i + 1]), dritto(bgra[i])};
}

std::optional<Ricolora> ricoloraDaPixel(const std::vector<std::uint8_t>& bgra, int width, int height, int x,
                                        int y, const MascheraRiempimento& mask) {
  const std::size_t area = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  if (x < 0 || y < 0 || x >= width || y >= height || bgra.size() < area * 4 || mask.size() < area)
    return std::nullopt;
  const std::size_t s = (std::size_t(y) * width + x) * 4;
  if (bgra[s + 3] <= 32) return std::nullopt;
  const std::array<int, 3> seme = _nonPremoltiplicato(bgra, s);
  const auto dentro = [&](int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; };
  const auto inMaschera = [&](int px, int py) { return mask[std::size_t(py) * width + px] != 0; };
  ColoriDelBordo bordo;
  const auto guarda = [&](int px, int py) {
    if (!dentro(px, py) || inMaschera(px, py)) return;
    const std::size_t i = (std::size_t(py) * width + px) * 4;
    if (bgra[i + 3] < 128) return;
    const std::array<int, 3> c = _nonPremoltiplicato(bgra, i);
    if (std::abs(c[0] - seme[0]) <= 32 && std::abs(c[1] - seme[1]) <= 32 && std::abs(c[2] - seme[2]) <= 32)
      return;
    bordo.conta(c);
  };
  static constexpr std::array<std::array<int, 2>, 4> kDirezioni{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      if (!inMaschera(j, i)) continue;
      for (const auto& [dx, dy] : kDirezioni) {
        if (!dentro(j + dx, i + dy) || inMaschera(j + dx, i + dy)) continue;
        guarda(j + dx, i + dy);
        guarda(j + 2 * dx, i + 2 * dy);
      }
    }
  Ricolora out;
  for (int k = 0; k < 3; ++k) out.seme[k] = std::uint8_t(seme[k]);
  if (const auto linea = bordo.piuFrequente()) {
    out.linea = *linea;
  } else {
    const double luma = 0.3 * seme[0] + 0.59 * seme[1] + 0.11 * seme[2];
    out.linea = luma > 96 ? std::array<std::uint8_t, 3>{0, 0, 0} : std::array<std::uint8_t, 3>{255, 255, 255};
  }
  return out;
}

void riempiSuInchiostro(LivelloGpu& livello, int width, int height,
                        const std::vector<GpuPointerSample>& campioni, const std::array<double, 4>& rgba,
                        const GpuLayerPixels* ora) {
  const std::optional<Ricolora> ricolora = ricoloraDaCampioni(campioni);
  if (!ricolora) {
    // The engine's canvas draws no paths: the fill is drawn by the CPU canvas under the ink
    // of its own bounds (two pixels round them for the anti-aliased rim), read back and
    // handed back as one tile, so neither a canvas-sized picture nor a blend over every
    // pixel of the bounds is drawn on the engine.
    const QRectF bounds = pathDiRiempimento(campioni).boundingRect();
    if (!(bounds.left() < bounds.right()) || !(bounds.top() < bounds.bottom())) return;
    const std::optional<QRectF> area =
        TasselliGpu::aPixelInteri(bounds.adjusted(-2, -2, 2, 2), width, height);
    if (!area) return;
    livello.aggiungiTasselloDallaCpu(
        *area, width, height,
        [&](QImage& sotto) {
          QPainterCanvas c(sotto);
          c.translate(-area->left(), -area->top());
          riempiSuTela(c, campioni, rgba);
          c.flush();
        },
        ora);
    return;
  }
  livello.posaTasselli();
  const GpuImage ink = livello.inchiostroGrezzo();
  if (!ink) return;
  const QPainterPath path = pathDiRiempimento(campioni);
  disegnaSuInchiostro(livello, width, height,
                      [&](TelaGpu& t) { ricoloraSuTelaGpu(t, ink, path, *ricolora, rgba); });
}

void ricoloraSuTelaGpu(TelaGpu& tela, const GpuImage& ink, const QPainterPath& path, const Ricolora& ricolora,
                       const std::array<double, 4>& rgba) {
  const QRectF bounds = path.boundingRect();
  if (!ink || !(bounds.width() > 0) || !(bounds.height() > 0)) return;
  // The engine's canvas clips to no paths: the coverage of the CPU canvas's anti-aliased
  // clip (not of a filled path, whose edge pixels differ) is drawn on the CPU, then the ink
  // under it is swapped for its recoloured self in proportion.
  const GpuImage copertura = immagineDaQImage(disegnoCpu(tela.width(), tela.height(), [&](Canvas& c) {
    c.setTransform(tela.transform());
    c.clipPath(path, true);
    c.drawColor(0xFFFFFFFF, CanvasBlendMode::src);
  }));
  tela.save();
  tela.concat(tela.transform().inverted());
  tela.drawImage(copertura, QPointF(0, 0), pittura(OpGpu::dstOut));
  tela.restore();
  tela.saveLayer(std::nullopt, pittura(OpGpu::plus));
  PaintGpu filtrata = pittura(OpGpu::source);
  filtrata.filtro = matriceRicolora(ricolora, {rgba[0], rgba[1], rgba[2]});
  tela.drawImage(ink, QPointF(0, 0), filtrata);
  tela.save();
  tela.concat(tela.transform().inverted());
  tela.drawImage(copertura, QPointF(0, 0), pittura(OpGpu::dstIn));
  tela.restore();
  tela.restore();
}

}  // namespace orv
