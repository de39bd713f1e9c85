#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {

namespace {

using Z = ZonaCorpo;

constexpr std::uint32_t kInchiostro = 0xFF0D1117;

std::uint32_t conAlfa(std::uint32_t colore, double alfa) {
  const auto a = std::uint32_t(std::lround(std::clamp(alfa, 0.0, 1.0) * 255));
  return (colore & 0x00FFFFFFu) | (a << 24);
}

double gradi(double radianti) {
  return radianti * 180 / std::numbers::pi;
}

// An open arc on the circle of radius r about c from `inizio`, sweeping `ampiezza`, with
// angles growing clockwise on screen (y down).
void arcoAperto(QPainterPath& path, QPointF c, double r, double inizio, double ampiezza) {
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  path.arcMoveTo(box, -gradi(inizio));
  path.arcTo(box, -gradi(inizio), -gradi(ampiezza));
}

CanvasPaint tratto(std::uint32_t colore, double larghezza) {
  return CanvasPaint::stroke(colore, larghezza, Qt::RoundCap);
}

QPainterPath sulPiatto(const Poligono& punti, double scala, QPointF origine) {
  QPainterPath path;
  if (punti.empty()) return path;
  path.moveTo(origine + punti.front() * scala);
  for (size_t i = 1; i < punti.size(); ++i) path.lineTo(origine + punti[i] * scala);
  path.closeSubpath();
  return path;
}

// Each zone's polygons on one view at one placement, less every earlier zone (the earlier
// zone wins where shapes overlap). Fixed for a placement, so made once and kept.
using ZoneRitagliate = std::map<ZonaCorpo, std::vector<QPainterPath>>;

const ZoneRitagliate& zoneRitagliate(VistaCorpo vista, double scala, QPointF origine) {
  using Chiave = std::tuple<VistaCorpo, double, double, double>;
  static std::mutex guardia;
  static std::map<Chiave, ZoneRitagliate> fatte;
  const std::lock_guard<std::mutex> lock(guardia);
  const Chiave chiave{vista, scala, origine.x(), origine.y()};
  if (const auto it = fatte.find(chiave); it != fatte.end()) return it->second;
  // A few plate sizes are in use at a time; a long run of others starts the store afresh.
  if (fatte.size() >= 16) fatte.clear();
  ZoneRitagliate zone;
  std::vector<QPainterPath> prima;
  for (const auto& [zona, poligoni] : zoneDi(vista)) {
    std::vector<QPainterPath>& suoi = zone[zona];
    for (const Poligono& punti : poligoni) {
      QPainterPath path = sulPiatto(punti, scala, origine);
      for (const QPainterPath& vinta : prima) {
        if (vinta.boundingRect().intersects(path.boundingRect())) path = path.subtracted(vinta);
      }
      suoi.push_back(path);
    }
    for (const Poligono& punti : poligoni) prima.push_back(sulPiatto(punti, scala, origine));
  }
  return fatte.emplace(chiave, std::move(zone)).first->second;
}

// A zone's hatching (lines rising to the right, `passo` apart, across each polygon's box) as
// the shapes to fill: the lines' outlines cut to the zone less the earlier zones and to the
// silhouette. Fixed for a
// placement, so made once and kept.
// The same zones cut to the silhouette as well: filled as they are, they need no clip, whose
// setting on the painter (the silhouette's many outlines intersected again) cost more than
// the fills themselves.
const ZoneRitagliate& zoneNellaSagoma(VistaCorpo vista, double scala, QPointF origine,
                                      const QPainterPath& sagoma) {
  using Chiave = std::tuple<VistaCorpo, double, double, double>;
  static std::mutex guardia;
  static std::map<Chiave, ZoneRitagliate> fatte;
  const ZoneRitagliate& zone = zoneRitagliate(vista, scala, origine);
  const std::lock_guard<std::mutex> lock(guardia);
  const Chiave chiave{vista, scala, origine.x(), origine.y()};
  if (const auto it = fatte.find(chiave); it != fatte.end()) return it->second;
  if (fatte.size() >= 16) fatte.clear();
  ZoneRitagliate tagliate;
  for (const auto& [zona, paths] : zone) {
    std::vector<QPainterPath>& suoi = tagliate[zona];
    for (const QPainterPath& path : paths) suoi.push_back(path.intersected(sagoma));
  }
  return fatte.emplace(chiave, std::move(tagliate)).first->second;
}

const std::vector<QPainterPath>& righeRitagliate(VistaCorpo vista, double scala, QPointF origine,
                                                 ZonaCorpo zona, double passo, double larghezza,
                                                 const QPainterPath& sagoma) {
  using Chiave = std::tuple<VistaCorpo, double, double, double, ZonaCorpo, double, double>;
  static std::mutex guardia;
  static std::map<Chiave, std::vector<QPainterPath>> fatte;
  const std::lock_guard<std::mutex> lock(guardia);
  const Chiave chiave{vista, scala, origine.x(), origine.y(), zona, passo, larghezza};
  if (const auto it = fatte.find(chiave); it != fatte.end()) return it->second;
  if (fatte.size() >= 64) fatte.clear();
  std::vector<QPainterPath> righe;
  const std::vector<Poligono>* poligoni = poligoniDi(vista, zona);
  const ZoneRitagliate& zone = zoneRitagliate(vista, scala, origine);
  const auto sue = zone.find(zona);
  if (poligoni && sue != zone.end()) {
    QPainterPathStroker contorno;
    contorno.setWidth(larghezza);
    contorno.setCapStyle(Qt::RoundCap);
    const double step = passo * scala;
    for (size_t i = 0; i < poligoni->size() && i < sue->second.size(); ++i) {
      const QRectF box = sulPiatto((*poligoni)[i], scala, origine).boundingRect();
      const double alto = box.bottom() - box.top();
      QPainterPath linee;
      for (double a = box.left() - alto; a < box.right(); a += step) {
        linee.moveTo(a, box.bottom());
        linee.lineTo(a + alto, box.top());
      }
      righe.push_back(contorno.createStroke(linee).intersected(sue->second[i]).intersected(sagoma));
    }
  }
  return fatte.emplace(chiave, std::move(righe)).first->second;
}

// A shape cut in bands 64 px tall on whole pixel rows: the rasteriser fills a few small
// shapes much faster than one tall one, and whole rows leave no seam between the bands.
std::vector<QPainterPath> inBande(const QPainterPath& forma) {
  const QRectF box = forma.boundingRect();
  std::vector<QPainterPath> bande;
  constexpr double kBanda = 64;
  for (double y = std::floor(box.top()); y < box.bottom(); y += kBanda) {
    QPainterPath banda;
    banda.addRect(QRectF(std::floor(box.left()) - 1, y, std::ceil(box.width()) + 2, kBanda));
    bande.push_back(forma.intersected(banda));
  }
  return bande;
}

// The silhouette as shapes to fill, both as unions of its overlapping parts (each pixel
// covered once, where the parts' edges would add up their coverage at the joints), in bands:
// `bordo` is the silhouette grown by half the outline's width (round joins), `pieno` the
// silhouette itself. Filling `pieno` over `bordo` leaves the outline's outer half showing,
// which is all a `larghezza` wide stroke shows under the body's opaque fill, with one edge to
// rasterise instead of a ring's two. Fixed for a placement, so made once and kept.
struct SagomaInBande {
  std::vector<QPainterPath> bordo;
  std::vector<QPainterPath> pieno;
};

const SagomaInBande& sagomaInBande(VistaCorpo vista, double scala, QPointF origine, double larghezza,
                                   const QPainterPath& sagoma) {
  using Chiave = std::tuple<VistaCorpo, double, double, double, double>;
  static std::mutex guardia;
  static std::map<Chiave, SagomaInBande> fatte;
  const std::lock_guard<std::mutex> lock(guardia);
  const Chiave chiave{vista, scala, origine.x(), origine.y(), larghezza};
  if (const auto it = fatte.find(chiave); it != fatte.end()) return it->second;
  if (fatte.size() >= 16) fatte.clear();
  QPainterPathStroker contorno;
  contorno.setWidth(larghezza);
  contorno.setCapStyle(Qt::RoundCap);
  contorno.setJoinStyle(Qt::RoundJoin);
  SagomaInBande bande{.bordo = inBande(contorno.createStroke(sagoma).united(sagoma).simplified()),
                      .pieno = inBande(sagoma.simplified())};
  return fatte.emplace(chiave, std::move(bande)).first->second;
}

// Draws one view's figure during one paint.
class _Figura {
 public:
  _Figura(Canvas& canvas, VistaCorpo vista, std::uint32_t colore, QSizeF size)
      : canvas_(canvas),
        vista_(vista),
        colore_(colore),
        scala_(scalaFigura(size.height())),
        origine_(origineFigura(vista, size.width(), size.height())),
        altezza_(size.height()) {}

