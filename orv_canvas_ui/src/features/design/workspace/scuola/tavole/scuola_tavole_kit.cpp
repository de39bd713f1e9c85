#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {

namespace {

TextStyle stileKit(std::uint32_t colore, int peso, double grandezza, double massima, double spaziatura) {
  TextStyle stile;
  stile.color = colore;
  stile.fontSize = grandezza;
  stile.fontWeight = peso;
  stile.letterSpacing = massima > 0 ? spaziatura * grandezza / massima : 0;
  return stile;
}

}  // namespace

TestoMisurato _misura(const QString& testo, int peso, int righe, double larghezza, double grandezza,
                      double massima, double spaziatura) {
  const TextStyle stile = stileKit(0xFF000000, peso, grandezza, massima, spaziatura);
  TestoMisurato misurato;
  QTextLayout layout(testo, stile.font());
  QTextOption opzione;
  opzione.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opzione);
  layout.beginLayout();
  double alto = 0;
  double largo = 0;
  while (true) {
    QTextLine riga = layout.createLine();
    if (!riga.isValid()) break;
    riga.setLineWidth(std::max(0.0, larghezza));
    ++misurato.righeVolute;
    // Lines break between words only: a line wider than the width holds a word that does not fit.
    misurato.rigaPiuLarga = std::max(misurato.rigaPiuLarga, riga.naturalTextWidth());
    misurato.larghezzaTotale += riga.naturalTextWidth();
    if (misurato.righeVolute == 1) misurato.altezzaRiga = riga.height();
    if (misurato.righeVolute <= righe) {
      alto += riga.height();
      largo = std::max(largo, riga.naturalTextWidth());
    }
  }
  layout.endLayout();
  misurato.taglia = QSizeF(largo, alto);
  return misurato;
}

namespace {

bool entra(const TestoMisurato& misurato, QRectF riquadro, int righe) {
  return misurato.righeVolute <= righe && misurato.rigaPiuLarga <= riquadro.width() &&
         misurato.taglia.height() <= riquadro.height();
}

// About the largest size at which the text can fit, read off its layout at the largest size:
// widths and heights grow with the size, so the widest word, one line's height and all the
// lines end to end each bound it. The font takes whole pixel sizes, so sizes are compared
// whole; a little over, since small sizes are drawn a little otherwise.
double tettoDa(const TestoMisurato& misurato, QRectF riquadro, double massima, int righe) {
  double parte = 1;
  if (misurato.rigaPiuLarga > riquadro.width())
    parte = std::min(parte, riquadro.width() / misurato.rigaPiuLarga);
  if (misurato.altezzaRiga > 0) parte = std::min(parte, riquadro.height() / misurato.altezzaRiga);
  if (misurato.larghezzaTotale > 0)
    parte = std::min(parte, righe * riquadro.width() / misurato.larghezzaTotale);
  return std::round(massima) * parte * 1.04;
}

// A fitted size with the layout measured at it.
struct Adattato {
  double grandezza = 0;
  TestoMisurato misurato;
};

// With `misuraPavimento` off, a search that ends at the floor answers it without laying it
// out (for a caller that wants only the size); `provate` gathers the sizes laid out.
Adattato adatta(const QString& testo, QRectF riquadro, double massima, int peso, int righe, double spaziatura,
                bool misuraPavimento, std::vector<double>* provate = nullptr) {
  const auto misura = [&](double grandezza) {
    if (provate) provate->push_back(grandezza);
    return _misura(testo, peso, righe, riquadro.width(), grandezza, massima, spaziatura);
  };
  const double pavimento = 0.3 * massima;
  const TestoMisurato prima = misura(massima);
  if (entra(prima, riquadro, righe)) return {massima, prima};
  // The sizes tried are the largest times 0.92, again and again; the first that fits is the
  // answer. The search starts near where the first layout says the text begins to fit and,
  // when that size fits already, climbs back while the size above fits too, so it finds what
  // trying every size in turn finds with a few layouts instead of one per size. The sizes
  // multiply down as the search does, ending at the first at or under the floor.
  std::vector<double> grandezze{massima};
  while (grandezze.back() > pavimento) grandezze.push_back(grandezze.back() * 0.92);
  const std::size_t ultima = grandezze.size() - 1;
  Adattato trovato;
  // Keeps the measure of the last size that fits, so the caller draws without measuring again.
  const auto prova = [&](std::size_t i) {
    TestoMisurato misurato = misura(grandezze[i]);
    if (!entra(misurato, riquadro, righe)) return false;
    trovato = {grandezze[i], std::move(misurato)};
    return true;
  };
  const double tetto = tettoDa(prima, riquadro, massima, righe);
  std::size_t passo = 1;
  while (passo < ultima && std::round(grandezze[passo]) > tetto) ++passo;
  if (passo < ultima && prova(passo)) {
    while (passo > 1 && prova(passo - 1)) --passo;
    return trovato;
  }
  for (++passo; passo < ultima; ++passo) {
    if (prova(passo)) return trovato;
  }
  if (!misuraPavimento) return {grandezze[ultima], {}};
  return {grandezze[ultima], misura(grandezze[ultima])};
}

}  // namespace

