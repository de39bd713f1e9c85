#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"

namespace orv {

namespace {

using CacheDegliAtlanti =
    std::map<std::weak_ptr<const std::vector<float>>, std::shared_ptr<const AtlanteIsole>, std::owner_less<>>;

CacheDegliAtlanti& cacheDegliAtlanti() {
  static CacheDegliAtlanti cache;
  return cache;
}

struct HashDellaCoppia {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& c) const {
    return std::hash<std::int64_t>{}(c.first) * 0x9E3779B97F4A7C15ull ^ std::hash<std::int64_t>{}(c.second);
  }
};

// Texture coordinates that round to the same 2^-20 step weld into one number; a coordinate
// that is not finite (or too far to round) welds with nothing.
std::vector<std::int32_t> saldaLeCoordinate(const std::vector<float>& uvs) {
  const std::size_t n = uvs.size() / 2;
  std::vector<std::int32_t> saldato(n);
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::int32_t, HashDellaCoppia> numeri;
  numeri.reserve(n);
  std::int32_t prossimo = 0;
  constexpr double kPasso = 1048576.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = std::round(double(uvs[2 * i]) * kPasso), v = std::round(double(uvs[2 * i + 1]) * kPasso);
    if (!std::isfinite(u) || !std::isfinite(v) || std::fabs(u) > 9e15 || std::fabs(v) > 9e15) {
      saldato[i] = prossimo++;
      continue;
    }
    const auto [it, nuovo] = numeri.try_emplace({std::int64_t(u), std::int64_t(v)}, prossimo);
    if (nuovo) ++prossimo;
    saldato[i] = it->second;
  }
  return saldato;
}

std::int32_t trova(std::vector<std::int32_t>& genitore, std::int32_t x) {
  while (genitore[std::size_t(x)] != x) {
    genitore[std::size_t(x)] = genitore[std::size_t(genitore[std::size_t(x)])];
    x = genitore[std::size_t(x)];
  }
  return x;
}

QPointF uvDi(const std::vector<float>& uvs, std::int32_t v) {
  return {uvs[2 * std::size_t(v)], uvs[2 * std::size_t(v) + 1]};
}

// The cells of a w × h window at (x0, y0) a triangle scaled by `scala` can touch: its box
// widened by the 0.75 cell every edge is widened by, within the window; none when it has a
// corner that is not finite or touches no cell.
struct Finestra {
  int c0, c1, r0, r1;
  std::int64_t celle() const { return std::int64_t(c1 - c0 + 1) * std::int64_t(r1 - r0 + 1); }
};

std::optional<Finestra> finestraDi(const QPointF (&p)[3], int x0, int y0, int w, int h) {
  for (const QPointF& q : p) {
    if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return std::nullopt;
  }
  const auto finestra = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, double(lo) - 1, double(hi) + 1));
  };
  const Finestra f{
      std::max(x0, finestra(std::floor(std::min({p[0].x(), p[1].x(), p[2].x()}) - 0.75), x0, x0 + w)),
      std::min(x0 + w - 1, finestra(std::floor(std::max({p[0].x(), p[1].x(), p[2].x()}) + 0.75), x0, x0 + w)),
      std::max(y0, finestra(std::floor(std::min({p[0].y(), p[1].y(), p[2].y()}) - 0.75), y0, y0 + h)),
      std::min(y0 + h - 1,
               finestra(std::floor(std::max({p[0].y(), p[1].y(), p[2].y()}) + 0.75), y0, y0 + h))};
  if (f.c0 > f.c1 || f.r0 > f.r1) return std::nullopt;
  return f;
}

std::int64_t celleDaVisitare(QPointF a, QPointF b, QPointF c, double scala, int x0, int y0, int w, int h) {
  const QPointF p[3] = {a * scala, b * scala, c * scala};
  const std::optional<Finestra> f = finestraDi(p, x0, y0, w, h);
  return f ? f->celle() : 0;
}