  QPointF p(QPointF q) const { return origine_ + q * scala_; }
  double l(double x) const { return x * scala_; }

  void corpo();
  void confini();
  void flusso();
  void lato();
  void pieghe();
  void invecchia();
  void manica();
  void riempi(ZonaCorpo zona, std::uint32_t colore);
  void accendi(ZonaCorpo zona);
  void pezzo(const PezzoMesso& pezzo);
  void etichetta(const QString& testo);

 private:
  const QPainterPath& sagoma();
  QPainterPath poligono(const Poligono& punti) const;
  void parte(QPainterPath& path, Poligono punti) const;
  Poligono _tondo(QPointF c, double rx, double ry) const;
  void _nellaZona(ZonaCorpo zona, const std::function<void(const QPainterPath&)>& azione);
  void _riempiNellaSagoma(ZonaCorpo zona, std::uint32_t colore);
  void _righe(ZonaCorpo zona, std::uint32_t colore, double passo = 0.012);
  void _tratteggio(const std::vector<QPointF>& punti, const CanvasPaint& paint);

  Canvas& canvas_;
  VistaCorpo vista_;
  std::uint32_t colore_;
  double scala_;
  QPointF origine_;
  double altezza_;
  std::optional<QPainterPath> sagoma_;
};

QPainterPath _Figura::poligono(const Poligono& punti) const {
  return sulPiatto(punti, scala_, origine_);
}

void _Figura::parte(QPainterPath& path, Poligono punti) const {
  double somma = 0;
  for (size_t i = 0; i < punti.size(); ++i) {
    const QPointF& prima = punti[(i + punti.size() - 1) % punti.size()];
    somma += (prima.x() - punti[i].x()) * (prima.y() + punti[i].y());
  }
  if (somma < 0) std::reverse(punti.begin(), punti.end());
  path.addPath(poligono(punti));
}

Poligono _Figura::_tondo(QPointF c, double rx, double ry) const {
  Poligono punti;
  for (int i = 0; i < 28; ++i) {
    const double a = i * 2 * std::numbers::pi / 28;
    punti.emplace_back(c.x() + std::cos(a) * rx, c.y() + std::sin(a) * ry);
  }
  return punti;
}

const QPainterPath& _Figura::sagoma() {
  if (sagoma_) return *sagoma_;
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const Poligono destra = {{0, 0.162},   {0.04, 0.165}, {0.098, 0.178}, {0.118, 0.205}, {0.092, 0.25},
                           {0.086, 0.3}, {0.072, 0.4},  {0.09, 0.47},   {0.097, 0.52},  {0, 0.545}};
  Poligono busto = destra;
  for (auto it = destra.rbegin(); it != destra.rend(); ++it) busto.emplace_back(-it->x(), it->y());
  parte(path, busto);
  parte(path, _tondo({0, 0.066}, 0.05, 0.066));
  parte(path, {{-0.03, 0.115}, {0.03, 0.115}, {0.04, 0.175}, {-0.04, 0.175}});
  std::vector<Arto> arti;
  for (const Arto* arto : artiDellaSagoma()) arti.push_back(*arto);
  for (const Arto* arto : artiDellaSagoma()) arti.push_back(arto->specchio());
  for (const Arto& arto : arti) {
    parte(path, arto.tratto(0, 1));
    parte(path, _tondo(arto.inizio, arto.raggioInizio, arto.raggioInizio));
    parte(path, _tondo(arto.fine, arto.raggioFine, arto.raggioFine));
  }
  for (const double s : {1.0, -1.0}) {
    if (vista_ == VistaCorpo::davanti) {
      parte(path, {{s * 0.038, 0.94}, {s * 0.072, 0.94}, {s * 0.09, 0.995}, {s * 0.03, 0.995}});
    } else {
      parte(path, {{s * 0.036, 0.94}, {s * 0.074, 0.94}, {s * 0.072, 0.995}, {s * 0.038, 0.995}});
    }
  }
  sagoma_ = path;
  return *sagoma_;
}

void _Figura::corpo() {
  const SagomaInBande& bande = sagomaInBande(vista_, scala_, origine_, 0.006 * altezza_, sagoma());
  const CanvasPaint bordo = CanvasPaint::fill(valore(0.55));
  for (const QPainterPath& banda : bande.bordo) canvas_.drawPath(banda, bordo);
  const CanvasPaint pieno = CanvasPaint::fill(valore(0.05));
  for (const QPainterPath& banda : bande.pieno) canvas_.drawPath(banda, pieno);
  const CanvasPaint dettagli = tratto(valore(0.28), 0.0028 * altezza_);
  QPainterPath path;
  const auto linea = [&](QPointF a, QPointF b) {
    path.moveTo(p(a));
    path.lineTo(p(b));
  };
  for (const double s : {1.0, -1.0}) {
    if (vista_ == VistaCorpo::davanti) {
      linea({s * 0.012, 0.178}, {s * 0.088, 0.19});
      arcoAperto(path, p({s * 0.048, 0.235}), l(0.045), s > 0 ? 0.2 : 1.5, 1.4);
      path.addEllipse(p({s * 0.055, 0.735}), l(0.02), l(0.02));
    } else {
      path.moveTo(p({s * 0.028, 0.205}));
      path.lineTo(p({s * 0.088, 0.2}));
      path.lineTo(p({s * 0.05, 0.29}));
      path.closeSubpath();
      arcoAperto(path, p({s * 0.05, 0.515}), l(0.05), s > 0 ? 0.3 : 1.2, 1.6);
    }
  }
  if (vista_ == VistaCorpo::davanti) {
    path.addEllipse(p({0, 0.405}), l(0.004), l(0.004));
    linea({0, 0.2}, {0, 0.29});
  } else {
    for (int i = 0;; ++i) {
      const double y = 0.18 + i * 0.022;
      if (y >= 0.47) break;
      linea({0, y}, {0, y + 0.01});
    }
    linea({0, 0.49}, {0, 0.56});
  }
  canvas_.drawPath(path, dettagli);
}

void _Figura::_nellaZona(ZonaCorpo zona, const std::function<void(const QPainterPath&)>& azione) {
  const std::vector<Poligono>* poligoni = poligoniDi(vista_, zona);
  if (!poligoni) return;
  const double margine = 0.01 * altezza_;
  canvas_.saveLayer(sagoma().boundingRect().adjusted(-margine, -margine, margine, margine),
                    CanvasPaint::layer(1));
  canvas_.clipPath(sagoma());
  for (const Poligono& poligono : *poligoni) azione(this->poligono(poligono));
  const CanvasPaint cancella = CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear);
  for (const auto& [prima, suoi] : zoneDi(vista_)) {
    if (prima == zona) break;
    for (const Poligono& poligono : suoi) canvas_.drawPath(this->poligono(poligono), cancella);
  }
  canvas_.restore();
}

