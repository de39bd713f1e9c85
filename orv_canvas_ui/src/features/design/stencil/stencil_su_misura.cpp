#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr double kDuePi = 2 * std::numbers::pi;
constexpr double kPassoMinimo = 0.1;
constexpr double kTolleranzaLarghezza = 0.05;
constexpr int kAltezzeControllate = 41;
constexpr double kLatoMassimo = 4096;
constexpr int kColonne = 160;
constexpr int kRigheCurve = 64;
// cos 20°: how far from the design's vertical a limb's axis may run.
const double kCosVerticale = std::cos(0.3490658503988659);

}  // namespace

StencilSuMisura StencilSuMisura::perGiri(QSizeF disegnoCm, std::vector<GiroMisurato> giri, double cucitura,
                                         double lembo) {
  std::stable_sort(giri.begin(), giri.end(),
                   [](const GiroMisurato& a, const GiroMisurato& b) { return a.altezzaCm < b.altezzaCm; });
  StencilSuMisura m;
  m.disegnoCm = disegnoCm;
  m.giri = std::move(giri);
  m.cucitura = std::isfinite(cucitura) ? cucitura - std::floor(cucitura) : 0;
  m.lembo = std::isfinite(lembo) ? std::clamp(lembo, 0.0, 5.0) : 0;
  return m;
}

double StencilSuMisura::raggioCm(double h) const {
  if (giri.empty()) return 0;
  if (giri.size() == 1) return giri.front().giroCm / kDuePi;
  std::size_t i = 0;
  while (i < giri.size() - 2 && h > giri[i + 1].altezzaCm) ++i;
  const GiroMisurato& a = giri[i];
  const GiroMisurato& b = giri[i + 1];
  if (b.altezzaCm == a.altezzaCm) return a.giroCm / kDuePi;
  return (a.giroCm + (b.giroCm - a.giroCm) * (h - a.altezzaCm) / (b.altezzaCm - a.altezzaCm)) / kDuePi;
}

double StencilSuMisura::pendenza(double h) const {
  if (giri.size() < 2) return 0;
  // (m, s): the stretch's slope and its middle height.
  std::vector<std::pair<double, double>> pendenze;
  for (std::size_t i = 0; i + 1 < giri.size(); ++i)
    pendenze.emplace_back(
        (giri[i + 1].giroCm - giri[i].giroCm) / ((giri[i + 1].altezzaCm - giri[i].altezzaCm) * kDuePi),
        (giri[i].altezzaCm + giri[i + 1].altezzaCm) / 2);
  if (h <= pendenze.front().second) return pendenze.front().first;
  if (h >= pendenze.back().second) return pendenze.back().first;
  for (std::size_t i = 0; i + 1 < pendenze.size(); ++i) {
    const auto [m0, s0] = pendenze[i];
    const auto [m1, s1] = pendenze[i + 1];
    if (h >= s0 && h <= s1) return s1 == s0 ? m0 : m0 + (m1 - m0) * (h - s0) / (s1 - s0);
  }
  return pendenze.back().first;
}

double StencilSuMisura::giroMedioCm() const {
  return kDuePi * raggioCm(disegnoCm.height() / 2);
}

double StencilSuMisura::frazioneDelGiro() const {
  const double giro = giroMedioCm();
  const double w = disegnoCm.width();
  if (!(giro > 0) || !std::isfinite(w) || !(w > 0)) return 0;
  return std::min(w / giro, 1.0);
}

bool StencilSuMisura::giroIntero() const {
  return frazioneDelGiro() >= 0.999;
}

bool StencilSuMisura::piuLargoDelGiro() const {
  const double giro = giroMedioCm();
  return giro > 0 && disegnoCm.width() > giro + kTolleranzaLarghezza;
}

bool StencilSuMisura::valido() const {
  const double w = disegnoCm.width();
  const double h = disegnoCm.height();
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0) || giri.empty()) return false;
  for (std::size_t i = 0; i < giri.size(); ++i) {
    if (!std::isfinite(giri[i].giroCm) || !(giri[i].giroCm > 0) || !std::isfinite(giri[i].altezzaCm))
      return false;
    if (i > 0 && !(giri[i].altezzaCm - giri[i - 1].altezzaCm >= kPassoMinimo)) return false;
  }
  if (piuLargoDelGiro()) return false;
  for (int i = 0; i < kAltezzeControllate; ++i) {
    const double y = i * h / (kAltezzeControllate - 1);
    if (!(raggioCm(y) > 0) || !(std::abs(pendenza(y)) < 1)) return false;
  }
  return true;
}

