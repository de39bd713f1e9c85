#include "orv_canvas_ui/src/features/design/text/testo_identico.h"

#include <cmath>

namespace orv::ui {

namespace {

// QPointF's own == is fuzzy; these checks need exact equality.
bool samePoint(const QPointF& a, const QPointF& b) {
  return a.x() == b.x() && a.y() == b.y();
}

bool sameLine(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!samePoint(a[i], b[i])) return false;
  }
  return true;
}

bool sameWrap(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// Everything but position, font size, wrap width and rotation.
bool sameContent(const TextElement& a, const TextElement& b) {
  return a.text == b.text && a.color == b.color && a.fontFamily == b.fontFamily &&
         a.letterSpacing == b.letterSpacing && a.mode == b.mode && a.circularRadius == b.circularRadius &&
         a.lineHeight == b.lineHeight && a.outlineWidth == b.outlineWidth &&
         a.outlineColor == b.outlineColor && sameLine(a.linePoints, b.linePoints) &&
         a.textAlign == b.textAlign;
}

}  // namespace

bool testoIdentico(const TextElement& a, const TextElement& b) {
  return sameContent(a, b) && samePoint(a.position, b.position) && a.fontSize == b.fontSize &&
         sameWrap(a.wrapWidth, b.wrapWidth) && a.rotation == b.rotation;
}

bool _wrapNullo(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return !a && !b;
  return std::abs(*a - *b) < 0.5;
}

bool trasformazioneNulla(const TextElement& a, const TextElement& b) {
  if (!sameContent(a, b)) return false;
  if (!(std::hypot(b.position.x() - a.position.x(), b.position.y() - a.position.y()) < 0.5)) return false;
  if (!(std::abs(b.rotation - a.rotation) < 0.001)) return false;
  if (!_wrapNullo(a.wrapWidth, b.wrapWidth)) return false;
  if (std::abs(a.fontSize) < 1e-9) return b.fontSize == a.fontSize;
  return std::abs(b.fontSize / a.fontSize - 1) < 0.002;
}

std::shared_ptr<TextElement> componiSuBaseContenuto(const TextElement* base, const TextElement& geometria) {
  if (!base) return geometria.copia();
  std::shared_ptr<TextElement> out = base->copia();
  out->assegnaGeometriaDa(geometria);
  return out;
}

}  // namespace orv::ui