double grandezzaNelRiquadro(const QString& testo, QRectF riquadro, double massima, int peso, int righe,
                            double spaziatura) {
  // A largest size of 0 or less is the answer, untried.
  if (!(massima > 0)) return massima;
  return adatta(testo, riquadro, massima, peso, righe, spaziatura, false).grandezza;
}

std::vector<double> grandezzeProvate(const QString& testo, QRectF riquadro, double massima, int peso,
                                     int righe, double spaziatura) {
  std::vector<double> provate;
  if (massima > 0) adatta(testo, riquadro, massima, peso, righe, spaziatura, false, &provate);
  return provate;
}

QRectF scriviNelRiquadro(Canvas& canvas, const QString& testo, QRectF riquadro, std::uint32_t colore,
                         double massima, const OpzioniRiquadro& opzioni) {
  const auto [grandezza, misurato] =
      adatta(testo, riquadro, massima, opzioni.peso, opzioni.righe, opzioni.spaziatura, true);
  double dx = 0;
  if (opzioni.allinea == TextAlign::center) dx = (riquadro.width() - misurato.taglia.width()) / 2;
  if (opzioni.allinea == TextAlign::right) dx = riquadro.width() - misurato.taglia.width();
  const double v = std::clamp(opzioni.verticale, -1.0, 1.0);
  const double dy = (riquadro.height() - misurato.taglia.height()) * (v + 1) / 2;
  const QRectF occupato(riquadro.left() + dx, riquadro.top() + dy, misurato.taglia.width(),
                        misurato.taglia.height());
  // A size of 0 or less would be drawn by the font at its default size.
  if (grandezza <= 0 || testo.isEmpty()) return occupato;
  const TextStyle stile = stileKit(colore, opzioni.peso, grandezza, massima, opzioni.spaziatura);
  const TextParagraph paragrafo(testo, stile, opzioni.allinea, std::max(1.0, misurato.taglia.width()));
  canvas.save();
  // Only the lines allowed; no ellipsis.
  canvas.clipRect(occupato);
  paragrafo.paint(canvas, occupato.topLeft());
  canvas.restore();
  return occupato;
}

QStringList dueRighe(const QString& testo, const QFont& font, double larghezza) {
  QTextLayout layout(testo, font);
  QTextOption opzione;
  opzione.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opzione);
  layout.beginLayout();
  std::vector<int> inizi;
  while (true) {
    QTextLine riga = layout.createLine();
    if (!riga.isValid()) break;
    riga.setLineWidth(std::max(0.0, larghezza));
    inizi.push_back(riga.textStart());
  }
  layout.endLayout();
  inizi.push_back(static_cast<int>(testo.size()));
  QStringList righe;
  for (std::size_t i = 0; i + 1 < inizi.size() && i < 2; ++i)
    righe.push_back(testo.mid(inizi[i], inizi[i + 1] - inizi[i]).trimmed());
  if (inizi.size() > 3) {
    // More than two lines: the second ends in an ellipsis over what is left.
    QString ultima = QFontMetricsF(font).elidedText(testo.mid(inizi[1]).trimmed(), Qt::ElideRight,
                                                    std::max(0.0, larghezza));
    if (!ultima.endsWith(QStringLiteral("…"))) ultima += QStringLiteral("…");
    righe.back() = ultima;
  }
  return righe;
}

