#pragma once

// Texts set in a bitmap font of the custom font store, drawn from their glyph images and
// measured in their unrotated frame: a row (normal, mirrored and line modes), a column
// (vertical) or an arc (circular). Each glyph takes the text's colour over its own alpha.
// The text element asks these first through its bitmap hooks; turning about the box's
// centre, the outline and every use of the box stay with the element.

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

class BitmapTextPainter {
 public:
  // False, drawing nothing, for an empty text or one whose family has no glyphs.
  static bool paint(Canvas& canvas, QSizeF canvasSize, const TextElement& text);
  static std::optional<QRectF> bounds(const TextElement& text, QSizeF canvasSize);
  // The element's hooks pointed at this painter over the store.
  static void installa(const CustomFontStore& store = CustomFontStore::instance());

  // Each glyph slot's size: the font size high, as wide as its image scaled to that height,
  // or 0.6 of the font size wide without an image.
  static QSizeF _glyphSize(const QImage* image, double fontSize);
  static std::vector<QSizeF> _glyphSizes(const TextElement& text, const BitmapGlyphs& glyphs);
  // 0.22 a glyph, at most 1.75 pi.
  static double _sweep(int quanti);

  static bool paintWith(Canvas& canvas, const TextElement& text, const CustomFontStore& store);
  static std::optional<QRectF> boundsWith(const TextElement& text, const CustomFontStore& store);
};

}  // namespace orv::ui