// Visits every cell of the triangle's window; returns how many.
template <typename F>
std::int64_t celleDelTriangolo(QPointF a, QPointF b, QPointF c, double scala, int x0, int y0, int w, int h,
                               F&& cella) {
  const QPointF p[3] = {a * scala, b * scala, c * scala};
  const std::optional<Finestra> f = finestraDi(p, x0, y0, w, h);
  if (!f) return 0;
  const int c0 = f->c0, c1 = f->c1, r0 = f->r0, r1 = f->r1;
  const double area2 =
      (p[2].y() - p[0].y()) * (p[1].x() - p[0].x()) - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
  const double s = area2 >= 0 ? 1.0 : -1.0;
  double lunghezza[3];
  for (int e = 0; e < 3; ++e) {
    const QPointF d = p[(e + 1) % 3] - p[e];
    lunghezza[e] = std::hypot(d.x(), d.y());
  }
  const bool degenere =
      std::fabs(area2) < 1e-9 || lunghezza[0] < 1e-9 || lunghezza[1] < 1e-9 || lunghezza[2] < 1e-9;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      bool dentro = true;
      if (!degenere) {
        const QPointF centro(col + 0.5, row + 0.5);
        for (int e = 0; e < 3 && dentro; ++e) {
          const QPointF pa = p[e], pb = p[(e + 1) % 3];
          const double croce =
              (pb.x() - pa.x()) * (centro.y() - pa.y()) - (pb.y() - pa.y()) * (centro.x() - pa.x());
          dentro = s * croce / lunghezza[e] >= -0.75;
        }
      }
      if (dentro) cella((row - y0) * w + (col - x0));
    }
  }
  return f->celle();
}

void aggiungiContorni(QPainterPath& path, const MascheraRiempimento& celle, int w, int h, QPointF origine,
                      double scala) {
  for (const Contorno& c : contorniMaschera(celle, w, h, 0.5)) {
    if (c.size() < 3) continue;
    path.moveTo(c[0] * scala + origine);
    for (std::size_t i = 1; i < c.size(); ++i) path.lineTo(c[i] * scala + origine);
    path.closeSubpath();
  }
}

}  // namespace

std::shared_ptr<const AtlanteIsole> AtlanteIsole::di(const MagliaGlb& maglia) {
  if (!maglia.hasUv || maglia.indices->empty()) return nullptr;
  CacheDegliAtlanti& cache = cacheDegliAtlanti();
  if (const auto found = cache.find(maglia.uvs); found != cache.end()) return found->second;
  auto atlante = costruisci(maglia.uvs, maglia.indices);
  if (!atlante) return nullptr;
  std::erase_if(cache, [](const auto& voce) { return voce.first.expired(); });
  cache.emplace(maglia.uvs, atlante);
  return atlante;
}

