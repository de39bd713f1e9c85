#include "orv_design_core/src/photo/maschera_della_zona.h"

#include <QPainterPath>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORV_MASCHERA_AVX2 1
#endif

#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/tone_curve.h"

namespace orv {

namespace {

const QColor kWhite(255, 255, 255);
// Anti-aliasing reaches a pixel past the geometry; two keep a box safe.
constexpr int kMargine = 2;
// Output rows a blur band works on: bounds the intermediate rows held at once.
constexpr int kRigheBanda = 256;

void strokeLine(QPainter& painter, QPointF from, QPointF to, double radius, double alpha) {
  QColor c = kWhite;
  c.setAlphaF(float(alpha));
  painter.setPen(QPen(c, 2 * radius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(from, to);
}

void dot(QPainter& painter, QPointF at, double radius, double alpha) {
  QColor c = kWhite;
  c.setAlphaF(float(alpha));
  painter.setPen(Qt::NoPen);
  painter.setBrush(c);
  painter.drawEllipse(at, radius, radius);
}

// The opacity follows the pen, the width does not; lighten keeps overlaps from stacking
// colour.
void _conPressione(QPainter& painter, const std::vector<QPointF>& points,
                   const std::vector<double>& pressures, double radius) {
  painter.setCompositionMode(QPainter::CompositionMode_Lighten);
  const auto opacity = [](double p) { return std::clamp(p, 0.15, 1.0); };
  if (points.size() == 1) {
    dot(painter, points[0], radius, opacity(pressures[0]));
    return;
  }
  for (std::size_t i = 1; i < points.size(); ++i)
    strokeLine(painter, points[i - 1], points[i], radius, opacity((pressures[i - 1] + pressures[i]) / 2));
}

double pixelRadius(const ZonaTratto& stroke, QSize size) {
  return std::max(stroke.raggio * size.width(), 0.5);
}

QPointF inPixel(QPointF p, QSize size) {
  return {p.x() * size.width(), p.y() * size.height()};
}

// The box around these points of the stroke, widened by `reach` pixels.
QRect boxOf(const std::vector<QPointF>& points, std::size_t from, QSize size, double reach) {
  if (from >= points.size()) return {};
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (std::size_t i = from; i < points.size(); ++i) {
    const QPointF p = inPixel(points[i], size);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return QRect(QPoint(0, 0), size);
    if (i == from) {
      x0 = x1 = p.x();
      y0 = y1 = p.y();
    }
    x0 = std::min(x0, p.x());
    x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y());
    y1 = std::max(y1, p.y());
  }
  const double r = reach + kMargine;
  const QRect all(QPoint(0, 0), size);
  // Far outside the mask a box is clamped before it becomes integers.
  const QRectF box = QRectF(QPointF(x0 - r, y0 - r), QPointF(x1 + r, y1 + r))
                         .intersected(QRectF(all).adjusted(-kMargine, -kMargine, kMargine, kMargine));
  return box.isEmpty() ? QRect() : box.toAlignedRect().intersected(all);
}

// The last stroke only grew: same kind, radius and pressures so far, its points a prefix.
bool onlyGrew(const ZonaTratto& before, const ZonaTratto& after) {
  if (before.tipo != after.tipo || before.tipo == ZonaTipo::contorno || before.raggio != after.raggio)
    return false;
  if (before.punti.empty() || after.punti.size() <= before.punti.size()) return false;
  if (!std::equal(before.punti.begin(), before.punti.end(), after.punti.begin(),
                  [](QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }))
    return false;
  if (before.pressioni.has_value() != after.pressioni.has_value()) return false;
  if (!before.pressioni) return true;
  const std::vector<double>& a = *before.pressioni;
  const std::vector<double>& b = *after.pressioni;
  // A pressure list that does not match its points draws without pressure: it must stay so.
  if ((a.size() == before.punti.size()) != (b.size() == after.punti.size())) return false;
  return b.size() >= a.size() && std::equal(a.begin(), a.end(), b.begin());
}

// One band of output rows of the blur: the horizontal pass over the rows it reads, then the
// vertical one, each sum taken tap by tap in the CPU blur's order so every value is the same.
#ifdef ORV_MASCHERA_AVX2
bool maschereConAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Four lanes at a time, each a product then a sum as the plain loop does: the same values.
__attribute__((target("avx2"))) void sommaPesataAvx2(double* acc, const double* in, double k, int n) {
  const __m256d weight = _mm256_set1_pd(k);
  int x = 0;
  for (; x + 4 <= n; x += 4)
    _mm256_storeu_pd(acc + x,
                     _mm256_add_pd(_mm256_loadu_pd(acc + x), _mm256_mul_pd(weight, _mm256_loadu_pd(in + x))));
  for (; x < n; ++x) acc[x] += k * in[x];
}
#endif

// acc[x] += k * in[x] for x below n.
void sommaPesata(double* acc, const double* in, double k, int n) {
#ifdef ORV_MASCHERA_AVX2
  if (maschereConAvx2()) return sommaPesataAvx2(acc, in, k, n);
#endif
  for (int x = 0; x < n; ++x) acc[x] += k * in[x];
}

// `result` is the first byte of the output rows, `stride` their length in bytes.
void blurBand(const QImage& mask, const std::vector<double>& k, QRect out, int top, int bottom,
              std::uint8_t* result, qsizetype stride) {
  const int w = mask.width();
  const int h = mask.height();
  const int r = int(k.size() / 2);
  const int cols = out.width();
  const int first = std::max(0, top - r);
  const int last = std::min(h - 1, bottom + r);
  const int rows = last - first + 1;
  std::vector<double> across(std::size_t(rows) * std::size_t(cols), 0.0);
  std::vector<char> zero(std::size_t(rows), 1);
  std::vector<double> pad(std::size_t(cols + 2 * r));
  for (int yy = first; yy <= last; ++yy) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(yy));
    bool any = false;
    for (int i = 0; i < cols + 2 * r; ++i) {
      const int x = std::clamp(out.left() - r + i, 0, w - 1);
      const double a = double(px[x] >> 24);
      pad[std::size_t(i)] = a;
      any = any || a != 0;
    }
    if (!any) continue;
    zero[std::size_t(yy - first)] = 0;
    double* row = across.data() + std::size_t(yy - first) * std::size_t(cols);
    for (int j = 0; j < 2 * r + 1; ++j) sommaPesata(row, pad.data() + j, k[std::size_t(j)], cols);
  }
  std::vector<double> acc(static_cast<std::size_t>(cols));
  for (int y = top; y <= bottom; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0);
    for (int i = -r; i <= r; ++i) {
      const int yy = std::clamp(y + i, 0, h - 1);
      if (zero[std::size_t(yy - first)]) continue;  // adds nothing but zeros
      sommaPesata(acc.data(), across.data() + std::size_t(yy - first) * std::size_t(cols),
                  k[std::size_t(i + r)], cols);
    }
    auto* dst = reinterpret_cast<std::uint32_t*>(result + stride * (y - out.top()));
    for (int x = 0; x < cols; ++x) {
      const std::uint32_t b = toByte(acc[std::size_t(x)]);
      dst[x] = b * 0x01010101u;
    }
  }
}

}  // namespace

