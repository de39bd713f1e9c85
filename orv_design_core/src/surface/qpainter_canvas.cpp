#include "orv_design_core/src/surface/qpainter_canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "orv_design_core/src/surface/blur_sprites.h"
#include "orv_design_core/src/surface/pixel_compositor.h"
#include "orv_design_core/src/surface/row_bands.h"
#include "orv_design_core/src/surface/source_over_rows.h"
#include "orv_design_core/src/surface/tinted_stamp_compositor.h"
#include "orv_design_core/src/surface/triangle_rasteriser.h"

namespace orv {

namespace {

// The device box of mesh positions: what mapping them all and bounding the polygon gives.
QRectF deviceBoundsOf(const std::vector<QPointF>& positions, const QTransform& t) {
  if (t.type() > QTransform::TxScale) {
    QPolygonF hull;
    hull.reserve(qsizetype(positions.size()));
    for (const QPointF& p : positions) hull << p;
    return t.map(hull).boundingRect();
  }
  // Scaling and moving map each axis on its own and keep (or reverse) its order, so the box of
  // the mapped points has the mapped extremes for corners.
  double minX = positions.front().x(), maxX = minX, minY = positions.front().y(), maxY = minY;
  for (const QPointF& p : positions) {
    if (p.x() < minX) {
      minX = p.x();
    } else if (p.x() > maxX) {
      maxX = p.x();
    }
    if (p.y() < minY) {
      minY = p.y();
    } else if (p.y() > maxY) {
      maxY = p.y();
    }
  }
  const QPointF a = t.map(QPointF(minX, minY)), b = t.map(QPointF(maxX, maxY));
  const double left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
  return QRectF(left, top, std::max(a.x(), b.x()) - left, std::max(a.y(), b.y()) - top);
}

QColor straightColor(uint32_t premul) {
  const int a = int(premul >> 24);
  if (a == 0) return QColor(0, 0, 0, 0);
  auto ch = [&](int shift) { return std::min(255, int((((premul >> shift) & 0xff) * 255 + a / 2) / a)); };
  return QColor(ch(16), ch(8), ch(0), a);
}

// The paint's colour after its colour filter.
QColor paintColor(const CanvasPaint& paint) {
  if (!paint.colorFilter) return QColor::fromRgba(paint.color);
  return straightColor(paint.colorFilter->apply(premultipliedArgb(paint.color)));
}

QBrush paintBrush(const CanvasPaint& paint) {
  if (!paint.gradient) return QBrush(paintColor(paint));
  const CanvasGradient& g = *paint.gradient;
  QGradientStops stops;
  for (const auto& [offset, argb] : g.stops) {
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(c.alphaF() * paint.alpha());
    stops.append({std::clamp(offset, 0.0, 1.0), c});
  }
  if (g.kind == CanvasGradient::Kind::linear) {
    QLinearGradient linear(g.p0, g.p1);
    linear.setStops(stops);
    return QBrush(linear);
  }
  QRadialGradient radial(g.p0, g.radius);
  radial.setStops(stops);
  return QBrush(radial);
}

void applyPaint(QPainter& p, const CanvasPaint& paint) {
  p.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
  p.setRenderHint(QPainter::SmoothPixmapTransform, paint.filterQuality != CanvasFilterQuality::none);
  const QBrush brush = paintBrush(paint);
  if (paint.style == CanvasPaintStyle::fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    return;
  }
  QPen pen(brush, paint.strokeWidth, Qt::SolidLine, paint.strokeCap, paint.strokeJoin);
  p.setPen(pen);
  p.setBrush(paint.style == CanvasPaintStyle::strokeAndFill ? brush : QBrush(Qt::NoBrush));
}

double uniformScale(const QTransform& m) {
  return std::sqrt(std::fabs(m.determinant()));
}

// The alphas tinted so far with one tint laid source-in.
struct TintedAlphas {
  uint32_t tint = 0;
  std::array<uint32_t, 256> tinted{};
  std::bitset<256> met;
};

// Those of `tint`, kept for the last few tints laid on this thread: wet paint lays stamp
// after stamp in the colours it picks up, most of them one it laid just before.
TintedAlphas& tintedAlphasOf(uint32_t tint) {
  thread_local std::array<TintedAlphas, 8> kept;
  thread_local std::size_t next = 0;
  for (TintedAlphas& t : kept) {
    if (t.met.any() && t.tint == tint) return t;
  }
  TintedAlphas& fresh = kept[next];
  next = (next + 1) % kept.size();
  fresh.tint = tint;
  fresh.met.reset();
  return fresh;
}

void filterPixels(QImage& image, const CanvasColorFilter& filter) {
  if (filter.kind == CanvasColorFilter::Kind::blend && filter.mode == CanvasBlendMode::srcIn) {
    // A tint laid source-in keeps nothing of a pixel but its alpha: each alpha met is
    // tinted once (a stamp's tip is tinted so for every stamp laid).
    TintedAlphas& alphas = tintedAlphasOf(filter.color);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const uint32_t a = row[x] >> 24;
        if (!alphas.met[a]) {
          alphas.tinted[a] = filter.apply(a << 24);
          alphas.met.set(a);
        }
        row[x] = alphas.tinted[a];
      }
    }
    return;
  }
  // Most pixels of a filtered picture repeat a value met before (the flat inside and the
  // clear outside of a pen's coverage): each value's colour is kept at a slot its bits
  // pick, and worked out again only when another value holds the slot.
  constexpr int kSlotBits = 10;
  std::array<uint32_t, 1 << kSlotBits> met;
  std::array<uint32_t, 1 << kSlotBits> filtered;
  met.fill(0);
  filtered.fill(filter.apply(0));
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t v = row[x];
      const uint32_t slot = (v * 0x9E3779B1u) >> (32 - kSlotBits);
      if (met[slot] != v) {
        met[slot] = v;
        filtered[slot] = filter.apply(v);
      }
      row[x] = filtered[slot];
    }
  }
}