std::shared_ptr<const AtlanteIsole> AtlanteIsole::costruisci(const ListaMaglia<float>& uvsLista,
                                                             const ListaMaglia<std::int32_t>& indicesLista) {
  if (!uvsLista || !indicesLista) return nullptr;
  const std::vector<float>& uvs = *uvsLista;
  const std::vector<std::int32_t>& idx = *indicesLista;
  const std::size_t n = uvs.size() / 2;
  const auto buono = [&](std::size_t t) {
    return std::all_of(idx.begin() + std::ptrdiff_t(t), idx.begin() + std::ptrdiff_t(t + 3),
                       [n](std::int32_t v) { return v >= 0 && static_cast<std::size_t>(v) < n; });
  };
  const std::vector<std::int32_t> saldato = saldaLeCoordinate(uvs);
  std::vector<std::int32_t> genitore(n);
  for (std::size_t i = 0; i < n; ++i) genitore[i] = std::int32_t(i);
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (!buono(t)) continue;
    const std::int32_t r0 = trova(genitore, saldato[std::size_t(idx[t])]);
    genitore[std::size_t(trova(genitore, saldato[std::size_t(idx[t + 1])]))] = r0;
    genitore[std::size_t(trova(genitore, saldato[std::size_t(idx[t + 2])]))] = r0;
  }
  std::vector<std::uint8_t> isolaDellaRadice(n, 0);
  int isole = 0;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (!buono(t)) continue;
    std::uint8_t& numero = isolaDellaRadice[std::size_t(trova(genitore, saldato[std::size_t(idx[t])]))];
    if (numero != 0) continue;
    if (++isole > 254) return nullptr;
    numero = static_cast<std::uint8_t>(isole);
  }
  std::int64_t daVisitare = 0;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (buono(t))
      daVisitare += celleDaVisitare(uvDi(uvs, idx[t]), uvDi(uvs, idx[t + 1]), uvDi(uvs, idx[t + 2]), kLato, 0,
                                    0, kLato, kLato);
  }
  if (daVisitare > kStratiGriglia * kLato * kLato + kLavoroPerTriangolo * std::int64_t(idx.size() / 3))
    return nullptr;
  std::shared_ptr<AtlanteIsole> a(new AtlanteIsole());
  a->uvs_ = uvsLista;
  a->indices_ = indicesLista;
  a->griglia_.assign(std::size_t(kLato) * kLato, 0);
  a->isoleDeiTriangoli_.assign(idx.size() / 3, 0);
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (!buono(t)) continue;
    const std::uint8_t isola = isolaDellaRadice[std::size_t(trova(genitore, saldato[std::size_t(idx[t])]))];
    a->isoleDeiTriangoli_[t / 3] = isola;
    a->lavoro_ += celleDelTriangolo(uvDi(uvs, idx[t]), uvDi(uvs, idx[t + 1]), uvDi(uvs, idx[t + 2]), kLato, 0,
                                    0, kLato, kLato, [&](int cella) {
                                      std::uint8_t& g = a->griglia_[std::size_t(cella)];
                                      if (g == 0) {
                                        g = isola;
                                      } else if (g != isola) {
                                        g = 255;
                                      }
                                    });
  }
  return a;
}

int AtlanteIsole::isolaIn(QPointF uv) const {
  const double x = std::floor(uv.x() * kLato), y = std::floor(uv.y() * kLato);
  if (!(x >= 0 && x < kLato && y >= 0 && y < kLato)) return 0;
  return griglia_[std::size_t(y) * kLato + std::size_t(x)];
}

