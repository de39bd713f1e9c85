#include "orv_design_core/src/text/text_paragraph.h"

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "orv_design_core/src/text/text_align_qt.h"

namespace orv {

namespace {

// Lines without a width limit are laid out this wide; alignment is undone afterwards.
constexpr double kSenzaLimite = 1e6;

// Fonts are sized in points against this device, so a point size maps to exact pixels.
const QImage& dispositivoDiMisura() {
  static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  return device;
}

// A glyph's outline by its face, size and index. Loading an outline runs the font's program
// each time, and a canvas lays its texts out again at every paint: each thread keeps the
// outlines it loaded (texts are baked on workers too), up to a bound.
struct ChiaveGlifo {
  QString famiglia;
  QString stile;
  double pixel;
  int peso;
  int forma;
  quint32 indice;
  bool operator<(const ChiaveGlifo& o) const {
    return std::tie(famiglia, stile, pixel, peso, forma, indice) <
           std::tie(o.famiglia, o.stile, o.pixel, o.peso, o.forma, o.indice);
  }
};

constexpr std::size_t kGlifiTenuti = 8192;

const QPainterPath& contornoDelGlifo(const QRawFont& font, quint32 indice) {
  thread_local std::map<ChiaveGlifo, QPainterPath> tenuti;
  ChiaveGlifo chiave{font.familyName(), font.styleName(),  font.pixelSize(),
                     font.weight(),     int(font.style()), indice};
  if (const auto it = tenuti.find(chiave); it != tenuti.end()) return it->second;
  if (tenuti.size() >= kGlifiTenuti) tenuti.clear();
  return tenuti.emplace(std::move(chiave), font.pathForGlyph(indice)).first->second;
}

}  // namespace

Qt::Alignment allineamentoQt(TextAlign align) {
  switch (align) {
    case TextAlign::right:
    case TextAlign::end:
      return Qt::AlignRight;
    case TextAlign::center:
      return Qt::AlignHCenter;
    case TextAlign::justify:
      return Qt::AlignJustify;
    case TextAlign::left:
    case TextAlign::start:
      break;
  }
  return Qt::AlignLeft;
}

QFont TextStyle::font() const {
  // No family asked for is the application's font: an empty family name would resolve to
  // whatever face the system lists first, even one of symbols only.
  QFont f = fontFamily.isEmpty() ? QFont() : QFont(fontFamily);
  const double dpi = dispositivoDiMisura().logicalDpiY();
  const double px = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 1;
  f.setPointSizeF(px * 72.0 / dpi);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  if (fontWeight != 400) f.setWeight(static_cast<QFont::Weight>(std::clamp(fontWeight, 100, 900)));
  if (std::isfinite(letterSpacing)) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

CanvasPaint TextStyle::glyphPaint() const {
  if (foreground) return *foreground;
  return CanvasPaint::fill(color.value_or(0xFF000000));
}

namespace {

// The lines of `layout` laid out as a paragraph of `style`: the widest line's extent from
// its left edge `sinistra`, and the lines' count and total height.
struct Righe {
  double sinistra = 0;
  double larghezza = 0;
  double altezza = 0;
  int conto = 0;
};

Righe impagina(QTextLayout& layout, const TextStyle& style, TextAlign align, std::optional<double> maxWidth) {
  QTextOption option;
  const bool limitato = maxWidth && std::isfinite(*maxWidth) && *maxWidth > 0;
  option.setWrapMode(limitato ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setAlignment(limitato ? allineamentoQt(align) : Qt::AlignLeft);
  layout.setTextOption(option);
  const double larghezzaRiga = limitato ? std::min(*maxWidth, kSenzaLimite) : kSenzaLimite;
  const double fontPx = std::isfinite(style.fontSize) ? style.fontSize : 0;
  const double altezzaRiga = fontPx * style.lineHeight;

  Righe righe;
  layout.beginLayout();
  double sinistra = std::numeric_limits<double>::infinity();
  double destra = -std::numeric_limits<double>::infinity();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(false);
    line.setLineWidth(larghezzaRiga);
    const double top = righe.conto * altezzaRiga + (altezzaRiga - line.height()) / 2;
    line.setPosition(QPointF(0, top));
    const QRectF naturale = line.naturalTextRect();
    sinistra = std::min(sinistra, naturale.left());
    destra = std::max(destra, naturale.right());
    ++righe.conto;
  }
  layout.endLayout();

  if (!std::isfinite(sinistra)) sinistra = destra = 0;
  righe.sinistra = sinistra;
  righe.larghezza = std::max(0.0, destra - sinistra);
  if (limitato) righe.larghezza = std::min(righe.larghezza, *maxWidth);
  righe.altezza = std::max(0.0, righe.conto * altezzaRiga);
  return righe;
}

QString conSeparatoriDiRiga(const QString& text) {
  QString testo = text;
  testo.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return testo;
}

}  // namespace

TextParagraph::TextParagraph(const QString& text, const TextStyle& style, TextAlign align,
                             std::optional<double> maxWidth)
    : paint_(style.glyphPaint()) {
  QTextLayout layout(conSeparatoriDiRiga(text), style.font(), &const_cast<QImage&>(dispositivoDiMisura()));
  const Righe righe = impagina(layout, style, align, maxWidth);
  width_ = righe.larghezza;
  height_ = righe.altezza;
  lineCount_ = righe.conto;

  glyphs_.setFillRule(Qt::WindingFill);
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const auto indici = run.glyphIndexes();
    const auto posizioni = run.positions();
    for (qsizetype i = 0; i < indici.size(); ++i) {
      glyphs_.addPath(contornoDelGlifo(raw, indici[i]).translated(posizioni[i] - QPointF(righe.sinistra, 0)));
    }
  }
}

QSizeF TextParagraph::misura(const QString& text, const TextStyle& style, TextAlign align,
                             std::optional<double> maxWidth) {
  QTextLayout layout(conSeparatoriDiRiga(text), style.font(), &const_cast<QImage&>(dispositivoDiMisura()));
  const Righe righe = impagina(layout, style, align, maxWidth);
  return QSizeF(righe.larghezza, righe.altezza);
}

void TextParagraph::paint(Canvas& canvas, QPointF topLeft) const {
  if (glyphs_.isEmpty()) return;
  canvas.drawPath(glyphs_.translated(topLeft), paint_);
}

}  // namespace orv
