#include "orv_design_core/src/text/text_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/surface/scatola_orientata.h"

namespace orv {

namespace {

constexpr double kSweepMassimo = 5.497787143782138;  // 1.75 π
constexpr double kSweepPerCarattere = 0.22;

double gapVerticale(double letterSpacing) {
  return std::clamp(letterSpacing, 0.0, 80.0);
}
double raggioCircolare(double r) {
  return std::clamp(r, 24.0, 800.0);
}

TextParagraph carattereDaSolo(const QString& c, const TextStyle& style) {
  return TextParagraph(c, style, TextAlign::left, std::nullopt);
}

QSizeF misuraDelCarattere(const QString& c, const TextStyle& style) {
  return TextParagraph::misura(c, style, TextAlign::left, std::nullopt);
}

bool numeriUguali(double a, double b) {
  return a == b;
}

// Clears the outline paint on every way out of the outline pass.
class PassoContorno {
 public:
  PassoContorno(const TextElement& t, const CanvasPaint& paint) : t_(t) { t_._outlinePaint = paint; }
  ~PassoContorno() { t_._outlinePaint.reset(); }
  PassoContorno(const PassoContorno&) = delete;
  PassoContorno& operator=(const PassoContorno&) = delete;

 private:
  const TextElement& t_;
};

}  // namespace

std::vector<QString> caratteriDelTesto(const QString& text) {
  std::vector<QString> out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool coppia = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    out.push_back(text.mid(i, coppia ? 2 : 1));
    if (coppia) ++i;
  }
  return out;
}

QString TextElement::nuovoId() {
  return idUnico(QStringLiteral("txt"));
}

std::shared_ptr<TextElement> TextElement::copia(std::optional<QString> nuovoId,
                                                std::optional<QPointF> nuovaPosizione) const {
  auto out = std::make_shared<TextElement>(*this);
  if (nuovoId) out->id = *nuovoId;
  if (nuovaPosizione) out->position = *nuovaPosizione;
  out->_outlinePaint.reset();
  return out;
}

void TextElement::assegnaDa(const TextElement& other) {
  const QString proprio = id;
  const auto contorno = _outlinePaint;
  *this = other;
  id = proprio;
  _outlinePaint = contorno;
}

void TextElement::assegnaGeometriaDa(const TextElement& other) {
  position = other.position;
  rotation = other.rotation;
  fontSize = other.fontSize;
  wrapWidth = other.wrapWidth;
}

bool TextElement::geometriaIdenticaA(const TextElement& other) const {
  if (!numeriUguali(position.x(), other.position.x()) || !numeriUguali(position.y(), other.position.y()))
    return false;
  if (!numeriUguali(rotation, other.rotation) || !numeriUguali(fontSize, other.fontSize)) return false;
  if (wrapWidth.has_value() != other.wrapWidth.has_value()) return false;
  return !wrapWidth || numeriUguali(*wrapWidth, *other.wrapWidth);
}

TextStyle TextElement::_textStyle() const {
  TextStyle style;
  style.fontFamily = fontFamily;
  style.fontSize = fontSize;
  style.letterSpacing = letterSpacing;
  style.lineHeight = std::clamp(lineHeight, 0.6, 4.0);
  if (_outlinePaint) {
    style.foreground = _outlinePaint;
  } else {
    style.color = color;
  }
  return style;
}

double TextElement::wrapWidthForCanvas(QSizeF canvasSize) const {
  if (wrapWidth && *wrapWidth > 0) return *wrapWidth;
  return std::clamp(canvasSize.width() - position.x(), 120.0, 560.0);
}

TextParagraph TextElement::layoutForCanvas(QSizeF canvasSize) const {
  return TextParagraph(text, _textStyle(), textAlign, wrapWidthForCanvas(canvasSize));
}

QRectF TextElement::_scatolaSenzaContorno(QSizeF canvasSize) const {
  if (bitmapBoundsHook) {
    if (auto r = bitmapBoundsHook(*this, canvasSize)) return *r;
  }
  const double x = position.x();
  const double y = position.y();
  if (text.isEmpty()) return QRectF(x, y, 8, std::clamp(fontSize, 8.0, 200.0));
  if (mode == TextElementMode::circular) {
    const double r = raggioCircolare(circularRadius);
    const double d = 1.4 * fontSize;
    return QRectF(x - d, y - d, 2 * r + 2 * d, 2 * r + 2 * d);
  }
  if (mode == TextElementMode::vertical) {
    const TextStyle style = _textStyle();
    const auto caratteri = caratteriDelTesto(text);
    double w = 0;
    double h = 0;
    for (const QString& c : caratteri) {
      const QSizeF p = misuraDelCarattere(c, style);
      w = std::max(w, p.width());
      h += p.height();
    }
    h += gapVerticale(letterSpacing) * static_cast<double>(caratteri.size() - 1);
    return QRectF(x, y, w, h);
  }
  if (mode == TextElementMode::line && linePoints.size() >= 2) {
    double l = x + linePoints[0].x(), r = l, t = y + linePoints[0].y(), b = t;
    for (const QPointF& p : linePoints) {
      l = std::min(l, x + p.x());
      r = std::max(r, x + p.x());
      t = std::min(t, y + p.y());
      b = std::max(b, y + p.y());
    }
    const double m = 1.2 * fontSize;
    return QRectF(QPointF(l - m, t - m), QPointF(r + m, b + m));
  }
  return QRectF(QPointF(x, y),
                TextParagraph::misura(text, _textStyle(), textAlign, wrapWidthForCanvas(canvasSize)));
}