bool AtlanteIsole::soloSu(QPointF uv, int isola, double raggio) const {
  if (!vera(isola)) return false;
  const double r = raggio * kLato + 0.75;
  const double cx = uv.x() * kLato, cy = uv.y() * kLato;
  if (!(r <= 32) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
  const int y0 = static_cast<int>(std::max(std::floor(cy - r), 0.0));
  const int y1 = static_cast<int>(std::min(std::floor(cy + r), double(kLato - 1)));
  const int x0 = static_cast<int>(std::max(std::floor(cx - r), 0.0));
  const int x1 = static_cast<int>(std::min(std::floor(cx + r), double(kLato - 1)));
  for (int row = y0; row <= y1; ++row) {
    for (int col = x0; col <= x1; ++col) {
      if (std::hypot(col + 0.5 - cx, row + 0.5 - cy) > r) continue;
      const int g = griglia_[std::size_t(row) * kLato + std::size_t(col)];
      if (g != 0 && g != isola) return false;
    }
  }
  return true;
}

std::shared_ptr<const QPainterPath> AtlanteIsole::contorno(int isola, const Maschera& maschera) const {
  Contorni* cache = &contorni_;
  if (maschera) {
    std::erase_if(perMaschera_, [](const auto& voce) { return voce.first.expired(); });
    cache = &perMaschera_[maschera];
  }
  if (const auto found = cache->find(isola); found != cache->end()) return found->second;
  auto fatto = traccia(isola, maschera.get());
  cache->emplace(isola, fatto);
  return fatto;
}

std::shared_ptr<const QPainterPath> AtlanteIsole::traccia(int isola,
                                                          const std::vector<std::uint8_t>* maschera) const {
  if (!vera(isola)) return nullptr;
  const auto uvsLista = uvs_.lock();
  const auto indicesLista = indices_.lock();
  if (!uvsLista || !indicesLista) return nullptr;
  const std::vector<float>& uvs = *uvsLista;
  const std::vector<std::int32_t>& idx = *indicesLista;
  std::vector<std::size_t> triangoli;
  double minU = 0, minV = 0, maxU = 0, maxV = 0;
  for (std::size_t t = 0; t < isoleDeiTriangoli_.size(); ++t) {
    if (isoleDeiTriangoli_[t] != isola) continue;
    if (maschera && (t >= maschera->size() || (*maschera)[t] != 1)) continue;
    for (std::size_t k = 3 * t; k < 3 * t + 3; ++k) {
      const QPointF p = uvDi(uvs, idx[k]);
      if (triangoli.empty() && k == 3 * t) {
        minU = maxU = p.x();
        minV = maxV = p.y();
      }
      minU = std::min(minU, p.x());
      maxU = std::max(maxU, p.x());
      minV = std::min(minV, p.y());
      maxV = std::max(maxV, p.y());
    }
    triangoli.push_back(t);
  }
  if (triangoli.empty()) return maschera ? std::make_shared<const QPainterPath>() : nullptr;
  constexpr double s = kLatoContorno;
  const auto entro = [](double v) { return std::isfinite(v) ? std::clamp(v, -4.0, s + 4) : 0.0; };
  const int x0 = std::max(static_cast<int>(std::floor(entro(minU * s))) - 2, 0);
  const int y0 = std::max(static_cast<int>(std::floor(entro(minV * s))) - 2, 0);
  const int x1 = std::min(static_cast<int>(std::ceil(entro(maxU * s))) + 2, kLatoContorno);
  const int y1 = std::min(static_cast<int>(std::ceil(entro(maxV * s))) + 2, kLatoContorno);
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  if (x1 <= x0 || y1 <= y0) return std::make_shared<const QPainterPath>(path);
  const int w = x1 - x0, h = y1 - y0;
  std::int64_t daVisitare = 0;
  for (const std::size_t t : triangoli) {
    daVisitare += celleDaVisitare(uvDi(uvs, idx[3 * t]), uvDi(uvs, idx[3 * t + 1]), uvDi(uvs, idx[3 * t + 2]),
                                  s, x0, y0, w, h);
  }
  if (daVisitare > kStratiContorno * kLatoContorno * kLatoContorno +
                       kLavoroPerTriangolo * std::int64_t(triangoli.size())) {
    return std::make_shared<const QPainterPath>(dallaGriglia(isola));
  }
  MascheraRiempimento celle(std::size_t(w) * std::size_t(h), 0);
  for (const std::size_t t : triangoli) {
    lavoro_ += celleDelTriangolo(uvDi(uvs, idx[3 * t]), uvDi(uvs, idx[3 * t + 1]), uvDi(uvs, idx[3 * t + 2]),
                                 s, x0, y0, w, h, [&](int cella) { celle[std::size_t(cella)] = 1; });
  }
  aggiungiContorni(path, celle, w, h, QPointF(x0, y0), 1);
  return std::make_shared<const QPainterPath>(path);
}

QPainterPath AtlanteIsole::dallaGriglia(int isola) const {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  MascheraRiempimento celle(griglia_.size(), 0);
  for (std::size_t i = 0; i < griglia_.size(); ++i) celle[i] = griglia_[i] == isola ? 1 : 0;
  lavoro_ += std::int64_t(griglia_.size());
  aggiungiContorni(path, celle, kLato, kLato, QPointF(0, 0), double(kLatoContorno) / kLato);
  return path;
}

}  // namespace orv
