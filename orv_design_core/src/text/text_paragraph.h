#pragma once

// A paragraph laid out by the platform's text engine in one text style, with its glyph
// outlines, so it can be measured and painted on the canvas interface.

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/canvas_paint.h"
#include "orv_design_core/src/text/text_align.h"

namespace orv {

struct TextStyle {
  QString fontFamily{};
  double fontSize = 14;
  double letterSpacing = 0;
  // A multiple of the font size, already clamped by the caller.
  double lineHeight = 1.2;
  // 100 (thin) to 900 (black); 400 is regular.
  int fontWeight = 400;
  // The fill colour, or none while a foreground paint (an outline) takes its place.
  std::optional<quint32> color;
  std::optional<CanvasPaint> foreground;

  QFont font() const;
  // What the glyphs are painted with.
  CanvasPaint glyphPaint() const;
};

class TextParagraph {
 public:
  // Without a maximum width the paragraph is laid out on one line per line break.
  TextParagraph(const QString& text, const TextStyle& style, TextAlign align, std::optional<double> maxWidth);
  // The width and height such a paragraph has, without loading its glyph outlines.
  static QSizeF misura(const QString& text, const TextStyle& style, TextAlign align,
                       std::optional<double> maxWidth);

  // The widest line's extent (at most the maximum width) and the lines' total height.
  double width() const { return width_; }
  double height() const { return height_; }
  int lineCount() const { return lineCount_; }
  // Glyph outlines with the paragraph's top-left at (0, 0).
  const QPainterPath& glyphs() const { return glyphs_; }

  void paint(Canvas& canvas, QPointF topLeft) const;

 private:
  CanvasPaint paint_;
  QPainterPath glyphs_;
  double width_ = 0;
  double height_ = 0;
  int lineCount_ = 0;
};

}  // namespace orv