// Fills the zone less the earlier zones, within the silhouette.
void _Figura::_riempiNellaSagoma(ZonaCorpo zona, std::uint32_t colore) {
  const ZoneRitagliate& zone = zoneNellaSagoma(vista_, scala_, origine_, sagoma());
  const auto it = zone.find(zona);
  if (it == zone.end()) return;
  const CanvasPaint paint = CanvasPaint::fill(colore);
  for (const QPainterPath& path : it->second) canvas_.drawPath(path, paint);
}

void _Figura::riempi(ZonaCorpo zona, std::uint32_t colore) {
  _riempiNellaSagoma(zona, colore);
}

void _Figura::accendi(ZonaCorpo zona) {
  riempi(zona, conAlfa(colore_, 0.45));
  const CanvasPaint bordo = tratto(colore_, 0.005 * altezza_);
  _nellaZona(zona, [&](const QPainterPath& path) { canvas_.drawPath(path, bordo); });
}

void _Figura::_righe(ZonaCorpo zona, std::uint32_t colore, double passo) {
  const CanvasPaint paint = CanvasPaint::fill(colore);
  for (const QPainterPath& path :
       righeRitagliate(vista_, scala_, origine_, zona, passo, 0.0028 * altezza_, sagoma()))
    canvas_.drawPath(path, paint);
}

