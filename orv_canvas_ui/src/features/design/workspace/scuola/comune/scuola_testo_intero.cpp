#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

namespace {

double parolaPiuLarga(const QStringList& parole, const TextStyle& stile, double grandezza, double scala,
                      const MisuraParola& misura) {
  TextStyle aGrandezza = stile;
  aGrandezza.fontSize = grandezza;
  double larga = 0;
  for (const QString& parola : parole) larga = std::max(larga, misura(parola, aGrandezza, scala));
  return larga;
}

bool stessoStile(const TextStyle& a, const TextStyle& b) {
  return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.letterSpacing == b.letterSpacing &&
         a.lineHeight == b.lineHeight && a.fontWeight == b.fontWeight && a.color == b.color;
}

}  // namespace

double misuraParolaQt(const QString& parola, const TextStyle& stile, double scala) {
  TextStyle scalato = stile;
  scalato.fontSize = stile.fontSize * scala;
  QTextLayout layout(parola, scalato.font());
  layout.beginLayout();
  QTextLine riga = layout.createLine();
  double larga = 0;
  if (riga.isValid()) {
    riga.setLineWidth(1e9);
    larga = riga.naturalTextWidth();
  }
  layout.endLayout();
  return larga;
}

QStringList paroleDi(const QString& testo) {
  static const QRegularExpression spazi(QStringLiteral("\\s+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  return testo.split(spazi, Qt::SkipEmptyParts);
}

double grandezzaSenzaParoleSpezzate(const QString& testo, const TextStyle& stile, double scala,
                                    double larghezzaMassima, const MisuraParola& misura) {
  const double base = stile.fontSize;
  if (!std::isfinite(larghezzaMassima)) return base;
  const QStringList parole = paroleDi(testo);
  const double larga = parolaPiuLarga(parole, stile, base, scala, misura);
  if (larga <= larghezzaMassima) return base;
  double grandezza = std::floor(base * larghezzaMassima / larga * 0.97);
  while (grandezza > base / 2 &&
         parolaPiuLarga(parole, stile, grandezza, scala, misura) > 0.97 * larghezzaMassima)
    grandezza -= 1;
  return grandezza;
}

double GrandezzeSenzaParoleSpezzate::grandezza(const QString& testo, const TextStyle& stile, double scala,
                                               double larghezzaMassima) {
  const Chiave chiave{testo, stile.fontFamily, stile.fontSize, stile.fontWeight, stile.letterSpacing,
                      scala, larghezzaMassima};
  if (const auto trovata = grandezze_.find(chiave); trovata != grandezze_.end()) return trovata->second;
  ++calcolate_;
  const double fatta = grandezzaSenzaParoleSpezzate(testo, stile, scala, larghezzaMassima, misura_);
  grandezze_.emplace(chiave, fatta);
  return fatta;
}

QImage dipintoPer(const QWidget& widget, const std::function<void(Canvas&)>& dipingi) {
  const qreal dpr = widget.devicePixelRatioF();
  QImage immagine(QSize(int(std::ceil(widget.width() * dpr)), int(std::ceil(widget.height() * dpr))),
                  QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  {
    QPainterCanvas canvas(immagine);
    canvas.scale(dpr, dpr);
    dipingi(canvas);
  }
  immagine.setDevicePixelRatio(dpr);
  return immagine;
}

void altezzaDallaLarghezza(QWidget& widget) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  widget.setSizePolicy(policy);
}

bool MisuraTesto::operator==(const MisuraTesto& altra) const {
  return testo == altra.testo && stessoStile(stile, altra.stile) && righeMassime == altra.righeMassime &&
         scala == altra.scala;
}

_MisuraTesto::_MisuraTesto(MisuraTesto misura, QWidget* parent)
    : QWidget(parent), misura_(std::move(misura)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void _MisuraTesto::setMisura(MisuraTesto misura) {
  if (misura == misura_) return;
  misura_ = std::move(misura);
  ++layoutChiesti_;
  updateGeometry();
  update();
}

TextStyle _MisuraTesto::_aGrandezza(double grandezza) const {
  TextStyle stile = misura_.stile;
  stile.fontSize = grandezza * misura_.scala;
  return stile;
}

double _MisuraTesto::grandezzaOra() const {
  return grandezzaSenzaParoleSpezzate(misura_.testo, misura_.stile, misura_.scala, width());
}

QSizeF _MisuraTesto::_taglia(double larghezza) const {
  const double grandezza =
      grandezzaSenzaParoleSpezzate(misura_.testo, misura_.stile, misura_.scala, larghezza);
  if (grandezza <= 0) return {0, 0};
  const TextStyle stile = _aGrandezza(grandezza);
  QSizeF taglia = TextParagraph::misura(misura_.testo, stile, TextAlign::left, larghezza);
  if (misura_.righeMassime && *misura_.righeMassime > 0) {
    // The lines past the last one allowed are cut off: the text is as tall as those lines.
    const double riga =
        TextParagraph::misura(QStringLiteral("X"), stile, TextAlign::left, std::nullopt).height();
    taglia.setHeight(std::min(taglia.height(), riga * *misura_.righeMassime));
  }
  return taglia;
}

double _MisuraTesto::_larghezza(bool minima) const {
  const TextStyle stile = _aGrandezza(misura_.stile.fontSize);
  if (!minima) return TextParagraph::misura(misura_.testo, stile, TextAlign::left, std::nullopt).width();
  double larga = 0;
  for (const QString& parola : paroleDi(misura_.testo))
    larga = std::max(larga, misuraParolaQt(parola, stile, 1));
  return larga;
}

int _MisuraTesto::heightForWidth(int width) const {
  return int(std::ceil(_taglia(width).height()));
}

QSize _MisuraTesto::sizeHint() const {
  const double larga = _larghezza(false);
  return {int(std::ceil(larga)), int(std::ceil(_taglia(larga).height()))};
}

QSize _MisuraTesto::minimumSizeHint() const {
  const double larga = _larghezza(true);
  return {0, int(std::ceil(_taglia(std::max(1.0, larga)).height()))};
}

void _MisuraTesto::paintEvent(QPaintEvent*) {
  const double grandezza = grandezzaOra();
  // A size of 0 or less would be ignored by the font and drawn at its default size.
  if (grandezza <= 0 || width() <= 0 || height() <= 0) return;
  const QImage immagine = dipintoPer(*this, [&](Canvas& canvas) {
    const TextParagraph paragrafo(misura_.testo, _aGrandezza(grandezza), TextAlign::left, double(width()));
    paragrafo.paint(canvas, {0, 0});
  });
  QPainter painter(this);
  // Only the lines the record allows.
  painter.setClipRect(QRectF(QPointF(0, 0), _taglia(width())));
  painter.drawImage(QPointF(0, 0), immagine);
}

MisuraTesto TestoSenzaParoleSpezzate::misuraDi(const QString& testo, const TextStyle& stile,
                                               const AmbienteTesto& ambiente) {
  TextStyle efficace = stile;
  if (ambiente.grassetto) efficace.fontWeight = 700;
  return {.testo = testo, .stile = efficace, .righeMassime = ambiente.righeMassime, .scala = ambiente.scala};
}

TestoSenzaParoleSpezzate::TestoSenzaParoleSpezzate(QString testo, TextStyle stile,
                                                   std::optional<QString> chiaveTesto, AmbienteTesto ambiente,
                                                   QWidget* parent)
    : _MisuraTesto(misuraDi(testo, stile, ambiente), parent),
      testo_(std::move(testo)),
      stile_(std::move(stile)),
      ambiente_(ambiente) {
  if (chiaveTesto) setObjectName(*chiaveTesto);
}

void TestoSenzaParoleSpezzate::setAmbiente(AmbienteTesto ambiente) {
  ambiente_ = ambiente;
  setMisura(misuraDi(testo_, stile_, ambiente_));
}

}  // namespace orv::ui
