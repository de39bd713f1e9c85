#include "orv_canvas_ui/src/features/design/text/bitmap_text_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr double kMaxSweep = 5.497787143782138;  // 1.75 pi

const BitmapGlyphs* glyphsOf(const TextElement& text, const CustomFontStore& store) {
  if (text.text.isEmpty() || !store.isBitmapFamily(text.fontFamily)) return nullptr;
  return store.glyphsFor(text.fontFamily);
}

const QImage* imageAt(const BitmapGlyphs& glyphs, QChar unit) {
  const auto it = glyphs.find(unit.unicode());
  return it == glyphs.end() ? nullptr : &it->second;
}

double spacingOf(const TextElement& text) {
  return std::clamp(text.letterSpacing, 0.0, 80.0);
}

double radiusOf(const TextElement& text) {
  return std::clamp(text.circularRadius, 24.0, 800.0);
}

int gapsOf(std::size_t quanti) {
  return quanti > 1 ? static_cast<int>(quanti) - 1 : 0;
}

constexpr std::size_t kTintedKept = 1024;

// The glyph in the colour over its own alpha (source-in), kept per glyph image and colour:
// a text drawn every frame tints each of its glyphs once. Each thread keeps its own, as
// texts are baked on workers too.
const QImage& tinted(const QImage& glyph, quint32 color) {
  thread_local std::map<std::pair<qint64, quint32>, QImage> kept;
  const std::pair<qint64, quint32> key(glyph.cacheKey(), color);
  if (const auto it = kept.find(key); it != kept.end()) return it->second;
  if (kept.size() >= kTintedKept) kept.clear();
  QImage out(glyph.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor::fromRgba(color));
  {
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, glyph);
  }
  return kept.emplace(key, std::move(out)).first->second;
}

void drawGlyph(Canvas& canvas, const QImage& image, const QRectF& target, quint32 color) {
  const QRectF source(QPointF(0, 0), QSizeF(image.size()));
  // On pixels the tinted glyph is drawn as it is; a recording keeps the tint as asked.
  if (dynamic_cast<QPainterCanvas*>(&canvas)) {
    canvas.drawImageRect(tinted(image, color), source, target, CanvasPaint());
    return;
  }
  CanvasPaint paint;
  paint.colorFilter = CanvasColorFilter::blendColor(color, CanvasBlendMode::srcIn);
  canvas.drawImageRect(image, source, target, paint);
}

}  // namespace

QSizeF BitmapTextPainter::_glyphSize(const QImage* image, double fontSize) {
  if (!image || image->height() == 0) return {0.6 * fontSize, fontSize};
  return {image->width() * (fontSize / image->height()), fontSize};
}

std::vector<QSizeF> BitmapTextPainter::_glyphSizes(const TextElement& text, const BitmapGlyphs& glyphs) {
  std::vector<QSizeF> sizes;
  sizes.reserve(std::size_t(text.text.size()));
  for (const QChar unit : text.text) sizes.push_back(_glyphSize(imageAt(glyphs, unit), text.fontSize));
  return sizes;
}

double BitmapTextPainter::_sweep(int quanti) {
  return std::min(0.22 * quanti, kMaxSweep);
}

bool BitmapTextPainter::paint(Canvas& canvas, QSizeF, const TextElement& text) {
  return paintWith(canvas, text, CustomFontStore::instance());
}

std::optional<QRectF> BitmapTextPainter::bounds(const TextElement& text, QSizeF) {
  return boundsWith(text, CustomFontStore::instance());
}

void BitmapTextPainter::installa(const CustomFontStore& store) {
  const CustomFontStore* from = &store;
  TextElement::bitmapPaintHook = [from](Canvas& canvas, QSizeF, const TextElement& text) {
    return paintWith(canvas, text, *from);
  };
  TextElement::bitmapBoundsHook = [from](const TextElement& text, QSizeF) { return boundsWith(text, *from); };
}

bool BitmapTextPainter::paintWith(Canvas& canvas, const TextElement& text, const CustomFontStore& store) {
  const BitmapGlyphs* glyphs = glyphsOf(text, store);
  if (!glyphs) return false;
  const std::vector<QSizeF> sizes = _glyphSizes(text, *glyphs);
  const double s = spacingOf(text);
  const QPointF at = text.position;
  const auto slot = [&](std::size_t i) { return imageAt(*glyphs, text.text[qsizetype(i)]); };
  switch (text.mode) {
    case TextElementMode::vertical: {
      double y = at.y();
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (const QImage* image = slot(i))
          drawGlyph(canvas, *image, QRectF(QPointF(at.x(), y), sizes[i]), text.color);
        y += sizes[i].height() + s;
      }
      return true;
    }
    case TextElementMode::circular: {
      const double r = radiusOf(text);
      const QPointF centre = at + QPointF(r, r);
      const int n = static_cast<int>(sizes.size());
      const double sweep = _sweep(n);
      for (int i = 0; i < n; ++i) {
        const QImage* image = slot(std::size_t(i));
        if (!image) continue;
        const double angle = -std::numbers::pi / 2 - sweep / 2 + (n < 2 ? 0 : i * sweep / (n - 1));
        const QSizeF size = sizes[std::size_t(i)];
        canvas.save();
        canvas.translate(centre.x() + std::cos(angle) * r, centre.y() + std::sin(angle) * r);
        canvas.rotate(angle + std::numbers::pi / 2);
        drawGlyph(canvas, *image, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), text.color);
        canvas.restore();
      }
      return true;
    }
    default: {
      const bool mirrored = text.mode == TextElementMode::mirrored;
      double width = s * gapsOf(sizes.size());
      for (const QSizeF& size : sizes) width += size.width();
      double x = mirrored ? at.x() + width : at.x();
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes[i];
        const QRectF target =
            mirrored ? QRectF(QPointF(x - size.width(), at.y()), size) : QRectF(QPointF(x, at.y()), size);
        if (const QImage* image = slot(i)) drawGlyph(canvas, *image, target, text.color);
        x += mirrored ? -(size.width() + s) : size.width() + s;
      }
      return true;
    }
  }
}

std::optional<QRectF> BitmapTextPainter::boundsWith(const TextElement& text, const CustomFontStore& store) {
  const BitmapGlyphs* glyphs = glyphsOf(text, store);
  if (!glyphs) return std::nullopt;
  const QPointF at = text.position;
  if (text.mode == TextElementMode::circular) {
    const double p = 1.4 * text.fontSize;
    const double side = 2 * radiusOf(text) + 2 * p;
    return QRectF(at.x() - p, at.y() - p, side, side);
  }
  const std::vector<QSizeF> sizes = _glyphSizes(text, *glyphs);
  const double gaps = spacingOf(text) * gapsOf(sizes.size());
  double sum = 0;
  double largest = 0;
  const bool column = text.mode == TextElementMode::vertical;
  for (const QSizeF& size : sizes) {
    sum += column ? size.height() : size.width();
    largest = std::max(largest, column ? size.width() : size.height());
  }
  return column ? QRectF(at.x(), at.y(), largest, sum + gaps) : QRectF(at.x(), at.y(), sum + gaps, largest);
}

}  // namespace orv::ui