void _Figura::_tratteggio(const std::vector<QPointF>& punti, const CanvasPaint& paint) {
  if (punti.size() < 2) return;
  const double trattino = 0.012 * scala_;
  const double vuoto = 0.008 * scala_;
  QPainterPath path;
  bool pieno = true;
  double resta = trattino;
  for (size_t i = 1; i < punti.size(); ++i) {
    QPointF a = p(punti[i - 1]);
    const QPointF b = p(punti[i]);
    double lungo = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (lungo == 0) continue;
    const QPointF u = (b - a) / lungo;
    while (lungo > 0) {
      const double passo = std::min(resta, lungo);
      const QPointF fine = a + u * passo;
      if (pieno) {
        path.moveTo(a);
        path.lineTo(fine);
      }
      a = fine;
      lungo -= passo;
      resta -= passo;
      if (resta <= 0) {
        pieno = !pieno;
        resta = pieno ? trattino : vuoto;
      }
    }
  }
  const QPointF fine = p(punti.back());
  const QPointF prima = p(punti[punti.size() - 2]);
  const double lungo = std::hypot(fine.x() - prima.x(), fine.y() - prima.y());
  if (lungo > 0) {
    const QPointF d = (fine - prima) / lungo;
    const QPointF n(-d.y(), d.x());
    for (const double segno : {1.0, -1.0}) {
      path.moveTo(fine);
      path.lineTo(fine - d * 0.016 * scala_ + n * segno * 0.009 * scala_);
    }
  }
  canvas_.drawPath(path, paint);
}

