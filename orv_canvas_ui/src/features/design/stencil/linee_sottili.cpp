#include "orv_canvas_ui/src/features/design/stencil/linee_sottili.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

constexpr std::int32_t kInfinito = 0x10000000;
constexpr float kSogliaInchiostro = 0.35f;
constexpr float kFineCorsa = 0.05f;
constexpr int kPasso = 3;
constexpr int kDiagonale = 4;

std::vector<float> oscuritaDi(const QByteArray& rgba, int w, int h) {
  const auto* px = reinterpret_cast<const std::uint8_t*>(rgba.constData());
  std::vector<float> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = px + i * 4;
    const double y = (299.0 * p[0] + 587.0 * p[1] + 114.0 * p[2]) / 1000.0;
    out[i] = static_cast<float>((255.0 - y) / 255.0 * p[3] / 255.0);
  }
  return out;
}

// The darkness-weighted width across the pixel: the shortest of the four runs through it.
float corsaPiuCorta(const std::vector<float>& dark, int w, int h, int x, int y, int n) {
  static constexpr int kDirezioni[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  float best = std::numeric_limits<float>::max();
  for (const auto& dir : kDirezioni) {
    float sum = dark[static_cast<std::size_t>(y) * w + x];
    for (const int sign : {1, -1}) {
      for (int k = 1; k <= n; ++k) {
        const int xx = x + sign * dir[0] * k;
        const int yy = y + sign * dir[1] * k;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) break;
        const float v = dark[static_cast<std::size_t>(yy) * w + xx];
        if (v < kFineCorsa) break;
        sum += v;
      }
    }
    if (dir[0] != 0 && dir[1] != 0) sum *= static_cast<float>(M_SQRT2);
    best = std::min(best, sum);
  }
  return best;
}

}  // namespace

MisureLineeSottili misureLineeSottili(double pixelPerMm) {
  MisureLineeSottili m;
  m.c = kLineaMinimaMm * pixelPerMm;
  m.d = m.c / 2;
  m.e = static_cast<int>(std::round((m.d + 1) * kPasso));
  m.r = std::max(1, static_cast<int>(std::round(m.c)));
  m.g = std::max(4, static_cast<int>(std::round(0.5 * pixelPerMm * m.d)));
  m.n = static_cast<int>(std::ceil(m.d * 8));
  return m;
}

std::vector<std::int32_t> distanzeChamfer(const std::vector<std::uint8_t>& dentro, int w, int h) {
  std::vector<std::int32_t> d(dentro.size());
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = dentro[i] ? kInfinito : 0;
  for (int y = 0; y < h; ++y) {
    std::int32_t* row = d.data() + static_cast<std::size_t>(y) * w;
    const std::int32_t* up = y > 0 ? row - w : nullptr;
    for (int x = 0; x < w; ++x) {
      std::int32_t v = row[x];
      if (v == 0) continue;
      if (x > 0) v = std::min(v, row[x - 1] + kPasso);
      if (up) {
        v = std::min(v, up[x] + kPasso);
        if (x > 0) v = std::min(v, up[x - 1] + kDiagonale);
        if (x + 1 < w) v = std::min(v, up[x + 1] + kDiagonale);
      }
      row[x] = v;
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    std::int32_t* row = d.data() + static_cast<std::size_t>(y) * w;
    const std::int32_t* down = y + 1 < h ? row + w : nullptr;
    for (int x = w - 1; x >= 0; --x) {
      std::int32_t v = row[x];
      if (v == 0) continue;
      if (x + 1 < w) v = std::min(v, row[x + 1] + kPasso);
      if (down) {
        v = std::min(v, down[x] + kPasso);
        if (x + 1 < w) v = std::min(v, down[x + 1] + kDiagonale);
        if (x > 0) v = std::min(v, down[x - 1] + kDiagonale);
      }
      row[x] = v;
    }
  }
  return d;
}

std::optional<LineeSottili> trovaLineeSottili(const QByteArray& rgba, int w, int h, double pixelPerMm) {
  if (w <= 0 || h <= 0) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (static_cast<std::size_t>(rgba.size()) < count * 4) return std::nullopt;
  if (!std::isfinite(pixelPerMm)) return std::nullopt;
  const MisureLineeSottili m = misureLineeSottili(pixelPerMm);
  if (m.d < 1) return std::nullopt;

  const std::vector<float> dark = oscuritaDi(rgba, w, h);
  std::vector<std::uint8_t> flag(count);
  for (std::size_t i = 0; i < count; ++i) flag[i] = dark[i] >= kSogliaInchiostro ? 1 : 0;
  const std::vector<std::int32_t> dist1 = distanzeChamfer(flag, w, h);
  std::vector<std::uint8_t> fuoriNuclei(count);
  for (std::size_t i = 0; i < count; ++i) fuoriNuclei[i] = dist1[i] < m.e ? 1 : 0;
  const std::vector<std::int32_t> dist2 = distanzeChamfer(fuoriNuclei, w, h);

  LineeSottili out;
  out.larghezza = w;
  out.altezza = h;
  out.maschera.assign(count, 0);
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (flag[i] && dist2[i] > m.e) {
      out.maschera[i] = 1;
      any = true;
    }
  }
  if (!any) return out;

  std::vector<std::int32_t> label(count, 0);
  std::vector<std::int32_t> queue;
  queue.reserve(count);
  std::vector<float> widths;
  double smallest = std::numeric_limits<double>::max();
  std::int32_t next = 0;
  for (std::size_t start = 0; start < count; ++start) {
    if (!out.maschera[start] || label[start]) continue;
    ++next;
    queue.clear();
    queue.push_back(static_cast<std::int32_t>(start));
    label[start] = next;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int px = queue[head] % w;
      const int py = queue[head] / w;
      for (int yy = std::max(0, py - m.r); yy <= std::min(h - 1, py + m.r); ++yy) {
        for (int xx = std::max(0, px - m.r); xx <= std::min(w - 1, px + m.r); ++xx) {
          const std::size_t j = static_cast<std::size_t>(yy) * w + xx;
          if (!out.maschera[j] || label[j]) continue;
          label[j] = next;
          queue.push_back(static_cast<std::int32_t>(j));
        }
      }
    }
    const bool noise = static_cast<int>(queue.size()) < m.g;
    widths.clear();
    int left = w, right = -1, top = h, bottom = -1;
    if (!noise) {
      for (const std::int32_t p : queue) {
        const int x = p % w;
        const int y = p / w;
        widths.push_back(corsaPiuCorta(dark, w, h, x, y, m.n));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      std::sort(widths.begin(), widths.end());
    }
    const double width = noise ? 0 : widths[widths.size() / 2];
    if (noise || width >= m.c) {
      for (const std::int32_t p : queue) out.maschera[static_cast<std::size_t>(p)] = 0;
      continue;
    }
    ++out.numeroLinee;
    if (width < smallest) {
      smallest = width;
      out.riquadroPiuSottile = QRectF(QPointF(double(left) / w, double(top) / h),
                                      QPointF(double(right + 1) / w, double(bottom + 1) / h));
    }
  }
  if (out.numeroLinee > 0) out.piuSottileMm = std::max(0.05, std::round(smallest / pixelPerMm * 20) / 20);
  return out;
}

}  // namespace orv::ui
