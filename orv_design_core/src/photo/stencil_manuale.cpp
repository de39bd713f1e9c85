#include "orv_design_core/src/photo/stencil_manuale.h"

#include <algorithm>
#include <cmath>

namespace orv {

std::optional<StencilManualeParams> StencilManualeParams::preset(StencilModo modo) {
  StencilManualeParams p;
  switch (modo) {
    case StencilModo::base:
      return p;
    case StencilModo::contorni:
      p.pulizia = 2;
      p.soglia = 0.35;
      p.dettagli = 0.8;
      return p;
    case StencilModo::realismo:
      p.soglia = 0.42;
      p.dettagli = 0.55;
      p.ombre = true;
      p.zone = 4;
      return p;
    case StencilModo::colori:
      break;
  }
  return std::nullopt;
}

std::size_t hashOf(const StencilManualeParams& p) {
  HashMix h;
  h.add(p.mix.r)
      .add(p.mix.g)
      .add(p.mix.b)
      .add(p.nero)
      .add(p.bianco)
      .add(p.medi)
      .add(p.contrasto)
      .add(p.pulizia);
  h.add(std::uint64_t(p.linee))
      .add(p.soglia)
      .add(p.dettagli)
      .add(p.raggioDettagli)
      .add(std::uint64_t(p.ombre));
  h.add(std::uint64_t(std::int64_t(p.zone)))
      .add(std::uint64_t(p.neriPieni))
      .add(std::uint64_t(std::int64_t(p.spessore)));
  return h.value();
}

PianoStencil StencilManuale::piano(const StencilManualeParams& p, int width, int height, double scale,
                                   StencilParte parte) {
  PianoStencil out;
  const double s = std::clamp(scale, 0.05, 1.0);
  if (p.pulizia * s > 0.05) out.pulizia = p.pulizia * s;
  out.dettagli = std::clamp(p.raggioDettagli * s, 0.5, 64.0);
  const double t = p.spessore * s;
  if (std::abs(t) >= 0.5)
    out.spessore = t > 0 ? FiltroImmagine::erosione(t) : FiltroImmagine::dilatazione(-t);
  const float zone = float(std::clamp(p.zone, 2, 6));
  out.tone = {float(width),
              float(height),
              float(p.mix.r),
              float(p.mix.g),
              float(p.mix.b),
              float(std::clamp(p.dettagli, 0.0, 1.0)),
              float(std::clamp(p.nero, 0.0, 0.98)),
              float(std::clamp(p.bianco, 0.02, 1.0)),
              float(std::clamp(p.medi, 0.1, 9.99)),
              float(std::clamp(p.soglia, 0.0, 1.0)),
              zone,
              float(std::clamp(p.contrasto, -1.0, 1.0)),
              0,
              0};
  out.edges = {float(width),
               float(height),
               p.linee && parte != StencilParte::ombre ? 1.0f : 0.0f,
               p.ombre && parte != StencilParte::linee ? 1.0f : 0.0f,
               p.neriPieni ? 1.0f : 0.0f,
               zone};
  return out;
}

std::optional<QImage> StencilManuale::render(const QImage& image, const StencilManualeParams& params,
                                             double scale, StencilParte parte) {
  std::optional<FotoShader> tone = PhotoGpu::shader(QStringLiteral("stencil_tone"));
  std::optional<FotoShader> edges = PhotoGpu::shader(QStringLiteral("stencil_edges"));
  if (!tone || !edges || image.isNull()) return std::nullopt;
  const int w = image.width();
  const int h = image.height();
  const PianoStencil plan = piano(params, w, h, scale, parte);
  const QImage source =
      plan.pulizia ? PhotoGpu::filtered(image, FiltroImmagine::sfocatura(*plan.pulizia)) : image;
  const QImage detail = PhotoGpu::filtered(source, FiltroImmagine::sfocatura(plan.dettagli));
  for (int i = 0; i < 14; ++i) tone->setFloat(i, plan.tone[std::size_t(i)]);
  tone->setImageSampler(0, source);
  tone->setImageSampler(1, detail);
  const std::optional<QImage> toned = PhotoGpu::drawShader(*tone, w, h);
  if (!toned) return std::nullopt;
  for (int i = 0; i < 6; ++i) edges->setFloat(i, plan.edges[std::size_t(i)]);
  edges->setImageSampler(0, *toned);
  std::optional<QImage> drawn = PhotoGpu::drawShader(*edges, w, h);
  if (!drawn) return std::nullopt;
  if (plan.spessore) drawn = PhotoGpu::filtered(*drawn, *plan.spessore);
  return PhotoGpu::filtered(*drawn, FiltroImmagine::colori(matriceInchiostro()));
}

QImage StencilManuale::mappaChiariScuri(const QImage& image, const MonoMix& mix) {
  return PhotoGpu::filtered(image, FiltroImmagine::colori(matriceChiariScuri(mix)));
}

std::array<double, 20> StencilManuale::matriceChiariScuri(const MonoMix& m) {
  return {-2 * m.r, -2 * m.g, -2 * m.b, 0, 510,  //
          2 * m.r,  2 * m.g,  2 * m.b,  0, 0,    //
          0,        0,        0,        0, 0,    //
          0,        0,        0,        1, 0};
}

std::array<double, 20> StencilManuale::matriceInchiostro() {
  return {0,  0, 0, 0, 0,  //
          0,  0, 0, 0, 0,  //
          0,  0, 0, 0, 0,  //
          -1, 0, 0, 0, 255};
}

}  // namespace orv