void _Figura::confini() {
  const CanvasPaint bordo = tratto(valore(0.3), 0.002 * altezza_);
  for (const auto& [zona, poligoni] : zoneDi(vista_)) {
    _nellaZona(zona, [&](const QPainterPath& path) { canvas_.drawPath(path, bordo); });
  }
}

void _Figura::flusso() {
  const CanvasPaint paint = tratto(colore_, 0.0045 * altezza_);
  for (const double s : {1.0, -1.0}) {
    for (const Arto* arto : artiDellaSagoma()) {
      const Arto questo = s > 0 ? *arto : arto->specchio();
      _tratteggio({questo.punto(0.08), questo.punto(0.92)}, paint);
    }
    if (vista_ == VistaCorpo::davanti) {
      _tratteggio({{s * 0.01, 0.27}, {s * 0.05, 0.225}, {s * 0.095, 0.205}}, paint);
      _tratteggio({{s * 0.075, 0.27}, {s * 0.07, 0.36}, {s * 0.085, 0.46}}, paint);
    } else {
      _tratteggio({{s * 0.01, 0.2}, {s * 0.06, 0.3}, {s * 0.08, 0.44}}, paint);
      _tratteggio({{s * 0.01, 0.3}, {s * 0.04, 0.38}, {s * 0.05, 0.46}}, paint);
    }
  }
  if (vista_ == VistaCorpo::dietro) _tratteggio({{0, 0.19}, {0, 0.46}}, paint);
}

