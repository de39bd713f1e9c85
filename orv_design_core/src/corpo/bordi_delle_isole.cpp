#include "orv_design_core/src/corpo/bordi_delle_isole.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace orv {

namespace {

using CacheDeiBordi = std::map<std::weak_ptr<const std::vector<std::int32_t>>,
                               std::shared_ptr<const BordiDelleIsole>, std::owner_less<>>;

CacheDeiBordi& cacheDeiBordi() {
  static CacheDeiBordi cache;
  return cache;
}

QPointF texelDi(const std::vector<float>& uvs, std::int32_t v, int larghezza, int altezza, bool& ok) {
  if (v < 0 || 2 * static_cast<std::size_t>(v) + 1 >= uvs.size()) {
    ok = false;
    return {};
  }
  return {double(uvs[2 * std::size_t(v)]) * larghezza, double(uvs[2 * std::size_t(v) + 1]) * altezza};
}

double croce(QPointF a, QPointF b) {
  return a.x() * b.y() - a.y() * b.x();
}

// The cells of a texture, 16 texels a side, that the boxes of some triangles reach. A
// triangle whose box reaches none of them shares no point with those triangles.
class CelleToccate {
 public:
  CelleToccate(int larghezza, int altezza)
      : colonne_(std::max(1, (larghezza + kLato - 1) / kLato)),
        righe_(std::max(1, (altezza + kLato - 1) / kLato)),
        celle_(std::size_t(colonne_) * std::size_t(righe_), false) {}

  void segna(const QPointF t[3]) {
    int c0, c1, r0, r1;
    if (!campo(t, c0, c1, r0, r1)) return;
    for (int r = r0; r <= r1; ++r)
      std::fill_n(celle_.begin() + std::ptrdiff_t(r) * colonne_ + c0, c1 - c0 + 1, true);
  }

  bool tocca(const QPointF t[3]) const {
    int c0, c1, r0, r1;
    if (!campo(t, c0, c1, r0, r1)) return false;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (celle_[std::size_t(r) * std::size_t(colonne_) + std::size_t(c)]) return true;
    return false;
  }

 private:
  static constexpr int kLato = 16;

  // The cells under the triangle's box, held within the texture (a point past its edge
  // counts in the edge's cells, on both sides of a test); false for a corner that is not a
  // number, as such a triangle draws nothing.
  bool campo(const QPointF t[3], int& c0, int& c1, int& r0, int& r1) const {
    const double x0 = std::min({t[0].x(), t[1].x(), t[2].x()}), x1 = std::max({t[0].x(), t[1].x(), t[2].x()});
    const double y0 = std::min({t[0].y(), t[1].y(), t[2].y()}), y1 = std::max({t[0].y(), t[1].y(), t[2].y()});
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    const auto cella = [](double v, int n) {
      return int(std::clamp(std::floor(v / kLato), 0.0, double(n - 1)));
    };
    c0 = cella(x0, colonne_);
    c1 = cella(x1, colonne_);
    r0 = cella(y0, righe_);
    r1 = cella(y1, righe_);
    return true;
  }

  int colonne_;
  int righe_;
  std::vector<bool> celle_;
};

}  // namespace

std::uint64_t chiaveDelloSpigolo(std::int32_t a, std::int32_t b) {
  const std::int32_t lo = std::min(a, b), hi = std::max(a, b);
  return (std::uint64_t(std::uint32_t(lo)) << 32) | std::uint32_t(hi);
}

BordiDelleIsole::BordiDelleIsole(const ListaMaglia<std::int32_t>& indices) : indices_(indices) {
  if (!indices) return;
  const std::vector<std::int32_t>& idx = *indices;
  std::unordered_map<std::uint64_t, int> conteggi;
  conteggi.reserve(idx.size());
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    for (int e = 0; e < 3; ++e) ++conteggi[chiaveDelloSpigolo(idx[t + e], idx[t + (e + 1) % 3])];
  }
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const std::int32_t a = idx[t + e], b = idx[t + (e + 1) % 3], c = idx[t + (e + 2) % 3];
      const std::uint64_t k = chiaveDelloSpigolo(a, b);
      if (conteggi[k] != 1) continue;
      inizi.push_back(a);
      fini.push_back(b);
      opposti.push_back(c);
      chiavi.push_back(k);
    }
  }
}

std::shared_ptr<const BordiDelleIsole> BordiDelleIsole::di(const MagliaGlb& maglia) {
  CacheDeiBordi& cache = cacheDeiBordi();
  if (const auto found = cache.find(maglia.indices); found != cache.end()) return found->second;
  std::erase_if(cache, [](const auto& voce) { return voce.first.expired(); });
  auto bordi = std::make_shared<const BordiDelleIsole>(maglia.indices);
  cache.emplace(maglia.indices, bordi);
  return bordi;
}