void scriviTavola(Canvas& canvas, const QString& testo, QPointF ancora, std::uint32_t colore,
                  double grandezza, bool aDestra) {
  if (grandezza <= 0) return;
  TextStyle stile;
  stile.color = colore;
  stile.fontSize = grandezza;
  stile.fontWeight = 800;
  stile.letterSpacing = 1.2;
  const TextParagraph paragrafo(testo, stile, TextAlign::left, std::nullopt);
  const double sinistra = aDestra ? ancora.x() - paragrafo.width() : ancora.x() - paragrafo.width() / 2;
  paragrafo.paint(canvas, QPointF(sinistra, ancora.y() - paragrafo.height() / 2));
}

CanvasPaint _linea(std::uint32_t colore, double larghezza) {
  CanvasPaint linea = CanvasPaint::stroke(colore, larghezza, Qt::RoundCap);
  linea.strokeJoin = Qt::RoundJoin;
  return linea;
}

QPainterPath rettangoloTondo(const QRectF& riquadro, double raggio) {
  QPainterPath path;
  path.addRoundedRect(riquadro, raggio, raggio);
  return path;
}

QRectF ovaleIn(QPointF centro, double larghezza, double altezza) {
  return {centro.x() - larghezza / 2, centro.y() - altezza / 2, larghezza, altezza};
}

QPainterPath arcoOvale(const QRectF& ovale, double da, double ampiezza) {
  // The path's angles are degrees turning counter-clockwise on screen.
  constexpr double kGradi = 57.29577951308232;
  QPainterPath path;
  path.arcMoveTo(ovale, -da * kGradi);
  path.arcTo(ovale, -da * kGradi, -ampiezza * kGradi);
  return path;
}

void ovaleGirato(Canvas& canvas, QPointF centro, double larghezza, double altezza, double giro,
                 const CanvasPaint& paint) {
  canvas.save();
  canvas.translate(centro.x(), centro.y());
  canvas.rotate(giro);
  canvas.drawOval(ovaleIn({0, 0}, larghezza, altezza), paint);
  canvas.restore();
}

QPainterPath spezzataTavola(const std::vector<QPointF>& punti) {
  QPainterPath path;
  if (punti.empty()) return path;
  path.moveTo(punti.front());
  for (std::size_t i = 1; i < punti.size(); ++i) path.lineTo(punti[i]);
  return path;
}

CanvasPaint conGradiente(CanvasGradient::Kind tipo, QPointF p0, QPointF p1, double raggio,
                         std::vector<std::pair<double, std::uint32_t>> fermate) {
  CanvasPaint paint = CanvasPaint::fill(0xFF000000);
  paint.gradient = CanvasGradient{tipo, p0, p1, raggio, std::move(fermate)};
  return paint;
}

CanvasPaint sfumato(CanvasPaint paint, double sigma) {
  paint.maskBlurSigma = sigma;
  return paint;
}

QPainterPath _poligono(const std::vector<QPointF>& punti) {
  QPainterPath path;
  if (punti.empty()) return path;
  path.moveTo(punti.front());
  for (std::size_t i = 1; i < punti.size(); ++i) path.lineTo(punti[i]);
  path.closeSubpath();
  return path;
}

std::uint32_t valore(double t) {
  const double k = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
  constexpr std::uint32_t carta = 0xFFFAFCFF;
  const auto canale = [k](int shift) {
    const double a = double((carta >> shift) & 0xFF);
    const double b = double((kScuro >> shift) & 0xFF);
    return std::uint32_t(std::lround(a + (b - a) * k)) << shift;
  };
  return 0xFF000000u | canale(16) | canale(8) | canale(0);
}

}  // namespace orv::ui