void _Figura::lato() {
  for (const Z zona :
       {Z::braccioEsterno, Z::avambraccioEsterno, Z::spalla, Z::polpaccio, Z::coscia, Z::scapole})
    riempi(zona, conAlfa(colore_, 0.2));
  for (const Z zona : {Z::braccioInterno, Z::tricipite, Z::pieGomito, Z::incavoGinocchio})
    riempi(zona, conAlfa(valore(0.6), 0.45));
  const CanvasPaint paint = tratto(colore_, 0.005 * altezza_);
  const CanvasPaint occhio = tratto(colore_, 0.004 * altezza_);
  for (const double s : {1.0, -1.0}) {
    _tratteggio({{s * 0.27, 0.29}, {s * 0.165, 0.29}}, paint);
    const QPointF c = p({s * 0.285, 0.29});
    canvas_.drawOval(QRectF(c.x() - l(0.013), c.y() - l(0.007), l(0.026), l(0.014)), occhio);
    canvas_.drawCircle(c, l(0.004), CanvasPaint::fill(colore_));
  }
}

void _Figura::pieghe() {
  for (const Z zona : {Z::pieGomito, Z::incavoGinocchio, Z::polso, Z::collo})
    _righe(zona, conAlfa(colore_, 0.8));
  const CanvasPaint anello = tratto(colore_, 0.005 * altezza_);
  for (const Z zona : {Z::puntaGomito, Z::ginocchio, Z::spalla}) {
    const std::vector<Poligono>* poligoni = poligoniDi(vista_, zona);
    if (!poligoni) continue;
    for (const Poligono& poligono : *poligoni) {
      QPointF media;
      for (const QPointF& q : poligono) media += q;
      media /= double(poligono.size());
      canvas_.drawCircle(p(media), l(0.03), anello);
    }
  }
}

void _Figura::invecchia() {
  // The zones and their hatching come cut to the silhouette.
  for (const auto& [zona, poligoni] : zoneDi(vista_)) {
    switch (invecchiaDi(zona)) {
      case Invecchia::stabile:
        // Its tint has no strength: filling it would change no pixel.
        break;
      case Invecchia::cambia:
        _riempiNellaSagoma(zona, conAlfa(colore_, 0.5));
        break;
      case Invecchia::consuma:
        _riempiNellaSagoma(zona, conAlfa(kRosso, 0.8));
        break;
      case Invecchia::piega:
        _riempiNellaSagoma(zona, conAlfa(kBlu, 0.85));
        _righe(zona, conAlfa(kBlu, 0.9), 0.009);
        break;
    }
  }
}

void _Figura::manica() {
  const bool davanti = vista_ == VistaCorpo::davanti;
  const auto scelti = [&](ZonaCorpo zona) {
    std::vector<const Poligono*> presi;
    if (const std::vector<Poligono>* poligoni = poligoniDi(vista_, zona)) {
      for (const Poligono& poligono : *poligoni) {
        if (davanti ? poligono.front().x() > 0 : poligono.front().x() < 0) presi.push_back(&poligono);
      }
    }
    return presi;
  };
  canvas_.save();
  canvas_.clipPath(sagoma());
  const CanvasPaint onde = tratto(conAlfa(colore_, 0.6), 0.003 * altezza_);
  const std::array<Z, 3> giunti = davanti ? std::array{Z::braccioInterno, Z::pieGomito, Z::polso}
                                          : std::array{Z::tricipite, Z::puntaGomito, Z::polso};
  for (const Z zona : giunti) {
    for (const Poligono* poligono : scelti(zona)) {
      const QPainterPath path = this->poligono(*poligono);
      const QRectF box = path.boundingRect();
      canvas_.save();
      canvas_.clipPath(path);
      QPainterPath righe;
      for (double y = box.top(); y < box.bottom(); y += 0.014 * scala_) {
        righe.moveTo(box.left(), y);
        for (double x = box.left(); x <= box.right(); x += 0.01 * scala_)
          righe.lineTo(x, y + 0.004 * scala_ * std::sin((x - box.left()) / (0.01 * scala_)));
      }
      canvas_.drawPath(righe, onde);
      canvas_.restore();
    }
  }
  const std::array<Z, 3> maniche = davanti ? std::array{Z::spalla, Z::braccioEsterno, Z::avambraccioInterno}
                                           : std::array{Z::spalla, Z::braccioEsterno, Z::avambraccioEsterno};
  const CanvasPaint pieno = CanvasPaint::fill(conAlfa(colore_, 0.45));
  const CanvasPaint ornamento = tratto(colore_, 0.004 * altezza_);
  for (const Z zona : maniche) {
    for (const Poligono* poligono : scelti(zona)) {
      const QPainterPath path = this->poligono(*poligono);
      canvas_.drawPath(path, pieno);
      const QRectF box = path.boundingRect();
      const double stringi = 0.18 * std::min(box.width(), box.height());
      canvas_.drawOval(box.adjusted(stringi, stringi, -stringi, -stringi), ornamento);
    }
  }
  canvas_.restore();
}