// R and B of every pixel swapped in place: premultiplied RGBA bytes become the memory of
// premultiplied ARGB words on a little-endian machine. Two pixels a step in one 64-bit word,
// several times faster than QImage's own conversion on a canvas-sized image.
void scambiaRossoEBlu(QImage& image) {
  constexpr std::uint64_t kVerdeEAlfa = 0xff00ff00ff00ff00ull;
  constexpr std::uint64_t kBasso = 0x000000ff000000ffull;
  const std::size_t riga = std::size_t(image.bytesPerLine());
  const std::size_t pixel = std::size_t(image.width());
  std::uint8_t* bits = image.bits();
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* p = bits + std::size_t(y) * riga;
    std::size_t x = 0;
    for (; x + 2 <= pixel; x += 2, p += 8) {
      std::uint64_t v;
      std::memcpy(&v, p, 8);
      v = (v & kVerdeEAlfa) | ((v >> 16) & kBasso) | ((v & kBasso) << 16);
      std::memcpy(p, &v, 8);
    }
    if (x < pixel) std::swap(p[0], p[2]);
  }
}

// The pixels the painter's rectangle clip keeps: each edge rounded half up.
QRect pixelsKeptBy(const QRectF& clip) {
  return QRect(QPoint(qRound(clip.left()), qRound(clip.top())),
               QPoint(qRound(clip.right()) - 1, qRound(clip.bottom()) - 1));
}

// A filled path made of many outlines (a paragraph's glyphs) cut into groups whose pixels
// never meet: the raster engine's cost climbs steeply with the size of one outline, while
// groups a pixel apart cover the same pixels filled one by one as filled together. Each
// outline joins, with them, every group whose device box, widened by a pixel, its own box
// meets (a glyph's hole lies inside its outline, an accent over the line below), so no two
// groups ever share a pixel, whatever order they are filled in.
std::vector<QPainterPath> piecesApart(const QPainterPath& path, const QTransform& toDevice) {
  std::vector<QPainterPath> outlines;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo() || outlines.empty()) {
      outlines.emplace_back();
      outlines.back().setFillRule(path.fillRule());
      outlines.back().moveTo(e);
    } else if (e.isLineTo()) {
      outlines.back().lineTo(e);
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      outlines.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
      i += 2;
    }
  }
  std::vector<QPainterPath> groups;
  std::vector<QRectF> boxes;
  for (QPainterPath& outline : outlines) {
    QRectF box = toDevice.mapRect(outline.controlPointRect()).adjusted(-1, -1, 1, 1);
    QPainterPath group = std::move(outline);
    // Newest first: a glyph mostly meets the one before it.
    for (std::size_t i = groups.size(); i-- > 0;) {
      if (!boxes[i].intersects(box)) continue;
      QPainterPath joined = std::move(groups[i]);
      joined.addPath(group);
      group = std::move(joined);
      box = box.united(boxes[i]);
      groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    groups.push_back(std::move(group));
    boxes.push_back(box);
  }
  return groups;
}

// Below this many elements one fill is cheap enough.
constexpr int kElementsWorthCutting = 64;

// The bytes of a layer's rows the held images of a run are laid on together: about what one
// core's own cache holds, so the band stays there while every image's rows are laid on it,
// and each image's part of it is still read in one long stretch.
constexpr qsizetype kBytesLaidTogether = qsizetype(1) << 20;

int rowsLaidTogether(qsizetype bytesPerLine) {
  return int(std::clamp<qsizetype>(kBytesLaidTogether / std::max<qsizetype>(bytesPerLine, 1), 8, 512));
}

bool onWholePixels(const QRectF& r) {
  return r.left() == std::floor(r.left()) && r.top() == std::floor(r.top()) &&
         r.right() == std::floor(r.right()) && r.bottom() == std::floor(r.bottom());
}

}  // namespace