void BordiDelleIsole::dipingiIlMargine(Canvas& canvas, const std::vector<QPointF>& coordinateDisegno,
                                       const QImage& disegno, const CanvasPaint& pitturaDisegno,
                                       const std::vector<float>& uvs,
                                       const std::vector<std::uint32_t>& colori, int altezza, int larghezza,
                                       const std::vector<std::int32_t>& vertici) const {
  std::unordered_map<std::uint64_t, std::size_t> disegnati;
  for (std::size_t t = 0; t + 2 < vertici.size(); t += 3) {
    for (int e = 0; e < 3; ++e)
      disegnati[chiaveDelloSpigolo(vertici[t + e], vertici[t + (e + 1) % 3])] = t / 3;
  }
  CanvasVertices strisce;
  strisce.tileX = strisce.tileY = CanvasTileMode::decal;
  CanvasVertices daPulire;
  for (std::size_t i = 0; i < chiavi.size(); ++i) {
    bool ok = true;
    const QPointF s = texelDi(uvs, inizi[i], larghezza, altezza, ok);
    const QPointF e = texelDi(uvs, fini[i], larghezza, altezza, ok);
    const QPointF o = texelDi(uvs, opposti[i], larghezza, altezza, ok);
    if (!ok) continue;
    const double l = std::hypot(e.x() - s.x(), e.y() - s.y());
    if (!(l >= 1e-6)) continue;
    const QPointF d = (e - s) / l;
    QPointF n(-d.y(), d.x());
    if (QPointF::dotProduct(o - s, n) > 0) n = QPointF(d.y(), -d.x());
    const QPointF q[4] = {s - 1.5 * d - 0.5 * n, e + 1.5 * d - 0.5 * n, e + 1.5 * d + 1.5 * n,
                          s - 1.5 * d + 1.5 * n};
    constexpr int kAngoli[6] = {0, 1, 2, 0, 2, 3};
    const auto trovato = disegnati.find(chiavi[i]);
    if (trovato == disegnati.end()) {
      for (const int k : kAngoli) daPulire.positions.push_back(q[k]);
      continue;
    }
    const std::size_t base = 3 * trovato->second;
    std::optional<std::size_t> ca, cb, cc;
    for (std::size_t k = base; k < base + 3; ++k) {
      if (vertici[k] == inizi[i]) ca = k;
      if (vertici[k] == fini[i]) cb = k;
      if (vertici[k] == opposti[i]) cc = k;
    }
    if (!ca || !cb || !cc || std::max({*ca, *cb, *cc}) >= coordinateDisegno.size() ||
        std::max(*ca, *cb) >= colori.size()) {
      continue;
    }
    const QPointF es = e - s, os = o - s;
    const double r = croce(es, os);
    if (!(std::fabs(r) >= 1e-9)) continue;
    const QPointF ta = coordinateDisegno[*ca], tb = coordinateDisegno[*cb], tc = coordinateDisegno[*cc];
    for (const int k : kAngoli) {
      const QPointF qs = q[k] - s;
      const double ps = croce(qs, os) / r;
      const double pt = (qs.y() * es.x() - qs.x() * es.y()) / r;
      strisce.positions.push_back(q[k]);
      strisce.texCoords.push_back(ta + ps * (tb - ta) + pt * (tc - ta));
      strisce.colors.push_back(k == 0 || k == 3 ? colori[*ca] : colori[*cb]);
    }
  }
  if (strisce.positions.empty()) return;
  canvas.drawVertices(strisce, disegno, pitturaDisegno);
  // Only the strips are painted here, so only a triangle that may share a pixel with one of
  // them has anything to clear: on a large skin the others are most of the mesh, and most of
  // the strips of the undrawn edges.
  CelleToccate toccate(larghezza, altezza);
  for (std::size_t i = 0; i + 2 < strisce.positions.size(); i += 3) toccate.segna(&strisce.positions[i]);
  const CanvasPaint pulisci = CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear);
  CanvasVertices vicine;
  for (std::size_t i = 0; i + 2 < daPulire.positions.size(); i += 3)
    if (toccate.tocca(&daPulire.positions[i]))
      vicine.positions.insert(vicine.positions.end(), daPulire.positions.begin() + std::ptrdiff_t(i),
                              daPulire.positions.begin() + std::ptrdiff_t(i) + 3);
  if (!vicine.positions.empty()) canvas.drawVertices(vicine, QImage(), pulisci);
  const std::shared_ptr<const std::vector<std::int32_t>> indici = indices_.lock();
  if (!indici) return;
  CanvasVertices maglia;
  const std::size_t n = uvs.size() / 2;
  maglia.positions.reserve(n);
  for (std::size_t v = 0; v < n; ++v) {
    maglia.positions.emplace_back(double(uvs[2 * v]) * larghezza, double(uvs[2 * v + 1]) * altezza);
  }
  const std::vector<std::int32_t>& idx = *indici;
  const auto dentro = [n](std::int32_t v) { return v >= 0 && std::size_t(v) < n; };
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (!dentro(idx[t]) || !dentro(idx[t + 1]) || !dentro(idx[t + 2])) continue;
    const QPointF angoli[3] = {maglia.positions[std::size_t(idx[t])],
                               maglia.positions[std::size_t(idx[t + 1])],
                               maglia.positions[std::size_t(idx[t + 2])]};
    if (toccate.tocca(angoli))
      maglia.indices.insert(maglia.indices.end(), idx.begin() + std::ptrdiff_t(t),
                            idx.begin() + std::ptrdiff_t(t) + 3);
  }
  if (!maglia.indices.empty()) canvas.drawVertices(maglia, QImage(), pulisci);
}

}  // namespace orv