void _Figura::pezzo(const PezzoMesso& pezzo) {
  const CanvasPaint pieno = CanvasPaint::fill(conAlfa(colore_, 0.85));
  const CanvasPaint bordo = tratto(kInchiostro, 0.003 * altezza_);
  const QPointF c = p(pezzo.punto);
  const double lungo = pezzo.direzione ? std::hypot(pezzo.direzione->x(), pezzo.direzione->y()) : 0;
  if (lungo >= 0.02) {
    const QPointF d = *pezzo.direzione / lungo;
    const QPointF n(-d.y(), d.x());
    const QPointF piede = c - d * 0.05 * scala_;
    const QPointF testa = c + d * 0.05 * scala_;
    QPainterPath foglia;
    foglia.moveTo(piede);
    foglia.quadTo(c + n * 0.022 * scala_, testa);
    foglia.quadTo(c - n * 0.022 * scala_, piede);
    foglia.closeSubpath();
    canvas_.drawPath(foglia, pieno);
    canvas_.drawPath(foglia, bordo);
    canvas_.drawCircle(testa, 0.008 * scala_, CanvasPaint::fill(kInchiostro));
    return;
  }
  canvas_.drawCircle(c, 0.018 * scala_, pieno);
  canvas_.drawCircle(c, 0.018 * scala_, bordo);
}

void _Figura::etichetta(const QString& testo) {
  if (testo.isEmpty()) return;
  TextStyle stile;
  stile.fontSize = 0.04 * altezza_;
  stile.fontWeight = 700;
  stile.color = valore(0.7);
  const TextParagraph paragrafo(testo, stile, TextAlign::left, std::nullopt);
  const QPointF punto = p({0, 1.02});
  paragrafo.paint(canvas_, {punto.x() - paragrafo.width() / 2, punto.y()});
}

}  // namespace

CorpoPainter::CorpoPainter(std::uint32_t colore, QString etichettaDavanti, QString etichettaDietro,
                           ModoCorpo modo, std::shared_ptr<OsservaZona> zonaAccesa,
                           std::shared_ptr<OsservaZona> sbagliata, std::shared_ptr<OsservaPezzo> pezzo)
    : colore_(colore),
      etichettaDavanti_(std::move(etichettaDavanti)),
      etichettaDietro_(std::move(etichettaDietro)),
      modo_(modo),
      zonaAccesa_(std::move(zonaAccesa)),
      sbagliata_(std::move(sbagliata)),
      pezzo_(std::move(pezzo)),
      ridisegno_(std::make_shared<MergedChangeNotifier>(
          std::vector<std::shared_ptr<ChangeNotifier>>{zonaAccesa_, sbagliata_, pezzo_})) {}