QPainterCanvas::QPainterCanvas(QImage& target) : Canvas(QRectF(target.rect())) {
  if (target.format() == QImage::Format_RGBA8888_Premultiplied &&
      QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    scambiaRossoEBlu(target);
    target.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  } else if (target.format() != QImage::Format_ARGB32_Premultiplied) {
    target.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  Layer root;
  root.image = &target;
  if (!target.isNull()) root.painter = std::make_unique<QPainter>(&target);
  layers_.push_back(std::move(root));
}

QPainterCanvas::~QPainterCanvas() {
  flush();
}

void QPainterCanvas::setDirectStamps(bool on) {
  directStamps_ = on;
}

void QPainterCanvas::beginImageRun() {
  ++imageRuns_;
}

void QPainterCanvas::endImageRun() {
  if (imageRuns_ > 0 && --imageRuns_ == 0) layHeldImages();
}

bool QPainterCanvas::holdImage(const QImage& image, const QRectF& source, const QRectF& target,
                               const CanvasPaint& paint) {
  if (imageRuns_ == 0 || flushed_ || paint.colorFilter || paint.maskBlurSigma > 0) return false;
  const QTransform& t = transform();
  if (t.type() > QTransform::TxTranslate || image.format() != QImage::Format_ARGB32_Premultiplied ||
      source != QRectF(image.rect()) || target.size() != source.size())
    return false;
  const QPointF at = t.map(target.topLeft());
  if (at.x() != std::floor(at.x()) || at.y() != std::floor(at.y())) return false;
  Layer& l = top();
  // As the other draws straight into a layer's pixels, only into a layer no one else shares;
  // an image drawn onto itself is left to the painter.
  if (!l.painter || deviceClipPath() || !l.image->isDetached() || image.cacheKey() == l.image->cacheKey())
    return false;
  const QRect layerRect(l.origin, l.image->size());
  const QRectF clip = deviceClipBounds();
  if (!clip.contains(QRectF(layerRect)) && !onWholePixels(clip)) return false;
  const QRect area =
      QRect(at.toPoint(), image.size()).intersected(layerRect).intersected(clip.toAlignedRect());
  if (area.isEmpty()) return true;
  const double opacity = paint.alpha();
  held_.push_back(HeldImage{image, at.toPoint(), area, exactPainterMode(paint.blendMode, opacity),
                            paint.blendMode, static_cast<float>(opacity),
                            paint.filterQuality != CanvasFilterQuality::none, paint.antiAlias});
  return true;
}

void QPainterCanvas::layHeldImages() {
  if (held_.empty()) return;
  const std::vector<HeldImage> held = std::move(held_);
  held_.clear();
  Layer& l = top();
  if (!l.painter) return;
  QRect reach;
  for (const HeldImage& h : held) reach = reach.united(h.area);
  // The buffer the layer's painter draws into, written as the painter writes it: should the
  // owner have shared the image since, bits() would detach it away from the painter.
  uchar* const bits = const_cast<uchar*>(l.image->constBits());
  const qsizetype line = l.image->bytesPerLine();
  const QPoint origin = l.origin;
  const int width = l.image->width();
  const auto lay = [&](int first, int last) {
    QImage rows(bits + qsizetype(first - origin.y()) * line, width, last - first + 1, line,
                QImage::Format_ARGB32_Premultiplied);
    const QRect band(origin.x(), first, width, last - first + 1);
    std::optional<QPainter> painter;
    for (const HeldImage& h : held) {
      const QRect part = h.area.intersected(band);
      if (part.isEmpty()) continue;
      const bool over = h.exact == QPainter::CompositionMode_SourceOver && sourceOverRowAvailable();
      if (h.exact && !over) {
        if (!painter) painter.emplace(&rows);
        painter->setCompositionMode(*h.exact);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, h.smooth);
        painter->setRenderHint(QPainter::Antialiasing, h.antiAlias);
        painter->drawImage(QRectF(part.translated(-origin.x(), -first)), h.pixels,
                           QRectF(part.translated(-h.at)));
        continue;
      }
      for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(h.pixels.constScanLine(y - h.at.y())) +
                        (part.left() - h.at.x());
        auto* d =
            reinterpret_cast<uint32_t*>(bits + qsizetype(y - origin.y()) * line) + (part.left() - origin.x());
        if (over) {
          sourceOverRow(s, d, part.width());
        } else {
          compositeRow(h.mode, s, d, part.width(), h.alpha);
        }
      }
    }
  };
  qint64 pixels = 0;
  for (const HeldImage& h : held) pixels += qint64(h.area.width()) * h.area.height();
  inBandsOfRows(reach.top(), reach.bottom(), rowsLaidTogether(line), pixels, lay);
}

void QPainterCanvas::flush() {
  if (flushed_) return;
  layHeldImages();
  restoreToCount(1);
  if (layers_.front().painter) layers_.front().painter->end();
  layers_.front().painter.reset();
  flushed_ = true;
}

QPainter* QPainterCanvas::preparedPainter() {
  Layer& l = top();
  if (!l.painter || isClipEmpty()) return nullptr;
  if (l.appliedSerial != stateSerial()) {
    QPainter& p = *l.painter;
    const QTransform offset = QTransform::fromTranslate(-l.origin.x(), -l.origin.y());
    p.setTransform(offset);
    const QRectF layerRect(l.origin, l.image->size());
    if (deviceClipPath()) {
      p.setClipPath(*deviceClipPath());
    } else if (deviceClipBounds().contains(layerRect)) {
      p.setClipping(false);
    } else {
      p.setClipRect(deviceClipBounds());
    }
    p.setTransform(transform() * offset);
    l.appliedSerial = stateSerial();
  }
  return l.painter.get();
}

QRect QPainterCanvas::deviceRectFor(const QRectF& deviceBounds) const {
  const Layer& l = layers_.back();
  const QRectF limit = deviceClipBounds().intersected(QRectF(l.origin, l.image->size()));
  return deviceBounds.intersected(limit).toAlignedRect();
}

void QPainterCanvas::compositeOnto(Layer& layer, const QImage& source, QPoint at, CanvasBlendMode mode,
                                   float alpha) {
  QPainter* p = preparedPainter();
  if (!p || source.isNull() || mode == CanvasBlendMode::dst) return;
  p->save();
  p->setTransform(QTransform::fromTranslate(-layer.origin.x(), -layer.origin.y()));
  if (const auto exact = exactPainterMode(mode, alpha)) {
    p->setCompositionMode(*exact);
    p->setOpacity(std::clamp(alpha, 0.0f, 1.0f));
    p->drawImage(at, source);
  } else {
    const QRect whole = QRect(at, source.size()).intersected(QRect(layer.origin, layer.image->size()));
    const QRect area = whole.intersected(deviceClipBounds().toAlignedRect());
    if (!area.isEmpty() && area == whole && onWholePixels(deviceClipBounds()) && !deviceClipPath() &&
        layer.image->isDetached()) {
      // Nothing clips the picture: blended straight into the layer's pixels, as the copy below
      // would be before it is put back.
      compositeImage(mode, source, *layer.image, at - layer.origin, alpha);
    } else if (!area.isEmpty()) {
      QImage result = layer.image->copy(area.translated(-layer.origin));
      compositeImage(mode, source, result, at - area.topLeft(), alpha);
      // Source composition under the clip keeps our pixels inside and blends the clip's edge.
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->drawImage(area.topLeft(), result);
    }
  }
  p->restore();
}

