#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

#include "orv_design_core/src/painter_rules/flood_fill_runs.h"

namespace orv {

namespace {

std::size_t areaOf(int width, int height) {
  return width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
}

bool fitsPixels(const std::vector<std::uint8_t>& pixels, int width, int height) {
  return width > 0 && height > 0 && pixels.size() >= areaOf(width, height) * 4;
}

std::uint64_t carica(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t parola(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void salva(std::uint8_t* p, std::uint64_t v) {
  std::memcpy(p, &v, sizeof v);
}

// 1 in each of the eight bytes that is not 0, else 0.
std::uint64_t accesi(std::uint64_t v) {
  v |= v >> 4;
  v |= v >> 2;
  v |= v >> 1;
  return v & 0x0101010101010101ull;
}

constexpr std::uint64_t kOttoAccesi = 0x0101010101010101ull;

double cross(QPointF u, QPointF v) {
  return u.x() * v.y() - u.y() * v.x();
}

// Directed boundary edges between the pixel corners of a box round the mask's pixels, kept
// in the order they were added. A corner starts at most two boundary edges (four pixel sides
// meet there and as many lead in as out), each towards one of its four neighbours: a byte
// per corner holds both directions in order, instead of a map of lists.
class BordiDellaMaschera {
 public:
  enum Verso : std::uint8_t { nessuno, destra, giu, sinistra, su };

  // Corners (x, y) with x0 <= x <= x0 + w, y0 <= y <= y0 + h.
  BordiDellaMaschera(int x0, int y0, int w, int h)
      : x0_(x0),
        y0_(y0),
        riga_(std::int64_t(w) + 1),
        uscite_(std::size_t(riga_ * (std::int64_t(h) + 1)), 0) {}

  std::int64_t angolo(int x, int y) const { return std::int64_t(y - y0_) * riga_ + (x - x0_); }
  QPointF punto(std::int64_t n) const { return QPointF(double(n % riga_ + x0_), double(n / riga_ + y0_)); }

  void aggiungi(std::int64_t from, Verso verso) {
    std::uint8_t& u = uscite_[std::size_t(from)];
    if (u == 0) {
      u = verso;
      ordine_.push_back(from);
    } else {
      u = std::uint8_t(u | verso << 3);
    }
  }
  const std::vector<std::int64_t>& ordine() const { return ordine_; }
  int quante(std::int64_t corner) const {
    const std::uint8_t u = uscite_[std::size_t(corner)];
    return u == 0 ? 0 : (u >> 3 ? 2 : 1);
  }
  std::int64_t uscita(std::int64_t corner, int k) const {
    const std::uint8_t u = uscite_[std::size_t(corner)];
    return corner + passo(k == 0 ? u & 7 : u >> 3);
  }
  // Takes the k-th remaining edge out of the corner, keeping the other in its place in order.
  std::int64_t prendi(std::int64_t corner, int k) {
    const std::int64_t h = uscita(corner, k);
    std::uint8_t& u = uscite_[std::size_t(corner)];
    u = std::uint8_t(k == 0 ? u >> 3 : u & 7);
    return h;
  }

 private:
  std::int64_t passo(int verso) const {
    switch (verso) {
      case destra:
        return 1;
      case giu:
        return riga_;
      case sinistra:
        return -1;
      default:
        return -riga_;
    }
  }

  int x0_;
  int y0_;
  std::int64_t riga_;
  std::vector<std::uint8_t> uscite_;
  std::vector<std::int64_t> ordine_;
};

// The smallest box holding every set pixel, or none. Rows are searched eight bytes a step
// from each end.
std::optional<QRect> riquadroDellaMaschera(const MascheraRiempimento& mask, int width, int height) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* m = mask.data() + std::size_t(y) * std::size_t(width);
    int primo = 0;
    while (primo + 8 <= width && carica(m + primo) == 0) primo += 8;
    while (primo < width && !m[primo]) ++primo;
    if (primo == width) continue;
    int fine = width;
    while (fine - 8 >= primo && carica(m + fine - 8) == 0) fine -= 8;
    while (!m[fine - 1]) --fine;
    x0 = std::min(x0, primo);
    x1 = std::max(x1, fine - 1);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return std::nullopt;
  return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

BordiDellaMaschera bordiDi(const MascheraRiempimento& mask, int width, const QRect& box) {
  BordiDellaMaschera bordi(box.left(), box.top(), box.width(), box.height());
  const std::size_t w = std::size_t(width);
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const std::uint8_t* m = mask.data() + std::size_t(y) * w;
    const std::uint8_t* sopra = y > box.top() ? m - w : nullptr;
    const std::uint8_t* sotto = y < box.bottom() ? m + w : nullptr;
    for (int x = box.left(); x <= box.right(); ++x) {
      // Eight pixels at once where none of them is set, or all are with every neighbour set:
      // neither has a boundary edge, so skipping them keeps the edges and their order.
      while (x + 8 <= box.right()) {
        const std::uint64_t otto = accesi(carica(m + x));
        if (otto != 0 &&
            (otto != kOttoAccesi || x == box.left() || !m[x - 1] || !m[x + 8] || !sopra || !sotto ||
             accesi(carica(sopra + x)) != kOttoAccesi || accesi(carica(sotto + x)) != kOttoAccesi))
          break;
        x += 8;
      }
      if (!m[x]) continue;
      if (!sopra || !sopra[x]) bordi.aggiungi(bordi.angolo(x, y), BordiDellaMaschera::destra);
      if (x == box.right() || !m[x + 1]) bordi.aggiungi(bordi.angolo(x + 1, y), BordiDellaMaschera::giu);
      if (!sotto || !sotto[x]) bordi.aggiungi(bordi.angolo(x + 1, y + 1), BordiDellaMaschera::sinistra);
      if (x == box.left() || !m[x - 1]) bordi.aggiungi(bordi.angolo(x, y + 1), BordiDellaMaschera::su);
    }
  }
  return bordi;
}

// At a corner where two mask pixels touch diagonally, turns towards the pixel being traced.
int sceltaAlBivio(const BordiDellaMaschera& bordi, std::int64_t prev, std::int64_t h) {
  const QPointF in = bordi.punto(h) - bordi.punto(prev);
  int best = 0;
  double bestCross = cross(in, bordi.punto(bordi.uscita(h, 0)) - bordi.punto(h));
  for (int k = 1; k < bordi.quante(h); ++k) {
    const double c = cross(in, bordi.punto(bordi.uscita(h, k)) - bordi.punto(h));
    if (c > bestCross) {
      best = k;
      bestCross = c;
    }
  }
  return best;
}

std::vector<std::int64_t> traccia(BordiDellaMaschera& bordi, std::int64_t start) {
  std::vector<std::int64_t> out{start};
  std::int64_t cur = start;
  int scelta = 0;
  for (;;) {
    const std::int64_t h = bordi.prendi(cur, scelta);
    const std::int64_t prev = cur;
    cur = h;
    if (cur == start) break;
    out.push_back(cur);
    const int dopo = bordi.quante(cur);
    if (dopo == 0) break;
    scelta = dopo == 1 ? 0 : sceltaAlBivio(bordi, prev, cur);
  }
  return out;
}

}  // namespace

bool simileAlSeme(const std::vector<std::uint8_t>& pixels, std::size_t i,
                  const std::array<std::uint8_t, 4>& seme, int tolleranza) {
  for (std::size_t k = 0; k < 4; ++k)
    if (std::abs(int(pixels[i * 4 + k]) - int(seme[k])) > tolleranza) return false;
  return true;
}

MascheraRiempimento mascheraRiempimento(const std::vector<std::uint8_t>& pixels, int width, int height, int x,
                                        int y, int crescita, int tolleranza) {
  MascheraRiempimento mask(areaOf(width, height), 0);
  if (!fitsPixels(pixels, width, height) || x < 0 || y < 0 || x >= width || y >= height) return mask;
  const std::size_t w = std::size_t(width);
  const std::size_t s = std::size_t(y) * w + std::size_t(x);
  const std::array<std::uint8_t, 4> seme{pixels[s * 4], pixels[s * 4 + 1], pixels[s * 4 + 2],
                                         pixels[s * 4 + 3]};
  // A seed that is not similar to itself (a negative tolerance) fills nothing.
  if (tolleranza < 0) return mask;
  // |v - s| <= t as one unsigned comparison a byte (v - s + t wraps to a large value below 0),
  // and no early exit, so the walk's loops over a row stay branch-light.
  const unsigned ampiezza = unsigned(tolleranza) * 2;
  const std::array<int, 4> basso{tolleranza - seme[0], tolleranza - seme[1], tolleranza - seme[2],
                                 tolleranza - seme[3]};
  const std::uint8_t* px = pixels.data();
  const auto simile = [basso, ampiezza, px, w](int row, int column) {
    const std::uint8_t* p = px + (std::size_t(row) * w + std::size_t(column)) * 4;
    return (unsigned(p[0] + basso[0]) <= ampiezza) & (unsigned(p[1] + basso[1]) <= ampiezza) &
           (unsigned(p[2] + basso[2]) <= ampiezza) & (unsigned(p[3] + basso[3]) <= ampiezza);
  };
  // The connected similar pixels, run by run.
  const auto segna = [w](MascheraRiempimento& m, int row, int left, int right) {
    std::memset(m.data() + std::size_t(row) * w + std::size_t(left), 1, std::size_t(right - left + 1));
  };
  const auto riempi = [&](const auto& giunge) {
    if (crescita <= 0) {
      fillRuns(width, height, x, y, mask.data(), giunge, [&](int row, int left, int right) {
        segna(mask, row, left, right);
        return true;
      });
      return std::move(mask);
    }
    // The first pass of growth is made from the flood's runs, once the flood is done: the
    // pixels within the 3 x 3 squares round a run are the run one pixel longer at each end, on
    // its row and on the rows above and below.
    struct Corsa {
      int riga, da, a;
    };
    std::vector<Corsa> corse;
    fillRuns(width, height, x, y, mask.data(), giunge, [&](int row, int left, int right) {
      segna(mask, row, left, right);
      corse.push_back({row, left, right});
      return true;
    });
    for (const Corsa& c : corse) {
      const int da = std::max(c.da - 1, 0), a = std::min(c.a + 1, width - 1);
      for (int r = std::max(c.riga - 1, 0); r <= std::min(c.riga + 1, height - 1); ++r) segna(mask, r, da, a);
    }
    return crescita > 1 ? _cresci(std::move(mask), width, height, crescita - 1) : std::move(mask);
  };
  if (tolleranza > 0) return riempi(simile);
  // At tolerance 0 only the seed's own four bytes join: one comparison of a 32-bit word.
  const std::uint32_t parolaDelSeme = parola(px + s * 4);
  return riempi([parolaDelSeme, px, w](int row, int column) {
    return parola(px + (std::size_t(row) * w + std::size_t(column)) * 4) == parolaDelSeme;
  });
}

MascheraRiempimento _cresci(MascheraRiempimento mask, int width, int height, int n) {
  if (mask.empty() || areaOf(width, height) != mask.size()) return mask;
  // A pixel with a set pixel among its 8 neighbours is one within the 3 × 3 square round it:
  // each pass ors every row with its left and right neighbours, then with the rows above and
  // below, eight pixels at a time.
  const std::size_t w = std::size_t(width);
  const std::size_t h = std::size_t(height);
  std::vector<std::uint8_t> righe(mask.size());
  // Only the rows from the first to the last holding a set pixel change, and one more on
  // each side a pass; the row buffer stays 0 outside them.
  const auto piena = [&](std::size_t y) {
    const std::uint8_t* m = mask.data() + y * w;
    return std::any_of(m, m + w, [](std::uint8_t v) { return v != 0; });
  };
  std::size_t da = 0;
  while (da < h && !piena(da)) ++da;
  if (da == h) return mask;
  std::size_t a = h - 1;
  while (!piena(a)) --a;
  for (int pass = 0; pass < n; ++pass) {
    for (std::size_t y = da; y <= a; ++y) {
      const std::uint8_t* m = mask.data() + y * w;
      std::uint8_t* r = righe.data() + y * w;
      const auto uno = [&](std::size_t x) {
        r[x] = (m[x] | (x > 0 ? m[x - 1] : 0) | (x + 1 < w ? m[x + 1] : 0)) != 0;
      };
      uno(0);
      std::size_t x = 1;
      for (; x + 9 <= w; x += 8) salva(r + x, accesi(carica(m + x - 1) | carica(m + x) | carica(m + x + 1)));
      for (; x < w; ++x) uno(x);
    }
    da = da > 0 ? da - 1 : 0;
    a = std::min(a + 1, h - 1);
    for (std::size_t y = da; y <= a; ++y) {
      std::uint8_t* m = mask.data() + y * w;
      const std::uint8_t* r = righe.data() + y * w;
      const std::uint8_t* su = y > 0 ? r - w : r;
      const std::uint8_t* giu = y + 1 < h ? r + w : r;
      std::size_t x = 0;
      // Set pixels keep their value; the grown ones become 1.
      for (; x + 8 <= w; x += 8) {
        const std::uint64_t v = carica(m + x);
        const std::uint64_t g = carica(su + x) | carica(r + x) | carica(giu + x);
        salva(m + x, v | (g & ~(accesi(v) * 0xFF)));
      }
      for (; x < w; ++x)
        if (!m[x]) m[x] = su[x] | r[x] | giu[x];
    }
  }
  return mask;
}

int tolleranzaDaAllarga(double allarga) {
  if (std::isnan(allarga)) return 0;
  return int(std::round(std::clamp(allarga, 0.0, 100.0) * 255 / 100));
}

double allargaDopo(double allarga, double dx) {
  return std::clamp(allarga + dx * 100 / 300, 0.0, 100.0);
}

std::vector<Contorno> contorniMaschera(const MascheraRiempimento& mask, int width, int height,
                                       double semplifica) {
  std::vector<Contorno> out;
  if (areaOf(width, height) == 0 || mask.size() < areaOf(width, height)) return out;
  const std::optional<QRect> box = riquadroDellaMaschera(mask, width, height);
  if (!box) return out;
  BordiDellaMaschera bordi = bordiDi(mask, width, *box);
  for (const std::int64_t start : bordi.ordine()) {
    while (bordi.quante(start) > 0) {
      Contorno punti;
      for (const std::int64_t n : traccia(bordi, start)) punti.push_back(bordi.punto(n));
      out.push_back(_semplifica(punti, semplifica));
    }
  }
  return out;
}

Contorno _semplifica(const Contorno& contorno, double tolleranza) {
  const std::size_t n = contorno.size();
  if (n < 3) return contorno;
  Contorno angoli;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF p = contorno[i];
    if (cross(p - contorno[(i + n - 1) % n], contorno[(i + 1) % n] - p) != 0) angoli.push_back(p);
  }
  if (angoli.size() < 4 || !(tolleranza > 0)) return angoli;
  std::size_t j = 0;
  double lontano = -1;
  for (std::size_t i = 0; i < angoli.size(); ++i) {
    const QPointF d = angoli[i] - angoli[0];
    const double q = d.x() * d.x() + d.y() * d.y();
    if (q > lontano) {
      lontano = q;
      j = i;
    }
  }
  const std::vector<QPointF> primo =
      _dp({angoli.begin(), angoli.begin() + std::ptrdiff_t(j) + 1}, tolleranza);
  std::vector<QPointF> resto(angoli.begin() + std::ptrdiff_t(j), angoli.end());
  resto.push_back(angoli[0]);
  const std::vector<QPointF> secondo = _dp(resto, tolleranza);
  Contorno out = primo;
  if (secondo.size() > 2) out.insert(out.end(), secondo.begin() + 1, secondo.end() - 1);
  return out;
}

std::vector<QPointF> _dp(const std::vector<QPointF>& linea, double tolleranza) {
  if (linea.size() < 3) return linea;
  std::size_t idx = 0;
  double lontano = -1;
  for (std::size_t i = 1; i + 1 < linea.size(); ++i) {
    const double d = _distanzaDalSegmento(linea[i], linea.front(), linea.back());
    if (d > lontano) {
      lontano = d;
      idx = i;
    }
  }
  if (lontano <= tolleranza) return {linea.front(), linea.back()};
  std::vector<QPointF> out = _dp({linea.begin(), linea.begin() + std::ptrdiff_t(idx) + 1}, tolleranza);
  const std::vector<QPointF> dopo = _dp({linea.begin() + std::ptrdiff_t(idx), linea.end()}, tolleranza);
  out.insert(out.end(), dopo.begin() + 1, dopo.end());
  return out;
}

double _distanzaDalSegmento(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double q = ab.x() * ab.x() + ab.y() * ab.y();
  QPointF piede = a;
  if (q > 0) {
    const double u = std::clamp(QPointF::dotProduct(p - a, ab) / q, 0.0, 1.0);
    piede = a + ab * u;
  }
  const QPointF d = p - piede;
  return std::hypot(d.x(), d.y());
}

std::vector<Contorno> contorniDaCampioni(const std::vector<GpuPointerSample>& campioni) {
  std::vector<Contorno> out;
  Contorno corrente;
  const auto chiudi = [&] {
    if (corrente.size() >= 3) out.push_back(std::move(corrente));
    corrente.clear();
  };
  for (const GpuPointerSample& c : campioni) {
    // Not-a-number is no separator: only a pressure below 0 is.
    if (c.pressure < 0)
      chiudi();
    else
      corrente.emplace_back(c.x, c.y);
  }
  chiudi();
  return out;
}

QPainterPath pathDiRiempimento(const std::vector<GpuPointerSample>& campioni) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const Contorno& c : contorniDaCampioni(campioni)) {
    path.moveTo(c.front());
    for (std::size_t i = 1; i < c.size(); ++i) path.lineTo(c[i]);
    path.closeSubpath();
  }
  return path;
}

void riempiSuTela(Canvas& canvas, const std::vector<GpuPointerSample>& campioni,
                  const std::array<double, 4>& rgba) {
  const QPainterPath path = pathDiRiempimento(campioni);
  const QRectF bounds = path.boundingRect();
  if (!(bounds.left() < bounds.right()) || !(bounds.top() < bounds.bottom())) return;
  const auto byte = [](double c) {
    return std::uint32_t(std::isnan(c) ? 0 : std::clamp(std::round(c * 255), 0.0, 255.0));
  };
  const std::uint32_t argb = byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
  CanvasPaint paint = CanvasPaint::fill(argb, CanvasBlendMode::dstOver);
  paint.antiAlias = true;
  canvas.drawPath(path, paint);
}

}  // namespace orv
