#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/deterministic_random.h"

namespace orv::ui {
namespace {

constexpr int kCampioni = 240;
constexpr int kCampioniLinea = 120;
constexpr double kStreamlineSenzaPennello = 0.35;

// A brush's soft tip, or its tip tinted once for the whole preview and scaled to the
// largest stamp, so each stamp only draws it with the stamp's alpha.
QImage tintedTip(const QImage& tip, QColor colour, double side) {
  const int px = std::max(1, static_cast<int>(std::ceil(side)));
  QImage scaled = tip.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      .scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage tinted(scaled.size(), QImage::Format_ARGB32_Premultiplied);
  colour.setAlpha(255);
  tinted.fill(colour);
  QPainter p(&tinted);
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, scaled);
  return tinted;
}

// What a drawn preview was drawn from.
struct ChiaveAnteprima {
  bool brush = false;
  QString id;
  double spacing = 0, flow = 0, hardness = 0, scatter = 0, sizeJitter = 0, angleJitter = 0, streamline = 0;
  qint64 tip = 0;
  QRgb color = 0;
  QSize pixels;
  double ratio = 1;
  bool operator==(const ChiaveAnteprima&) const = default;
};

ChiaveAnteprima chiaveDi(const _StrokePreviewPainter& p, QSize pixels, double ratio) {
  ChiaveAnteprima key;
  key.color = p.color().rgba();
  key.pixels = pixels;
  key.ratio = ratio;
  if (const std::optional<StampBrush>& b = p.brush()) {
    key.brush = true;
    key.id = b->id;
    key.spacing = b->spacing;
    key.flow = b->flow;
    key.hardness = b->hardness;
    key.scatter = b->scatter;
    key.sizeJitter = b->sizeJitter;
    key.angleJitter = b->angleJitter;
    key.streamline = b->streamline;
    key.tip = b->tipImage ? b->tipImage->cacheKey() : 0;
  }
  return key;
}

struct AnteprimaDisegnata {
  ChiaveAnteprima chiave;
  QImage immagine;
};

// Enough for every card of the case and its recents row, twice over.
constexpr std::size_t kAnteprimeTenute = 128;

std::vector<AnteprimaDisegnata>& anteprime() {
  static std::vector<AnteprimaDisegnata> cache;
  return cache;
}

std::uint64_t& disegnate() {
  static std::uint64_t count = 0;
  return count;
}

}  // namespace

QPointF puntoDellAnteprima(double t, QSizeF size, double streamline) {
  const double w = size.width(), h = size.height();
  const double mid = h / 2, left = 0.08 * w, span = 0.92 * w - left;
  const double wave = 0.22 * h;
  const double wobble = (1 - std::clamp(streamline, 0.0, 1.0)) * h * 0.16;
  return {left + span * t,
          mid + std::sin(2 * std::numbers::pi * t) * wave + std::sin(9 * std::numbers::pi * t) * wobble};
}

PassoDellAnteprima passoDellAnteprima(const StampBrush& brush, double height) {
  PassoDellAnteprima p;
  p.lato = std::max(6.0, 0.34 * height);
  p.passo = std::max(1.4, brush.spacing * p.lato);
  p.alfa = std::clamp(std::clamp(brush.flow, 0.05, 1.0) * 0.6, 0.04, 1.0);
  return p;
}

std::vector<TimbroDellAnteprima> timbriDellAnteprima(const StampBrush& brush, QSizeF size) {
  const PassoDellAnteprima p = passoDellAnteprima(brush, size.height());
  DeterministicRandom random(stableTextHash(brush.id) ^ 0x9E37u);
  const bool tip = brush.tipImage && !brush.tipImage->isNull();
  std::vector<TimbroDellAnteprima> stamps;
  QPointF previous = puntoDellAnteprima(0, size, brush.streamline);
  double accumulated = 0;
  for (int i = 1; i <= kCampioni; ++i) {
    const QPointF point = puntoDellAnteprima(static_cast<double>(i) / kCampioni, size, brush.streamline);
    accumulated += std::hypot(point.x() - previous.x(), point.y() - previous.y());
    previous = point;
    while (accumulated >= p.passo) {
      accumulated -= p.passo;
      const double d = random.nextDouble(), e = random.nextDouble(), g = random.nextDouble();
      TimbroDellAnteprima stamp;
      stamp.raggio = std::clamp(p.lato * 0.5 * ((d - 0.5) * 2 * brush.sizeJitter + 1), 0.6, p.lato);
      stamp.centro =
          point + QPointF((e - 0.5) * 2 * brush.scatter * p.lato, (g - 0.5) * 2 * brush.scatter * p.lato);
      if (tip) stamp.angolo = (random.nextDouble() - 0.5) * 2 * brush.angleJitter;
      stamps.push_back(stamp);
    }
  }
  return stamps;
}