void QPainterCanvas::drawOffscreen(const QRectF& deviceBounds, const CanvasPaint& paint, const Render& render,
                                   bool filterImagePixels, float alpha) {
  if (!top().painter || isClipEmpty()) return;
  const double sigma = paint.maskBlurSigma > 0 ? paint.maskBlurSigma * uniformScale(transform()) : 0.0;
  // A blur pulls in what lies just outside the clip, so render a margin around it.
  const double margin = std::ceil(3.0 * sigma);
  const Layer& l = top();
  const QRectF reach = deviceBounds.adjusted(-margin, -margin, margin, margin);
  if (!reach.intersects(deviceClipBounds())) return;
  // A small draw is rendered whole and the clip applied as it is composited, so that its
  // pixels inside the clip never depend on where the clip cuts it (the painter's sampling
  // steps from where a row starts, a blur reads past the clip): a scene painted again in
  // a box shows there what painting all of it shows.
  constexpr double kWholeUpTo = 512.0 * 512.0;
  const QRectF layerRect(l.origin, l.image->size());
  const QRectF limit =
      (reach.width() * reach.height() <= kWholeUpTo ? layerRect : deviceClipBounds().intersected(layerRect))
          .adjusted(-margin, -margin, margin, margin);
  const QRect area = reach.intersected(limit).toAlignedRect();
  if (area.isEmpty()) return;
  QImage temp(area.size(), QImage::Format_ARGB32_Premultiplied);
  temp.fill(Qt::transparent);
  render(temp, transform() * QTransform::fromTranslate(-area.x(), -area.y()));
  if (filterImagePixels && paint.colorFilter) filterPixels(temp, *paint.colorFilter);
  // Only what the clip lets through is composited: the blur runs there and as far around as
  // it reads (a whole render's blur over a long stroke, for a repaint of a small box, was
  // most of the repaint).
  if (sigma > 0)
    gaussianBlur(temp, sigma,
                 deviceClipBounds().toAlignedRect().adjusted(-1, -1, 1, 1).translated(-area.topLeft()));
  // Cleared coverage is the same as opaque coverage taken out.
  const CanvasBlendMode mode =
      paint.blendMode == CanvasBlendMode::clear ? CanvasBlendMode::dstOut : paint.blendMode;
  compositeOnto(top(), temp, area.topLeft(), mode, alpha);
}

