#pragma once

// One piece of lettering on a layer: a string with font, size, colour, optional outline,
// rotation and one of five layout modes. Every box and paint lays the text out anew from
// the current fields. Held by shared reference.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_element_mode.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv {

// Why the text tools opened an edit transaction on a text.
enum class MotivoTransazione { proprieta, trasformazione };

// One character placed on the drawn line of `line` mode.
struct GlifoSullaLinea {
  // Direction of the line segment under the character, radians.
  double angolo = 0;
  // One code point.
  QString carattere;
  // Centre of the character's advance on the line, canvas coordinates.
  QPointF centro;
};

struct TextElement {
  // The top-left of the paragraph (normal, vertical, mirrored), of the square around the
  // circle (circular), or the origin of the line points (line).
  QPointF position{};
  QString text{};
  quint32 color = 0xFF000000;
  double fontSize = 14;
  QString id = nuovoId();
  QString fontFamily{};
  // Also the gap between stacked characters in vertical mode.
  double letterSpacing = 0;
  TextElementMode mode = TextElementMode::normal;
  double circularRadius = 0;
  TextAlign textAlign = TextAlign::left;
  // None, or a value not above 0, follows the canvas.
  std::optional<double> wrapWidth{};
  // Radians about the centre of the text's box.
  double rotation = 0;
  // A multiple of the font size, used clamped to 0.6..4.
  double lineHeight = 1.2;
  // An outline is drawn only above 0.
  double outlineWidth = 0;
  quint32 outlineColor = 0xFF000000;
  // The drawn line of line mode, as offsets from `position`.
  std::vector<QPointF> linePoints{};

  // Bitmap fonts (one picture per character) are measured and painted by the text tools,
  // installed once at start-up. The paint hook answers false for texts it does not handle;
  // the bounds hook answers none.
  using BitmapPaintHook = std::function<bool(Canvas&, QSizeF, const TextElement&)>;
  using BitmapBoundsHook = std::function<std::optional<QRectF>(const TextElement&, QSizeF)>;
  static inline BitmapPaintHook bitmapPaintHook;
  static inline BitmapBoundsHook bitmapBoundsHook;

  static QString nuovoId();

  // Every field, with id and position replaced when given; the copy keeps the id otherwise.
  std::shared_ptr<TextElement> copia(std::optional<QString> id = std::nullopt,
                                     std::optional<QPointF> position = std::nullopt) const;
  // Every field but the id.
  void assegnaDa(const TextElement& other);
  // Position, rotation, font size and wrap width only.
  void assegnaGeometriaDa(const TextElement& other);
  bool geometriaIdenticaA(const TextElement& other) const;

  double wrapWidthForCanvas(QSizeF canvasSize) const;
  TextParagraph layoutForCanvas(QSizeF canvasSize) const;
  // The unrotated box, outline included.
  QRectF scatolaNonRuotata(QSizeF canvasSize) const;
  // The axis-aligned box of the rotated text.
  QRectF boundsOnCanvas(QSizeF canvasSize) const;
  // Outline under fill; a failure of the canvas passes on after the outline paint is
  // cleared and the canvas restored.
  void paintOnCanvas(Canvas& canvas, QSizeF canvasSize) const;
  std::vector<GlifoSullaLinea> glifiSullaLinea() const;

  // The style of every layout here; the in-canvas text editor shows the text in it too.
  TextStyle _textStyle() const;

  QRectF _scatolaSenzaContorno(QSizeF canvasSize) const;
  void _paintNonRuotato(Canvas& canvas, QSizeF canvasSize) const;
  void _disegnaNelModo(Canvas& canvas, QSizeF canvasSize) const;

  // Set only while the outline pass paints; never copied.
  mutable std::optional<CanvasPaint> _outlinePaint{};
};

using TextElementPtr = std::shared_ptr<TextElement>;

// The characters of a text as code points: a surrogate pair is one character.
std::vector<QString> caratteriDelTesto(const QString& text);

}  // namespace orv