void CorpoPainter::paint(Canvas& canvas, QSizeF size) const {
  for (const VistaCorpo vista : {VistaCorpo::davanti, VistaCorpo::dietro}) {
    _Figura figura(canvas, vista, colore_, size);
    figura.corpo();
    switch (modo_) {
      case ModoCorpo::mappa:
        figura.confini();
        break;
      case ModoCorpo::flusso:
        figura.flusso();
        break;
      case ModoCorpo::lato:
        figura.lato();
        break;
      case ModoCorpo::pieghe:
        figura.pieghe();
        break;
      case ModoCorpo::invecchia:
        figura.invecchia();
        break;
      case ModoCorpo::manica:
        figura.manica();
        break;
      case ModoCorpo::prova:
        break;
    }
    if (sbagliata_ && sbagliata_->value() && sbagliata_->value()->first == vista)
      figura.riempi(sbagliata_->value()->second, conAlfa(valore(0.5), 0.55));
    if (zonaAccesa_ && zonaAccesa_->value() && zonaAccesa_->value()->first == vista)
      figura.accendi(zonaAccesa_->value()->second);
    if (pezzo_ && pezzo_->value() && pezzo_->value()->vista == vista) figura.pezzo(*pezzo_->value());
    figura.etichetta(vista == VistaCorpo::davanti ? etichettaDavanti_ : etichettaDietro_);
  }
}

bool CorpoPainter::shouldRepaint(const CorpoPainter& vecchio) const {
  return !(modo_ == vecchio.modo_ && colore_ == vecchio.colore_ && zonaAccesa_ == vecchio.zonaAccesa_ &&
           sbagliata_ == vecchio.sbagliata_ && pezzo_ == vecchio.pezzo_ &&
           etichettaDavanti_ == vecchio.etichettaDavanti_ && etichettaDietro_ == vecchio.etichettaDietro_);
}

DimensionePainter::DimensionePainter(std::shared_ptr<ValueNotifier<double>> anni, std::uint32_t colore,
                                     std::shared_ptr<const std::vector<QString>> etichette)
    : anni_(std::move(anni)), colore_(colore), etichette_(std::move(etichette)) {}

void DimensionePainter::paint(Canvas& canvas, QSizeF size) const {
  const double h = size.height();
  const double y = anni_ ? anni_->value() : 0;
  const double k = pixelPerMm(h);
  CanvasPaint linea = tratto(valore(0.9), larghezzaLinea(y, k));
  linea.maskBlurSigma = sigmaSfocatura(y, k);
  double x = 0.12 * h;
  int posizione = 0;
  for (const double cm : {3.0, 6.0, 10.0}) {
    const double r = cm * 10 / 2 * k;
    const QPointF centro(x + r, 0.44 * h);
    QPainterPath spirale;
    for (int i = 0; i <= 120; ++i) {
      const double a = double(i) / 120 * 8 * std::numbers::pi;
      const double d = (double(i) / 120 * 0.5 + 0.06) * r;
      const QPointF q = centro + QPointF(std::cos(a), std::sin(a)) * d;
      if (i == 0) {
        spirale.moveTo(q);
      } else {
        spirale.lineTo(q);
      }
    }
    canvas.drawPath(spirale, linea);
    QPainterPath petali;
    for (int i = 0; i < 6; ++i) {
      const double a = i * 2 * std::numbers::pi / 6;
      arcoAperto(petali, centro + QPointF(std::cos(a), std::sin(a)) * 0.72 * r, 0.3 * r, a - 1.3, 2.6);
    }
    canvas.drawPath(petali, linea);
    if (etichette_ && posizione < int(etichette_->size())) {
      TextStyle stile;
      stile.fontSize = 0.05 * h;
      stile.fontWeight = 800;
      stile.color = colore_;
      const TextParagraph testo((*etichette_)[size_t(posizione)], stile, TextAlign::left, std::nullopt);
      testo.paint(canvas, {centro.x() - testo.width() / 2, 0.84 * h});
    }
    x += 2 * r + 0.18 * h;
    ++posizione;
  }
}

bool DimensionePainter::shouldRepaint(const DimensionePainter& vecchio) const {
  return !(anni_ == vecchio.anni_ && colore_ == vecchio.colore_ && etichette_ == vecchio.etichette_);
}

}  // namespace orv::ui
