#include "orv_design_core/src/corpo/arto_steso.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/triangle_rasteriser.h"

namespace orv {

using namespace arto;

namespace {

constexpr double kPxPerCm = 40;
constexpr double kLatoMassimo = 4096;
constexpr std::uint32_t kPelleNuda = 0xFFF2E7DE;

// A vertex laid flat: its height along the axis and its flat position in pixels.
struct Piatto {
  double h = 0;
  double x = 0;
  double y = 0;
};

}  // namespace

namespace arto {

double raggioAllAltezza(const std::vector<AnelloArto>& anelli, double h) {
  if (anelli.empty()) return 0;
  if (h <= anelli.front().altezza) return anelli.front().raggio();
  if (h >= anelli.back().altezza) return anelli.back().raggio();
  for (std::size_t i = 0; i + 1 < anelli.size(); ++i) {
    const AnelloArto& a = anelli[i];
    const AnelloArto& b = anelli[i + 1];
    if (a.altezza <= h && h <= b.altezza) {
      if (b.altezza - a.altezza < 1e-12) return a.raggio();
      return a.raggio() + (b.raggio() - a.raggio()) * (h - a.altezza) / (b.altezza - a.altezza);
    }
  }
  return anelli.back().raggio();
}

}  // namespace arto

QSizeF MagliaStesa::dimensioneCm() const {
  if (!(pxPerCm > 0)) return QSizeF(0, 0);
  return QSizeF(dimensione.width() / pxPerCm, dimensione.height() / pxPerCm);
}

MagliaStesa stendiArtoInPiano(const std::vector<AnelloArto>& anelli, const AsseArto& asse,
                              const std::vector<std::int32_t>& indices, const std::vector<float>& positions,
                              const std::vector<float>& uvs, QSizeF texture, double altezzaA,
                              double cmPerUnita, double altezzaDa) {
  if (anelli.size() < 2 || !(cmPerUnita > 0)) return {};
  const Vettore3& d = asse.direzione;
  const auto [e1, e2] = cornice(d);
  const double dh = anelli.back().altezza - anelli.front().altezza;
  const double s = std::abs(dh) > 1e-9 ? (anelli.back().raggio() - anelli.front().raggio()) / dh : 0;
  const double k = std::sqrt(s * s + 1);
  const double scala = cmPerUnita * kPxPerCm;
  const auto nVertici = static_cast<std::int64_t>(positions.size() / 3);

  const auto piatto = [&](std::int32_t i) -> std::optional<Piatto> {
    if (i < 0 || i >= nVertici) return std::nullopt;
    const Vettore3 p = vertice(positions, i);
    const double h = asse.altezzaDi(p[0], p[1], p[2]);
    const Vettore3 o = meno(p, asse.origine);
    const Vettore3 r{o[0] - d[0] * h, o[1] - d[1] * h, o[2] - d[2] * h};
    const double a = std::atan2(scalare(r, e2), scalare(r, e1));
    return Piatto{h, a * raggioAllAltezza(anelli, h) * scala, (h - altezzaDa) * k * scala};
  };
  const auto texel = [&](std::int32_t i) -> std::optional<QPointF> {
    if (uvs.empty()) return QPointF(0, 0);
    if (2 * static_cast<std::int64_t>(i) + 1 >= static_cast<std::int64_t>(uvs.size())) return std::nullopt;
    return QPointF(uvs[2 * i] * texture.width(), uvs[2 * i + 1] * texture.height());
  };

  MagliaStesa out;
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  std::vector<double> xy;
  for (std::size_t j = 0; j + 2 < indices.size(); j += 3) {
    std::array<Piatto, 3> v;
    std::array<QPointF, 3> t;
    bool buono = true;
    for (int q = 0; q < 3 && buono; ++q) {
      const auto f = piatto(indices[j + q]);
      const auto u = f ? texel(indices[j + q]) : std::nullopt;
      buono = f && u && f->h >= altezzaDa - 1e-9 && f->h <= altezzaA + 1e-9;
      if (buono) {
        v[q] = *f;
        t[q] = *u;
      }
    }
    if (!buono) continue;
    for (int q = 1; q < 3; ++q) {
      const double giro = 2 * std::numbers::pi * raggioAllAltezza(anelli, v[q].h) * scala;
      if (!(giro > 0)) continue;
      while (v[q].x - v[0].x > giro / 2) v[q].x -= giro;
      while (v[0].x - v[q].x > giro / 2) v[q].x += giro;
    }
    for (int q = 0; q < 3; ++q) {
      xy.push_back(v[q].x);
      xy.push_back(v[q].y);
      out.uv.push_back(static_cast<float>(t[q].x()));
      out.uv.push_back(static_cast<float>(t[q].y()));
      minX = std::min(minX, v[q].x);
      maxX = std::max(maxX, v[q].x);
      minY = std::min(minY, v[q].y);
      maxY = std::max(maxY, v[q].y);
    }
    ++out.triangoli;
  }
  if (out.triangoli == 0 || !std::isfinite(minX)) return {};
  const double w = maxX - minX;
  const double h = maxY - minY;
  const double lato = std::max(w, h);
  const double f = lato > kLatoMassimo ? kLatoMassimo / lato : 1;
  out.xy.reserve(xy.size());
  for (std::size_t i = 0; i < xy.size(); i += 2) {
    out.xy.push_back(static_cast<float>((xy[i] - minX) * f));
    out.xy.push_back(static_cast<float>((xy[i + 1] - minY) * f));
  }
  out.dimensione = QSizeF(w * f, h * f);
  out.pxPerCm = kPxPerCm * f;
  return out;
}

MagliaStesa stendiSuOrdine(const OrdineDiStesura& o) {
  static const std::vector<float> kNessunFloat;
  static const std::vector<std::int32_t> kNessunIndice;
  const StencilMeshData& m = o.maglia;
  return stendiArtoInPiano(o.anelli, o.asse, m.indices ? *m.indices : kNessunIndice,
                           m.positions ? *m.positions : kNessunFloat, m.uvs ? *m.uvs : kNessunFloat,
                           QSizeF(static_cast<double>(m.texWidth), static_cast<double>(m.texHeight)),
                           o.altezzaA, o.cmPerUnita, o.altezzaDa);
}

QCoro::Task<MagliaStesa> stendiFuoriDalFilo(OrdineDiStesura ordine) {
  co_return co_await calcolaFuoriDalFilo(std::move(ordine),
                                         [](OrdineDiStesura o) { return stendiSuOrdine(o); });
}

std::optional<QImage> disegnaArtoSteso(const MagliaStesa& steso, const std::optional<QImage>& pelle) {
  const double w = std::ceil(steso.dimensione.width());
  const double h = std::ceil(steso.dimensione.height());
  if (steso.triangoli <= 0 || !(w > 1) || !(h > 1)) return std::nullopt;
  // Clear pixels straight from the allocator's zeroed pages: no pass over the 13 MB of a
  // large limb to clear them, nor one to find them clear before drawing.
  const qsizetype riga = qsizetype(w) * 4;
  void* pixel = std::calloc(std::size_t(riga) * std::size_t(h), 1);
  if (!pixel) return std::nullopt;
  QImage out(
      static_cast<uchar*>(pixel), static_cast<int>(w), static_cast<int>(h), riga,
      QImage::Format_ARGB32_Premultiplied, [](void* bits) { std::free(bits); }, pixel);
  CanvasVertices mesh;
  const bool conPelle = pelle && !pelle->isNull();
  const auto punti = [](const std::vector<float>& xy, std::vector<QPointF>& out) {
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) out.emplace_back(xy[i], xy[i + 1]);
  };
  // The texture positions are read out on a worker while the positions are read here: a large
  // limb's two lists of points are fresh memory, most of their cost the first touch of it.
  // Both lists are reserved here, so they come from this thread's heap like the rest.
  mesh.positions.reserve(steso.xy.size() / 2);
  if (conPelle) mesh.texCoords.reserve(steso.uv.size() / 2);
  QFuture<void> texel;
  if (conPelle) texel = QtConcurrent::run([&] { punti(steso.uv, mesh.texCoords); });
  punti(steso.xy, mesh.positions);
  texel.waitForFinished();
  // Drawn straight into the clear pixels, smoothly sampled: what a canvas's source-over draw
  // of the mesh onto a clear image gives.
  rasteriseTexturedTriangles(out, QTransform(), mesh, conPelle ? *pelle : QImage(), true, 1.0f, QRect(),
                             conPelle ? 0xFF000000 : kPelleNuda);
  return out;
}

}  // namespace orv