QGradientStops stopsDelTimbroMorbido(QColor colour, double hardness, double alpha) {
  const double h = std::clamp(hardness, 0.0, 1.0);
  const auto at = [&](double a) {
    QColor c = colour;
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
  };
  return {{0.0, at(alpha)}, {std::clamp(h, 0.15, 0.85), at(alpha * h)}, {1.0, at(0)}};
}

void _StrokePreviewPainter::paint(QPainter& painter, QSizeF size) const {
  if (!brush_) {
    _paintFallbackLine(painter, size);
    return;
  }
  const PassoDellAnteprima p = passoDellAnteprima(*brush_, size.height());
  const bool tip = brush_->tipImage && !brush_->tipImage->isNull();
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QImage tinted = tip ? tintedTip(*brush_->tipImage, color_, 2 * p.lato * ratio) : QImage();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(Qt::NoPen);
  for (const TimbroDellAnteprima& stamp : timbriDellAnteprima(*brush_, size))
    _stampAt(painter, stamp, tip ? &tinted : nullptr, p.alfa);
  painter.restore();
}

void _StrokePreviewPainter::_stampAt(QPainter& painter, const TimbroDellAnteprima& stamp,
                                     const QImage* tinted, double alpha) const {
  const double r = stamp.raggio;
  if (!tinted) {
    QRadialGradient gradient(stamp.centro, r);
    gradient.setStops(stopsDelTimbroMorbido(color_, brush_->hardness, alpha));
    painter.setBrush(gradient);
    painter.drawEllipse(stamp.centro, r, r);
    return;
  }
  painter.save();
  painter.translate(stamp.centro);
  if (stamp.angolo != 0) painter.rotate(stamp.angolo * 180 / std::numbers::pi);
  painter.setOpacity(alpha);
  painter.drawImage(QRectF(-r, -r, 2 * r, 2 * r), *tinted);
  painter.restore();
}

void _StrokePreviewPainter::_paintFallbackLine(QPainter& painter, QSizeF size) const {
  QPainterPath path(puntoDellAnteprima(0, size, kStreamlineSenzaPennello));
  for (int i = 1; i <= kCampioniLinea; ++i)
    path.lineTo(puntoDellAnteprima(static_cast<double>(i) / kCampioniLinea, size, kStreamlineSenzaPennello));
  QColor c = color_;
  c.setAlphaF(0.85f);
  QPen pen(c, std::max(2.0, 0.12 * size.height()));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
}

bool _StrokePreviewPainter::shouldRepaint(const _StrokePreviewPainter& old) const {
  return !(chiaveDi(*this, {}, 1) == chiaveDi(old, {}, 1));
}

DesignBrushStrokePreview::DesignBrushStrokePreview(std::optional<StampBrush> brush, QColor color, int height,
                                                   QWidget* parent)
    : QWidget(parent), painter_(std::move(brush), color) {
  setFixedHeight(height);
  setMinimumWidth(24);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DesignBrushStrokePreview::setBrush(std::optional<StampBrush> brush, QColor color) {
  _StrokePreviewPainter next(std::move(brush), color);
  const bool repaint = next.shouldRepaint(painter_);
  painter_ = std::move(next);
  if (repaint) update();
}

std::uint64_t DesignBrushStrokePreview::renderCount() {
  return disegnate();
}

void DesignBrushStrokePreview::_svuotaCache() {
  anteprime().clear();
}

void DesignBrushStrokePreview::paintEvent(QPaintEvent*) {
  const double ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (pixels.isEmpty()) return;
  const ChiaveAnteprima key = chiaveDi(painter_, pixels, ratio);
  std::vector<AnteprimaDisegnata>& cache = anteprime();
  auto found =
      std::find_if(cache.begin(), cache.end(), [&](const AnteprimaDisegnata& d) { return d.chiave == key; });
  if (found == cache.end()) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      painter_.paint(p, size());
    }
    ++disegnate();
    if (cache.size() >= kAnteprimeTenute) cache.erase(cache.begin());
    cache.push_back({key, std::move(image)});
    found = cache.end() - 1;
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), found->immagine);
}

}  // namespace orv::ui