void incollaInImmagine(QImage& into, const QImage& part, QPoint at) {
  const QImage same = part.convertToFormat(into.format());
  const std::size_t bytes = std::size_t(same.width()) * 4;
  for (int y = 0; y < same.height(); ++y)
    std::memcpy(into.scanLine(at.y() + y) + std::size_t(at.x()) * 4, same.constScanLine(y), bytes);
}

void disegnaTrattoDellaZona(QPainter& painter, const ZonaTratto& s, QSize size, bool invertita) {
  const bool clears = invertita != (s.tipo == ZonaTipo::gomma);
  painter.setCompositionMode(clears ? QPainter::CompositionMode_Clear : QPainter::CompositionMode_SourceOver);
  std::vector<QPointF> pts;
  pts.reserve(s.punti.size());
  for (const QPointF& p : s.punti) pts.push_back(inPixel(p, size));
  if (s.tipo == ZonaTipo::contorno) {
    if (pts.size() < 3) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawPolygon(pts.data(), int(pts.size()));
    return;
  }
  const double radius = pixelRadius(s, size);
  if (!clears && s.pressioni && s.pressioni->size() == pts.size() && !pts.empty()) {
    _conPressione(painter, pts, *s.pressioni, radius);
  } else if (pts.size() >= 2) {
    QPainterPath path(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    painter.setPen(QPen(kWhite, 2 * radius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  } else if (pts.size() == 1) {
    dot(painter, pts[0], radius, 1);
  }
}

QRect riquadroDelTratto(const ZonaTratto& stroke, QSize size) {
  if (stroke.tipo == ZonaTipo::contorno)
    return stroke.punti.size() < 3 ? QRect() : boxOf(stroke.punti, 0, size, 0);
  return boxOf(stroke.punti, 0, size, pixelRadius(stroke, size));
}

QRect riquadroCambiato(const ZonaMaschera& before, const ZonaMaschera& after, QSize size) {
  const QRect all(QPoint(0, 0), size);
  if (before.invertita != after.invertita) return all;
  const std::vector<ZonaTratto>& a = before.tratti;
  const std::vector<ZonaTratto>& b = after.tratti;
  std::size_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  if (same + 1 == a.size() && a.size() == b.size() && onlyGrew(a.back(), b.back())) {
    // The old end's cap becomes a join: the box starts at the old last point.
    return boxOf(b.back().punti, a.back().punti.size() - 1, size, pixelRadius(b.back(), size));
  }
  QRect box;
  for (std::size_t i = same; i < a.size(); ++i) box |= riquadroDelTratto(a[i], size);
  for (std::size_t i = same; i < b.size(); ++i) box |= riquadroDelTratto(b[i], size);
  return box;
}

QImage sfocaMaschera(const QImage& mask, double sigma, QRect out) {
  const QImage src = mask.format() == QImage::Format_ARGB32_Premultiplied
                         ? mask
                         : mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  out = out.intersected(src.rect());
  QImage result(out.size(), QImage::Format_RGBA8888_Premultiplied);
  if (out.isEmpty()) return result;
  const std::vector<double> k = gaussianKernel(sigma);
  std::vector<int> tops;
  for (int y = out.top(); y <= out.bottom(); y += kRigheBanda) tops.push_back(y);
  // Rows are written through one pointer: the image is not touched from the workers.
  std::uint8_t* bits = result.bits();
  const qsizetype stride = result.bytesPerLine();
  const auto band = [&](int top) {
    blurBand(src, k, out, top, std::min(out.bottom(), top + kRigheBanda - 1), bits, stride);
  };
  // A big box (a whole photo's zone) spreads its bands over the worker pool.
  if (tops.size() > 1 && std::int64_t(out.width()) * out.height() * std::int64_t(k.size()) > 100'000'000)
    QtConcurrent::blockingMap(tops, band);
  else
    for (int top : tops) band(top);
  return result;
}

MascheraDellaZona::MascheraDellaZona(QSize size, Sfocatura sfocatura)
    : size_(size.expandedTo(QSize(1, 1))), sfocatura_(sfocatura) {}

QRect MascheraDellaZona::aggiorna(const ZonaMaschera& zona) {
  const QRect all(QPoint(0, 0), size_);
  const bool whole = !zona_ || zona_->invertita != zona.invertita || zona_->morbidezza != zona.morbidezza;
  QRect box;
  if (whole) {
    disegnata_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    disegnata_.fill(zona.invertita ? kWhite : QColor(Qt::transparent));
    for (const ZonaTratto& s : zona.tratti) box |= riquadroDelTratto(s, size_);
  } else {
    box = riquadroCambiato(*zona_, zona, size_).intersected(all);
  }
  zona_ = zona;
  if (!box.isEmpty()) {
    QPainter painter(&disegnata_);
    painter.setClipRect(box);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(box, zona.invertita ? kWhite : QColor(Qt::transparent));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ZonaTratto& s : zona.tratti)
      if (riquadroDelTratto(s, size_).intersects(box))
        disegnaTrattoDellaZona(painter, s, size_, zona.invertita);
  }
  const double sigma = zona.sigmaMorbidezza(size_.width());
  if (sigma < 0.3) {
    sfumata_ = disegnata_;
    return whole ? all : box;
  }
  const int reach = int(std::ceil(3 * sigma));
  if (whole) {
    // The GPU blur of a filled mask is left to the GPU: only a clear one is surely clear.
    if (zona.invertita && sfocatura_ == Sfocatura::gpuSePuo) box = all;
    sfumata_ = QImage(size_, QImage::Format_RGBA8888_Premultiplied);
    sfumata_.fill(zona.invertita ? kWhite : QColor(Qt::transparent));
  }
  if (box.isEmpty()) return whole ? all : QRect();
  const QRect out = box.adjusted(-reach, -reach, reach, reach).intersected(all);
  if (sfocatura_ == Sfocatura::cpu) {
    incollaInImmagine(sfumata_, sfocaMaschera(disegnata_, sigma, out), out.topLeft());
  } else {
    const QRect read = box.adjusted(-2 * reach, -2 * reach, 2 * reach, 2 * reach).intersected(all);
    const QImage blurred = PhotoGpu::filtered(disegnata_.copy(read), FiltroImmagine::sfocatura(sigma))
                               .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    incollaInImmagine(sfumata_, blurred.copy(out.translated(-read.topLeft())), out.topLeft());
  }
  return whole ? all : out;
}

}  // namespace orv
