#include "orv_canvas_ui/src/theme/glyph_icon.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <algorithm>

#include "orv_canvas_ui/src/theme/chrome_fonts.h"

namespace orv::ui {
namespace {

bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) > 0) return true;
  }
  return false;
}

}  // namespace

bool hasEveryGlyph(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  return !text.isEmpty() && !runs.isEmpty() &&
         std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
           return !run.glyphIndexes().isEmpty() && !run.glyphIndexes().contains(0u);
         });
}

QIcon glyphIcon(const QString& glyph, int side, const QColor& colour) {
  if (glyph.isEmpty() || side <= 0) return {};
  QFont font = QGuiApplication::font();
  font.setFamilies(chromeFamilies(font.family()));
  font.setPixelSize(std::max(1, side - 2));
  if (!hasEveryGlyph(glyph, font)) return {};
  const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, glyph);
  p.end();
  if (!hasInk(image)) return {};
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace orv::ui