bool StencilSuMisura::curva() const {
  if (!valido()) return false;
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (int i = 0; i < kAltezzeControllate; ++i) {
    const double g = kDuePi * raggioCm(i * disegnoCm.height() / (kAltezzeControllate - 1));
    lo = std::min(lo, g);
    hi = std::max(hi, g);
  }
  return (hi - lo) / 2 > 0.3;
}

double StencilSuMisura::finoA() const {
  const double giro = giroMedioCm();
  if (giroIntero() && lembo > 0 && giro > 0) return 1 + lembo / giro;
  return 1;
}

namespace {

// The paper point of a fit whose curve and girth fraction were read once: checking the fit
// walks its girths at 41 heights, too slow to do again for every point of a grid.
QPointF puntoSullaCarta(const StencilSuMisura& m, bool curva, double frazione, double u, double y) {
  if (!curva) return QPointF((u - 0.5) * m.disegnoCm.width(), y);
  const double r = m.raggioCm(y);
  const double d = frazione * (u - 0.5) * kDuePi * r;
  const double k = m.pendenza(y) / r;
  if (std::abs(k) >= 1e-9) return QPointF(std::sin(d * k) / k, y - (1 - std::cos(d * k)) / k);
  return QPointF(d, y);
}

}  // namespace

QPointF StencilSuMisura::sullaCarta(double u, double y) const {
  return puntoSullaCarta(*this, curva(), frazioneDelGiro(), u, y);
}