void QPainterCanvas::drawShape(const QRectF& localBounds, const CanvasPaint& paint,
                               const std::function<void(QPainter&)>& shape) {
  if (paint.blendMode == CanvasBlendMode::dst) return;
  const auto exact = exactPainterMode(paint.blendMode);
  const bool gradientFilter = paint.colorFilter && paint.gradient;
  if (exact && paint.maskBlurSigma <= 0 && !gradientFilter) {
    QPainter* p = preparedPainter();
    if (!p) return;
    applyPaint(*p, paint);
    p->setCompositionMode(*exact);
    shape(*p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  const double halfStroke =
      paint.style == CanvasPaintStyle::fill ? 0.0 : std::max(paint.strokeWidth, 1.0) * 0.75;
  const QRectF device =
      transform().mapRect(localBounds.adjusted(-halfStroke, -halfStroke, halfStroke, halfStroke));
  CanvasPaint plain = paint;
  if (gradientFilter) plain.colorFilter.reset();
  drawOffscreen(
      device.adjusted(-1, -1, 1, 1), paint,
      [&](QImage& image, const QTransform& toImage) {
        QPainter p(&image);
        p.setTransform(toImage);
        applyPaint(p, plain);
        shape(p);
      },
      gradientFilter);
}

void QPainterCanvas::drawColor(uint32_t argb, CanvasBlendMode mode) {
  layHeldImages();
  const QRectF local = localClipBounds();
  if (local.isEmpty()) return;
  CanvasPaint paint = CanvasPaint::fill(argb, mode);
  paint.antiAlias = false;
  drawShape(local, paint, [&](QPainter& p) { p.drawRect(local); });
}

void QPainterCanvas::drawRect(const QRectF& rect, const CanvasPaint& paint) {
  layHeldImages();
  drawShape(rect.normalized(), paint, [&](QPainter& p) { p.drawRect(rect.normalized()); });
}

void QPainterCanvas::drawOval(const QRectF& rect, const CanvasPaint& paint) {
  layHeldImages();
  drawShape(rect.normalized(), paint, [&](QPainter& p) { p.drawEllipse(rect.normalized()); });
}

bool QPainterCanvas::drawBlurredDisc(QPointF centre, double radius, const CanvasPaint& paint) {
  const QTransform& m = transform();
  const bool similarity =
      m.type() <= QTransform::TxRotate && std::fabs(std::fabs(m.m11()) - std::fabs(m.m22())) < 1e-9;
  if (!similarity || paint.gradient || paint.style != CanvasPaintStyle::fill || !paint.antiAlias)
    return false;
  if (!top().painter || isClipEmpty()) return true;
  const double scale = uniformScale(m);
  const QImage sprite = blurredDiscSprite(radius * scale, paint.maskBlurSigma * scale);
  const uint32_t colour = premultipliedArgb(paintColor(paint).rgba());
  QImage tinted(sprite.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < sprite.height(); ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(sprite.constScanLine(y));
    auto* out = reinterpret_cast<uint32_t*>(tinted.scanLine(y));
    for (int x = 0; x < sprite.width(); ++x) {
      const uint32_t cover = in[x] >> 24;
      uint32_t px = 0;
      for (int shift = 0; shift < 32; shift += 8)
        px |= ((((colour >> shift) & 0xff) * cover + 127) / 255) << shift;
      out[x] = px;
    }
  }
  const QPointF deviceCentre = m.map(centre);
  const QPoint at(static_cast<int>(std::lround(deviceCentre.x() - sprite.width() / 2.0)),
                  static_cast<int>(std::lround(deviceCentre.y() - sprite.height() / 2.0)));
  const CanvasBlendMode mode =
      paint.blendMode == CanvasBlendMode::clear ? CanvasBlendMode::dstOut : paint.blendMode;
  compositeOnto(top(), tinted, at, mode, 1.0f);
  return true;
}

void QPainterCanvas::drawCircle(QPointF centre, double radius, const CanvasPaint& paint) {
  layHeldImages();
  if (!(radius > 0) || !std::isfinite(radius)) return;
  if (paint.maskBlurSigma > 0 && drawBlurredDisc(centre, radius, paint)) return;
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  drawShape(box, paint, [&](QPainter& p) { p.drawEllipse(centre, radius, radius); });
}

void QPainterCanvas::drawLine(QPointF from, QPointF to, const CanvasPaint& paint) {
  layHeldImages();
  CanvasPaint stroked = paint;
  if (stroked.style == CanvasPaintStyle::fill) stroked.style = CanvasPaintStyle::stroke;
  drawShape(QRectF(from, to).normalized(), stroked, [&](QPainter& p) { p.drawLine(from, to); });
}

void QPainterCanvas::drawPath(const QPainterPath& path, const CanvasPaint& paint) {
  layHeldImages();
  if (paint.style != CanvasPaintStyle::fill || path.elementCount() < kElementsWorthCutting) {
    drawShape(path.controlPointRect(), paint, [&](QPainter& p) { p.drawPath(path); });
    return;
  }
  drawShape(path.controlPointRect(), paint, [&](QPainter& p) {
    for (const QPainterPath& piece : piecesApart(path, p.transform())) p.drawPath(piece);
  });
}

bool QPainterCanvas::drawTintedStampDirectly(const QImage& image, const QRectF& source, const QRectF& target,
                                             const CanvasPaint& paint) {
  const std::optional<CanvasColorFilter>& tint = paint.colorFilter;
  if (!tint || tint->kind != CanvasColorFilter::Kind::blend || tint->mode != CanvasBlendMode::srcIn)
    return false;
  if (paint.blendMode != CanvasBlendMode::srcOver || paint.maskBlurSigma > 0 || !paint.antiAlias ||
      paint.filterQuality == CanvasFilterQuality::none || source != QRectF(image.rect()))
    return false;
  const QTransform& m = transform();
  if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0 || deviceClipPath()) return false;
  Layer& l = top();
  // The painter keeps writing into the image's buffer: a shared image would be detached
  // away from it.
  if (!l.painter || !l.image->isDetached()) return false;
  if (isClipEmpty()) return true;
  const QRectF clip = deviceClipBounds().intersected(QRectF(l.origin, l.image->size()));
  if (clip.isEmpty()) return true;
  const QRect pixels = pixelsKeptBy(clip);
  if (!tipCoverage_ || tipCoverageKey_ != image.cacheKey()) {
    tipCoverage_ = std::make_unique<StampCoverage>(StampCoverage::of(image));
    tipCoverageKey_ = image.cacheKey();
  }
  const QPointF origin(l.origin);
  QRectF device = m.mapRect(target).translated(-origin);
  // Drawn at its own size, the painter puts an image on whole pixels, rounding its corner.
  if (std::fabs(device.width() - source.width()) < 1e-9 &&
      std::fabs(device.height() - source.height()) < 1e-9)
    device.moveTopLeft(QPointF(std::round(device.left()), std::round(device.top())));
  compositeTintedStamp(*l.image, *tipCoverage_, source, device, premultipliedArgb(tint->color), paint.alpha(),
                       pixels.translated(-l.origin));
  return true;
}

// One picture and its painter for every turned stamp a canvas draws: a painter made for
// each stamp's own little image cost more than drawing the stamp. Kept clear between stamps.
struct QPainterCanvas::TurnedStampPicture {
  QImage image;
  std::unique_ptr<QPainter> painter;  // declared after the image: it ends first

  // Room for a picture of the size, every pixel of it clear.
  void reserve(QSize size) {
    if (image.width() >= size.width() && image.height() >= size.height()) return;
    painter.reset();
    const auto roomFor = [](int need, int have) { return std::max(have, (need + 63) / 64 * 64); };
    image = QImage(roomFor(size.width(), image.width()), roomFor(size.height(), image.height()),
                   QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    painter = std::make_unique<QPainter>(&image);
  }
  void clear(const QRect& box) {
    const QRect rows = box.intersected(image.rect());
    for (int y = rows.top(); y <= rows.bottom(); ++y)
      std::memset(reinterpret_cast<uint32_t*>(image.scanLine(y)) + rows.left(), 0,
                  std::size_t(rows.width()) * sizeof(uint32_t));
  }
};

bool QPainterCanvas::drawTurnedTintedStamp(const QImage& image, const QRectF& source, const QRectF& target,
                                           const CanvasPaint& paint) {
  const std::optional<CanvasColorFilter>& tint = paint.colorFilter;
  if (!tint || tint->kind != CanvasColorFilter::Kind::blend || tint->mode != CanvasBlendMode::srcIn ||
      paint.blendMode != CanvasBlendMode::srcOver || paint.maskBlurSigma > 0)
    return false;
  Layer& l = top();
  // Laid as the layer's painter lays it under a clip of whole pixels; the painter keeps
  // writing into the image's buffer, so a shared image would be detached away from it.
  const QRectF layerRect(l.origin, l.image->size());
  const QRectF clip = deviceClipBounds();
  if (!l.painter || !l.image->isDetached() || deviceClipPath() ||
      (!clip.contains(layerRect) && !onWholePixels(clip)))
    return false;
  if (isClipEmpty()) return true;
  // The picture the general path renders: the stamp's device box and a pixel around it, cut
  // by the layer's edge, drawn by the same transform from the same corner.
  const QRectF reach = transform().mapRect(target).adjusted(-1, -1, 1, 1);
  if (!reach.intersects(clip)) return true;
  constexpr double kWholeUpTo = 512.0 * 512.0;
  if (reach.width() * reach.height() > kWholeUpTo) return false;
  const QRect area = reach.intersected(layerRect).toAlignedRect();
  if (area.isEmpty()) return true;
  // What the stamp may touch past the picture's edge (the general picture cuts it there)
  // is drawn here too, then cleared.
  const QRect touched = reach.toAlignedRect().translated(-area.topLeft());
  if (!turned_) turned_ = std::make_unique<TurnedStampPicture>();
  TurnedStampPicture& picture = *turned_;
  picture.reserve(
      QSize(std::max(area.width(), touched.right() + 1), std::max(area.height(), touched.bottom() + 1)));
  QPainter& p = *picture.painter;
  p.setTransform(transform() * QTransform::fromTranslate(-area.x(), -area.y()));
  p.setRenderHint(QPainter::SmoothPixmapTransform, paint.filterQuality != CanvasFilterQuality::none);
  p.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
  p.setOpacity(paint.alpha());
  p.drawImage(target, image, source);
  // Tinted source-in (each alpha met tinted once) and laid source-over as the painter lays
  // premultiplied pixels, within the clip.
  TintedAlphas& alphas = tintedAlphasOf(tint->color);
  const QRect laid = area.intersected(pixelsKeptBy(clip.intersected(layerRect)));
  for (int y = laid.top(); y <= laid.bottom(); ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(picture.image.constScanLine(y - area.y())) +
                       (laid.left() - area.x());
    auto* to =
        reinterpret_cast<uint32_t*>(l.image->scanLine(y - l.origin.y())) + (laid.left() - l.origin.x());
    for (int x = 0; x < laid.width(); ++x) {
      const uint32_t a = from[x] >> 24;
      if (!alphas.met[a]) {
        alphas.tinted[a] = tint->apply(a << 24);
        alphas.met.set(a);
      }
      const uint32_t s = alphas.tinted[a];
      if (s >= 0xff000000u) {
        to[x] = s;
      } else if (s != 0) {
        to[x] = s + byteMul(to[x], 255 - (s >> 24));
      }
    }
  }
  picture.clear(touched.united(QRect(QPoint(), area.size())));
  return true;
}

bool QPainterCanvas::drawImageAligned(const QImage& image, const QRectF& source, const QRectF& target,
                                      CanvasBlendMode mode, float alpha) {
  const QTransform& t = transform();
  if (t.type() > QTransform::TxTranslate || source != QRectF(image.rect()) || target.size() != source.size())
    return false;
  const QPointF at = t.map(target.topLeft());
  if (at.x() != std::floor(at.x()) || at.y() != std::floor(at.y()) || !top().painter || isClipEmpty())
    return false;
  const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  compositeOnto(top(), pixels, at.toPoint(), mode, alpha);
  return true;
}

void QPainterCanvas::drawImageRect(const QImage& image, const QRectF& source, const QRectF& target,
                                   const CanvasPaint& paint) {
  if (image.isNull() || target.isEmpty() || paint.blendMode == CanvasBlendMode::dst) return;
  if (holdImage(image, source, target, paint)) return;
  layHeldImages();
  if (directStamps_ && (drawTintedStampDirectly(image, source, target, paint) ||
                        drawTurnedTintedStamp(image, source, target, paint)))
    return;
  const bool smooth = paint.filterQuality != CanvasFilterQuality::none;
  const double opacity = paint.alpha();
  const bool plain = !paint.colorFilter && paint.maskBlurSigma <= 0;
  // A plain image is faded as it is composited: QPainter steps opacity in 256ths.
  const double drawnOpacity = plain ? 1.0 : opacity;
  auto draw = [&](QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
    p.setOpacity(drawnOpacity);
    p.drawImage(target, image, source);
  };
  const auto exact = exactPainterMode(paint.blendMode, opacity);
  if (!exact && plain &&
      drawImageAligned(image, source, target, paint.blendMode, static_cast<float>(opacity)))
    return;
  if (exact && plain) {
    QPainter* p = preparedPainter();
    if (!p) return;
    p->setCompositionMode(*exact);
    draw(*p);
    p->setOpacity(1.0);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  drawOffscreen(
      transform().mapRect(target).adjusted(-1, -1, 1, 1), paint,
      [&](QImage& temp, const QTransform& toImage) {
        QPainter p(&temp);
        p.setTransform(toImage);
        draw(p);
      },
      true, plain ? static_cast<float>(opacity) : 1.0f);
}

void QPainterCanvas::drawVertices(const CanvasVertices& mesh, const QImage& texture,
                                  const CanvasPaint& paint) {
  layHeldImages();
  if (mesh.positions.empty() || (texture.isNull() && !mesh.texCoords.empty())) return;
  const QRectF device = deviceBoundsOf(mesh.positions, transform()).adjusted(-1, -1, 1, 1);
  const bool bilinear = paint.filterQuality != CanvasFilterQuality::none;
  const float opacity = static_cast<float>(paint.alpha());
  if (drawVerticesDirectly(mesh, texture, paint, device)) return;
  drawOffscreen(
      device, paint,
      [&](QImage& temp, const QTransform& toImage) {
        rasteriseTexturedTriangles(temp, toImage, mesh, texture, bilinear, opacity, QRect(), paint.color);
      },
      true);
}

bool QPainterCanvas::drawVerticesDirectly(const CanvasVertices& mesh, const QImage& texture,
                                          const CanvasPaint& paint, const QRectF& device) {
  Layer& l = top();
  const QTransform& t = transform();
  // An opaque clear of plain triangles takes out what they cover, whatever lies there.
  const bool clears = paint.blendMode == CanvasBlendMode::clear && paint.alpha() >= 1 &&
                      mesh.texCoords.empty() && mesh.colors.size() < mesh.positions.size();
  if ((paint.blendMode != CanvasBlendMode::srcOver && !clears) || paint.colorFilter ||
      paint.maskBlurSigma > 0 || t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()) || deviceClipPath() || !l.painter || !l.image->isDetached() ||
      isClipEmpty())
    return false;
  const QRect clip = pixelsKeptBy(deviceClipBounds().intersected(QRectF(l.origin, l.image->size())))
                         .intersected(device.toAlignedRect())
                         .translated(-l.origin);
  if (clip.isEmpty()) return true;
  const QTransform toLayer = t * QTransform::fromTranslate(-l.origin.x(), -l.origin.y());
  if (clears) {
    clearTriangles(*l.image, toLayer, mesh, clip);
    return true;
  }
  const bool bilinear = paint.filterQuality != CanvasFilterQuality::none;
  const auto opacity = static_cast<float>(paint.alpha());
  // Source-over onto clear pixels gives the mesh's own pixels: where the layer is clear under
  // the mesh, or where every pixel it lays is opaque, drawing into it gives what the
  // off-screen picture composited onto it gives.
  if (drawsOnlyOpaquePixels(mesh, texture, opacity)) {
    rasteriseTexturedTriangles(*l.image, toLayer, mesh, texture, bilinear, opacity, clip, paint.color);
    return true;
  }
  const QImage& pixels = *l.image;
  // Read by workers for a large clip (most of a fresh layer over a whole skin is clear); a
  // band stops at its first painted pixel, and the others once they see one was found.
  std::atomic<bool> painted = false;
  const uchar* bits = pixels.constBits();
  const qsizetype bytesPerLine = pixels.bytesPerLine();
  inBandsOfRows(
      clip.top(), clip.bottom(), 32, qint64(clip.width()) * clip.height(), [&](int first, int last) {
        for (int y = first; y <= last && !painted.load(std::memory_order_relaxed); ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(bits + y * bytesPerLine) + clip.left();
          if (!std::all_of(row, row + clip.width(), [](uint32_t p) { return p == 0; }))
            painted.store(true, std::memory_order_relaxed);
        }
      });
  const bool clear = !painted.load();
  if (!clear && !trianglesCoverOnlyClearPixels(pixels, toLayer, mesh, clip)) return false;
  rasteriseTexturedTriangles(*l.image, toLayer, mesh, texture, bilinear, opacity, clip, paint.color);
  return true;
}

void QPainterCanvas::drawPenPieces(const std::vector<PenPiece>& pieces, uint32_t ink) {
  layHeldImages();
  if (pieces.empty()) return;
  const auto lay = [&](QImage& image, const QTransform& toImage, const QRect& clip) {
    layPenPieces(image, toImage, pieces, ink, clip);
  };
  if (!layPixels(penPiecesBounds(pieces, transform()), lay)) Canvas::drawPenPieces(pieces, ink);
}

bool QPainterCanvas::layDirectly(const LayPixels& lay) {
  Layer& l = top();
  // Laid straight into the layer's pixels under a rectangle clip; the painter keeps writing
  // into the image's buffer, so a shared image would be detached away from it.
  if (!keepsShapes(transform()) || deviceClipPath() || !l.painter || !l.image->isDetached()) return false;
  if (isClipEmpty()) return true;
  const QRectF clip = deviceClipBounds().intersected(QRectF(l.origin, l.image->size()));
  if (clip.isEmpty()) return true;
  lay(*l.image, transform() * QTransform::fromTranslate(-l.origin.x(), -l.origin.y()),
      pixelsKeptBy(clip).translated(-l.origin));
  return true;
}

bool QPainterCanvas::layPixels(const QRectF& deviceBounds, const LayPixels& lay) {
  layHeldImages();
  if (!keepsShapes(transform())) return false;
  if (layDirectly(lay)) return true;
  drawOffscreen(
      deviceBounds, CanvasPaint(),
      [&](QImage& image, const QTransform& toImage) { lay(image, toImage, QRect()); }, false);
  return true;
}

bool QPainterCanvas::erasePenPieces(const std::vector<PenPiece>& pieces, double strength,
                                    KeptEraserShares* kept) {
  layHeldImages();
  return layDirectly([&](QImage& target, const QTransform& toTarget, const QRect& clip) {
    if (!kept) {
      orv::erasePenPieces(target, toTarget, pieces, strength, clip);
      return;
    }
    // The frame's own pixels, whatever layer the eraser takes from.
    orv::erasePenPieces(target, top().origin, transform(), layers_.front().image->rect(), pieces, strength,
                        clip, *kept);
  });
}

bool QPainterCanvas::erasePenPiecesSoftly(const std::vector<PenPiece>& pieces, double strength, double sigma,
                                          KeptEraserShares* kept) {
  layHeldImages();
  if (!keepsShapes(transform()) || deviceClipPath() || !(sigma > 0) || !std::isfinite(sigma)) return false;
  const Layer& l = top();
  const float s = std::isfinite(strength) ? float(std::clamp(strength, 0.0, 1.0)) : 0.f;
  if (!l.painter || isClipEmpty() || pieces.empty() || !(s > 0)) return true;
  const double deviceSigma = sigma * uniformScale(transform());
  // The blur pulls in what lies as far as this around the pixels the clip lets through.
  const int margin = int(std::ceil(3.0 * deviceSigma));
  const QRectF reach = penPiecesBounds(pieces, transform()).adjusted(-margin, -margin, margin, margin);
  const QRectF shown = deviceClipBounds().intersected(QRectF(l.origin, l.image->size()));
  const QRect area = reach.intersected(shown.adjusted(-margin, -margin, margin, margin)).toAlignedRect();
  if (area.isEmpty() || !reach.intersects(shown)) return true;
  // The shares are measured in the frame's own pixels (and as far around it as the blur
  // reads), so a box of it painted again takes what all of it takes there.
  const QRect frame = layers_.front().image->rect().adjusted(-margin, -margin, margin, margin);
  const std::vector<float> share = eraserShares(area, transform(), frame, pieces, kept);
  // The eraser's strength times the share, blurred as one channel: the white it takes out
  // has every channel alike.
  const std::size_t width = std::size_t(area.width());
  std::vector<uint8_t> mask(share.size());
  for (std::size_t i = 0; i < share.size(); ++i)
    mask[i] = uint8_t(std::clamp(int(255.f * s * share[i] + 0.5f), 0, 255));
  gaussianBlurChannel(mask.data(), area.width(), area.height(), area.width(), deviceSigma,
                      deviceClipBounds().toAlignedRect().adjusted(-1, -1, 1, 1).translated(-area.topLeft()));
  QImage temp(area.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(temp.scanLine(y));
    const uint8_t* m = mask.data() + std::size_t(y) * width;
    for (std::size_t x = 0; x < width; ++x) row[x] = quint32(m[x]) * 0x01010101u;
  }
  compositeOnto(top(), temp, area.topLeft(), CanvasBlendMode::dstOut, 1.0f);
  return true;
}

void QPainterCanvas::onSaveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) {
  layHeldImages();
  const Layer& parent = top();
  QRectF device = bounds ? transform().mapRect(*bounds) : deviceClipBounds();
  device = device.intersected(deviceClipBounds());
  QRect area;
  if (parent.image) area = device.toAlignedRect().intersected(QRect(parent.origin, parent.image->size()));
  Layer layer;
  layer.paint = paint;
  layer.origin = area.topLeft();
  layer.owned =
      std::make_unique<QImage>(area.size().expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
  if (!area.isEmpty() && parent.painter && !layer.owned->isNull()) {
    // Cleared by workers, a band of rows each: a layer over a whole skin is 16 MB. Written, not
    // taken from zeroed pages: the first read of such a page maps it shared, and every draw
    // that reads a pixel before writing it then pays for a copy of the page and a flush on
    // every thread. Four bands at most: more threads faulting fresh pages in at once only wait
    // on each other in the kernel.
    QImage& pixels = *layer.owned;
    uchar* bits = pixels.bits();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    inBandsOfRows(0, pixels.height() - 1, std::max(64, (pixels.height() + 3) / 4),
                  qint64(pixels.width()) * pixels.height(), [&](int first, int last) {
                    std::memset(bits + first * bytesPerLine, 0,
                                std::size_t(bytesPerLine) * std::size_t(last - first + 1));
                  });
    layer.painter = std::make_unique<QPainter>(layer.owned.get());
  }
  layer.image = layer.owned.get();
  layers_.push_back(std::move(layer));
}

void QPainterCanvas::onRestore(bool frameWasLayer) {
  if (!frameWasLayer || layers_.size() <= 1) return;
  layHeldImages();
  Layer layer = std::move(layers_.back());
  layers_.pop_back();
  if (!layer.painter) return;
  layer.painter->end();
  QImage& pixels = *layer.owned;
  if (layer.paint.colorFilter) filterPixels(pixels, *layer.paint.colorFilter);
  if (layer.paint.maskBlurSigma > 0)
    gaussianBlur(pixels, layer.paint.maskBlurSigma * uniformScale(transform()));
  compositeOnto(top(), pixels, layer.origin, layer.paint.blendMode, static_cast<float>(layer.paint.alpha()));
}

}  // namespace orv