QRectF TextElement::scatolaNonRuotata(QSizeF canvasSize) const {
  const QRectF box = _scatolaSenzaContorno(canvasSize);
  if (!(outlineWidth > 0)) return box;
  return box.adjusted(-outlineWidth, -outlineWidth, outlineWidth, outlineWidth);
}

QRectF TextElement::boundsOnCanvas(QSizeF canvasSize) const {
  const QRectF box = scatolaNonRuotata(canvasSize);
  if (rotation == 0) return box;
  return ScatolaOrientata::attornoAlCentro(box, rotation).aabb();
}

void TextElement::paintOnCanvas(Canvas& canvas, QSizeF canvasSize) const {
  if (text.isEmpty()) return;
  if (rotation == 0) {
    _paintNonRuotato(canvas, canvasSize);
    return;
  }
  const QPointF c = scatolaNonRuotata(canvasSize).center();
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.translate(c.x(), c.y());
  canvas.rotate(rotation);
  canvas.translate(-c.x(), -c.y());
  _paintNonRuotato(canvas, canvasSize);
}

void TextElement::_paintNonRuotato(Canvas& canvas, QSizeF canvasSize) const {
  if (bitmapPaintHook && bitmapPaintHook(canvas, canvasSize, *this)) return;
  if (outlineWidth > 0) {
    CanvasPaint contorno = CanvasPaint::stroke(outlineColor, 2 * outlineWidth, Qt::RoundCap);
    contorno.strokeJoin = Qt::RoundJoin;
    PassoContorno passo(*this, contorno);
    _disegnaNelModo(canvas, canvasSize);
  }
  _disegnaNelModo(canvas, canvasSize);
}

void TextElement::_disegnaNelModo(Canvas& canvas, QSizeF canvasSize) const {
  const double x = position.x();
  const double y = position.y();
  const TextStyle style = _textStyle();
  switch (mode) {
    case TextElementMode::vertical: {
      const double gap = gapVerticale(letterSpacing);
      double yi = y;
      for (const QString& c : caratteriDelTesto(text)) {
        const TextParagraph p = carattereDaSolo(c, style);
        p.paint(canvas, {x, yi});
        yi += p.height() + gap;
      }
      return;
    }
    case TextElementMode::circular: {
      const auto caratteri = caratteriDelTesto(text);
      const auto n = static_cast<double>(caratteri.size());
      const double r = raggioCircolare(circularRadius);
      const double s = std::min(kSweepPerCarattere * n, kSweepMassimo);
      const double inizio = -std::numbers::pi / 2 - s / 2;
      for (std::size_t i = 0; i < caratteri.size(); ++i) {
        const double a = caratteri.size() == 1 ? inizio : inizio + static_cast<double>(i) * s / (n - 1);
        const TextParagraph p = carattereDaSolo(caratteri[i], style);
        CanvasAutoRestore restore(canvas);
        canvas.save();
        canvas.translate(x + r + r * std::cos(a), y + r + r * std::sin(a));
        canvas.rotate(a + std::numbers::pi / 2);
        p.paint(canvas, {-p.width() / 2, -p.height() / 2});
      }
      return;
    }
    case TextElementMode::mirrored: {
      const TextParagraph p = layoutForCanvas(canvasSize);
      CanvasAutoRestore restore(canvas);
      canvas.save();
      canvas.translate(x + p.width(), y);
      canvas.scale(-1, 1);
      p.paint(canvas, {0, 0});
      return;
    }
    case TextElementMode::line:
      if (linePoints.size() >= 2) {
        for (const GlifoSullaLinea& g : glifiSullaLinea()) {
          const TextParagraph p = carattereDaSolo(g.carattere, style);
          CanvasAutoRestore restore(canvas);
          canvas.save();
          canvas.translate(g.centro.x(), g.centro.y());
          canvas.rotate(g.angolo);
          p.paint(canvas, {-p.width() / 2, -0.8 * p.height()});
        }
        return;
      }
      [[fallthrough]];
    case TextElementMode::normal:
      layoutForCanvas(canvasSize).paint(canvas, position);
      return;
  }
}

std::vector<GlifoSullaLinea> TextElement::glifiSullaLinea() const {
  std::vector<GlifoSullaLinea> out;
  if (linePoints.size() < 2 || text.isEmpty()) return out;
  std::vector<QPointF> punti;
  punti.reserve(linePoints.size());
  for (const QPointF& p : linePoints) punti.push_back(position + p);
  std::vector<double> lunghezze(punti.size(), 0);
  for (std::size_t k = 1; k < punti.size(); ++k) {
    const QPointF d = punti[k] - punti[k - 1];
    lunghezze[k] = lunghezze[k - 1] + std::hypot(d.x(), d.y());
  }
  const double totale = lunghezze.back();
  if (!(totale > 0)) return out;

  const TextStyle style = _textStyle();
  double avanzamento = 0;
  std::size_t j = 1;
  for (const QString& c : caratteriDelTesto(text)) {
    if (c == QLatin1String("\n")) continue;
    const double w = misuraDelCarattere(c, style).width();
    const double g = std::clamp(avanzamento + w / 2, 0.0, totale);
    while (j < punti.size() - 1 && lunghezze[j] < g) ++j;
    const double segmento = lunghezze[j] - lunghezze[j - 1];
    const double t = segmento > 0 ? (g - lunghezze[j - 1]) / segmento : 0;
    const QPointF d = punti[j] - punti[j - 1];
    out.push_back({std::atan2(d.y(), d.x()), c, punti[j - 1] + d * t});
    avanzamento += w + letterSpacing;
  }
  return out;
}

}  // namespace orv