QRectF StencilSuMisura::cartaCm() const {
  if (!valido()) return QRectF();
  const double fino = finoA();
  const bool arco = curva();
  const double frazione = frazioneDelGiro();
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (int i = 0; i <= 48; ++i)
    for (int j = 0; j <= 120; ++j) {
      const QPointF p = puntoSullaCarta(*this, arco, frazione, fino * j / 120, i * disegnoCm.height() / 48);
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

std::optional<StencilPiegato> piegaPerStencil(const QImage& immagine, const StencilSuMisura& m) {
  if (!m.valido() || immagine.width() <= 1 || immagine.height() <= 1) return std::nullopt;
  const QRectF carta = m.cartaCm();
  if (!(carta.width() > 0) || !(carta.height() > 0)) return std::nullopt;
  const double altezza = m.disegnoCm.height();
  double a = immagine.height() / altezza;
  const double lato = std::max(carta.width(), carta.height()) * a;
  if (lato > kLatoMassimo) a = a * kLatoMassimo / lato;
  const int w = std::max(2, static_cast<int>(std::ceil(carta.width() * a)));
  const int h = std::max(2, static_cast<int>(std::ceil(carta.height() * a)));
  const bool curva = m.curva();
  const bool intero = m.giroIntero();
  const double fino = m.finoA();
  const int righe = curva ? kRigheCurve : 1;
  // The measures are read once here: each one walks the girths again.
  const double frazione = m.frazioneDelGiro();
  const auto posizione = [&](double u, double y) {
    return (puntoSullaCarta(m, curva, frazione, u, y) - carta.topLeft()) * a;
  };
  CanvasVertices mesh;
  mesh.positions.reserve(static_cast<std::size_t>(righe) * kColonne * 6);
  mesh.texCoords.reserve(mesh.positions.capacity());
  // The grid's corners, row by row, so each is placed once.
  std::vector<QPointF> angoli;
  angoli.reserve(static_cast<std::size_t>(righe + 1) * (kColonne + 1));
  for (int i = 0; i <= righe; ++i)
    for (int j = 0; j <= kColonne; ++j) angoli.push_back(posizione(j * fino / kColonne, i * altezza / righe));
  const auto metti = [&](int i, int j) {
    mesh.positions.push_back(angoli[static_cast<std::size_t>(i * (kColonne + 1) + j)]);
    mesh.texCoords.emplace_back((j * fino / kColonne + m.cucitura) * immagine.width(),
                                double(i) / righe * immagine.height());
  };
  for (int i = 0; i < righe; ++i)
    for (int j = 0; j < kColonne; ++j) {
      metti(i, j), metti(i, j + 1), metti(i + 1, j + 1);
      metti(i, j), metti(i + 1, j + 1), metti(i + 1, j);
    }
  mesh.tileX = intero && (fino > 1 || m.cucitura > 0) ? CanvasTileMode::repeat : CanvasTileMode::clamp;
  mesh.tileY = CanvasTileMode::clamp;
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainterCanvas canvas(out);
    CanvasPaint paint = CanvasPaint::fill(0xFF000000);
    paint.filterQuality = CanvasFilterQuality::high;
    canvas.drawVertices(mesh, immagine, paint);
    if (fino > 1) {
      const CanvasPaint tratto = CanvasPaint::stroke(0xFF000000, std::max(a * 0.05, 2.0), Qt::FlatCap);
      const int passi = std::max(static_cast<int>(std::ceil(2 * altezza)), 8);
      for (int j = 0; j < passi; j += 2)
        canvas.drawLine(posizione(1, j * altezza / passi), posizione(1, (j + 1) * altezza / passi), tratto);
    }
  }
  return StencilPiegato{std::move(out), carta.size()};
}

std::optional<std::vector<GiroMisurato>> giriDalCorpo(const std::function<QPointF(const Vettore3&)>& toSheet,
                                                      const QRectF& designRect, const GeometriaMetro& g,
                                                      double cmPerUnit, double pxPerCm) {
  if (g.sezioni.size() < 2 || !(cmPerUnit > 0) || !(pxPerCm > 0) ||
      !(designRect.left() < designRect.right()) || !(designRect.top() < designRect.bottom()))
    return std::nullopt;
  std::vector<QPointF> sulFoglio;
  for (const SezioneMetro& s : g.sezioni) {
    const QPointF p = toSheet(g.puntoDellAsse(s.altezza));
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return std::nullopt;
    sulFoglio.push_back(p);
  }
  const QPointF a = sulFoglio.front();
  const QPointF b = sulFoglio.back();
  const double l = std::hypot(b.x() - a.x(), b.y() - a.y());
  const double primo = g.sezioni.front().altezza;
  const double ultimo = g.sezioni.back().altezza;
  const double atteso = std::abs(ultimo - primo) * cmPerUnit * pxPerCm;
  if (!(l > 1) || !(atteso > 1) || !(l / atteso >= 0.9)) return std::nullopt;
  const QPointF t = (b - a) / l;
  if (!(std::abs(t.y()) >= kCosVerticale)) return std::nullopt;
  const QPointF centro = designRect.center() - a;
  double larghezza = 0;
  for (const SezioneMetro& s : g.sezioni) larghezza = std::max(larghezza, s.larghezza);
  if (std::abs(centro.x() * t.y() - centro.y() * t.x()) > larghezza * cmPerUnit * pxPerCm / 2)
    return std::nullopt;
  const auto giroA = [&](QPointF p) -> std::optional<double> {
    const double f = ((p.x() - a.x()) * t.x() + (p.y() - a.y()) * t.y()) / l;
    if (f < 0 || f > 1) return std::nullopt;
    const double h = primo + f * (ultimo - primo);
    for (std::size_t i = 0; i + 1 < g.sezioni.size(); ++i) {
      const double h0 = g.sezioni[i].altezza;
      const double h1 = g.sezioni[i + 1].altezza;
      if ((h - h1) * (h - h0) > 0) continue;
      const double w = h1 == h0 ? 0 : (h - h0) / (h1 - h0);
      return (g.sezioni[i].giro * (1 - w) + g.sezioni[i + 1].giro * w) * cmPerUnit;
    }
    return std::nullopt;
  };
  const double x = designRect.center().x();
  const auto alto = giroA(QPointF(x, designRect.top()));
  const auto medio = giroA(QPointF(x, designRect.center().y()));
  const auto basso = giroA(QPointF(x, designRect.bottom()));
  if (!alto || !medio || !basso) return std::nullopt;
  const auto decimo = [](double v) { return std::round(v * 10) / 10; };
  const double alt = designRect.bottom() - designRect.top();
  return std::vector<GiroMisurato>{{decimo(0), decimo(*alto)},
                                   {decimo(alt / 2 / pxPerCm), decimo(*medio)},
                                   {decimo(alt / pxPerCm), decimo(*basso)}};
}

}  // namespace orv::ui
