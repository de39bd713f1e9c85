#include "orv_canvas_ui/src/features/design/selection/bacchetta_contorno.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "orv_design_core/src/gpu/motore/stamps/secchiello_intelligente.h"
#include "orv_design_core/src/painter_rules/flood_fill_mask.h"

namespace orv::ui {
namespace {

// West, north-west, north, north-east, east, south-east, south, south-west; y grows down.
constexpr std::array<QPoint, 8> kDirezioni = {QPoint(-1, 0), QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1),
                                              QPoint(1, 0),  QPoint(1, 1),   QPoint(0, 1),  QPoint(-1, 1)};

int indiceDi(QPoint offset) {
  const auto it = std::find(kDirezioni.begin(), kDirezioni.end(), offset);
  return it == kDirezioni.end() ? -1 : static_cast<int>(it - kDirezioni.begin());
}

double distanza2DalSegmento(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double q = QPointF::dotProduct(ab, ab);
  QPointF piede = a;
  if (q > 0) piede = a + ab * std::clamp(QPointF::dotProduct(p - a, ab) / q, 0.0, 1.0);
  const QPointF d = p - piede;
  return QPointF::dotProduct(d, d);
}

// Twice the enclosed area, signed by the outline's turn.
double shoelace(const std::vector<QPointF>& outline) {
  double sum = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const QPointF& a = outline[i];
    const QPointF& b = outline[(i + 1) % outline.size()];
    sum += a.x() * b.y() - b.x() * a.y();
  }
  return sum;
}

}  // namespace

std::optional<std::vector<QPointF>> bacchettaSulLivello(const RichiestaBacchettaLivello& r) {
  if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x >= r.w || r.y >= r.h) return std::vector<QPointF>{};
  const MascheraRiempimento mask = mascheraIntelligente(r.bgra, r.w, r.h, r.x, r.y, r.tolleranza, 0, 0);
  const auto n = mask.size() - static_cast<std::size_t>(std::count(mask.begin(), mask.end(), 0));
  if (n == 0) return std::vector<QPointF>{};
  if (static_cast<double>(n) > std::round(static_cast<double>(r.w) * r.h * r.frazioneMassima))
    return std::nullopt;
  std::vector<QPointF> best;
  double bestArea = 0;
  for (Contorno& outline : contorniMaschera(mask, r.w, r.h)) {
    if (outline.size() < 3) continue;
    const double area = std::abs(shoelace(outline));
    if (area > bestArea) {
      bestArea = area;
      best = std::move(outline);
    }
  }
  return best;
}

std::optional<EsitoBacchettaImmagine> bacchettaInFondo(const RichiestaBacchettaImmagine& r) {
  std::optional<std::vector<std::uint8_t>> mask = floodFillMask(r.rgba, r.w, r.h, r.x, r.y);
  if (!mask) return std::nullopt;
  const auto n = std::count(mask->begin(), mask->end(), std::uint8_t{1});
  if (static_cast<double>(n) > std::round(static_cast<double>(r.w) * r.h * r.frazioneMassima))
    return std::nullopt;
  EsitoBacchettaImmagine esito;
  esito.bordo = bordoDellaMaschera(*mask, r.w, r.h);
  esito.maschera = std::move(*mask);
  return esito;
}

std::vector<QPoint> bordoDellaMaschera(const std::vector<std::uint8_t>& maschera, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  const std::size_t count =
      std::min(maschera.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const auto first = std::find(maschera.begin(), maschera.begin() + static_cast<std::ptrdiff_t>(count), 1);
  if (first == maschera.begin() + static_cast<std::ptrdiff_t>(count)) return {};
  const auto at = static_cast<int>(first - maschera.begin());
  const QPoint start(at % w, at / w);
  const auto inside = [&](QPoint p) {
    return p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h &&
           maschera[static_cast<std::size_t>(p.y()) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(p.x())] == 1;
  };
  std::vector<QPoint> bordo{start};
  QPoint current = start;
  int e = 0;
  const long long maxSteps = static_cast<long long>(w) * 4 * h + 8;
  for (long long step = 0; step < maxSteps; ++step) {
    std::optional<QPoint> next;
    int k = e;
    for (int t = 1; t <= 8; ++t) {
      const int idx = (e + t) % 8;
      const QPoint candidate = current + kDirezioni[static_cast<std::size_t>(idx)];
      if (inside(candidate)) {
        next = candidate;
        k = (e + t - 1) % 8;
        break;
      }
    }
    if (!next || *next == start) break;
    e = std::max(0, indiceDi(current + kDirezioni[static_cast<std::size_t>(k)] - *next));
    bordo.push_back(*next);
    current = *next;
  }
  return bordo;
}

QPointF pixelImmagineNelFoglio(const ImageElement& image, double pixelW, double pixelH, double px,
                               double py) {
  const double sw = image.size.width();
  const double sh = image.size.height();
  double u = px / pixelW * sw;
  if (image.flipX) u = sw - u;
  u -= sw / 2;
  double v = py / pixelH * sh;
  if (image.flipY) v = sh - v;
  v -= sh / 2;
  const double c = std::cos(image.rotation);
  const double s = std::sin(image.rotation);
  return image.rect().center() + QPointF(u * c - v * s, u * s + v * c);
}

std::vector<QPointF> contornoDellaBacchetta(const ImageElement& image, const std::vector<QPoint>& bordo,
                                            int pixelW, int pixelH) {
  if (bordo.size() < 3) return {};
  std::vector<QPointF> outline;
  outline.reserve(bordo.size() + 1);
  for (const QPoint& p : bordo)
    outline.push_back(pixelImmagineNelFoglio(image, pixelW, pixelH, p.x() + 0.5, p.y() + 0.5));
  outline.push_back(outline.front());
  std::vector<QPointF> out = semplifica(outline, 0.75 * image.size.width() / std::max(pixelW, 1));
  if (out.size() < 4) return {};
  return out;
}

std::vector<QPointF> semplifica(const std::vector<QPointF>& punti, double tolleranza) {
  if (punti.size() < 3) return punti;
  std::vector<bool> marked(punti.size(), false);
  marked.front() = marked.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, punti.size() - 1}};
  const double tol2 = tolleranza * tolleranza;
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    double farthest = -1;
    std::size_t at = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
      const double d = distanza2DalSegmento(punti[i], punti[a], punti[b]);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (farthest > tol2) {
      marked[at] = true;
      stack.emplace_back(a, at);
      stack.emplace_back(at, b);
    }
  }
  std::vector<QPointF> out;
  for (std::size_t i = 0; i < punti.size(); ++i) {
    if (marked[i]) out.push_back(punti[i]);
  }
  return out;
}

}  // namespace orv::ui
