#pragma once

// The flat body of the course lessons: a front and a back figure side by side on a 4:3
// plate, cut into 28 named zones. Figure units are fractions of the figure's height: x = 0
// on the midline (positive to the image's right on both views), y = 0 at the top of the
// head and 1 at the soles. Pure data and lookups; nothing here draws.

#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace orv::ui {

enum class VistaCorpo { davanti, dietro };

enum class ZonaCorpo {
  testa,
  collo,
  spalla,
  petto,
  costato,
  pancia,
  fianco,
  braccioEsterno,
  braccioInterno,
  tricipite,
  pieGomito,
  puntaGomito,
  avambraccioInterno,
  avambraccioEsterno,
  polso,
  mano,
  scapole,
  colonna,
  lombari,
  glutei,
  coscia,
  retroCoscia,
  ginocchio,
  incavoGinocchio,
  stinco,
  polpaccio,
  caviglia,
  piede,
};
inline constexpr int kZoneCorpo = 28;

// The tints of the zones that wear (red) and that fold (blue).
inline constexpr std::uint32_t kRosso = 0xFFD63A2F;
inline constexpr std::uint32_t kBlu = 0xFF4F7BD8;

// How a zone ages a tattoo: stays, changes with the body's shape, wears off, bends at a joint.
enum class Invecchia { stabile, cambia, consuma, piega };

// The direction a design placed on the body must have: along the limb, toward the body's
// middle, head up.
enum class VersoPosa { lungo, versoIlCorpo, testaInSu };

namespace lezione {
// The target of a body question: the zones where a placed design counts as right and, when
// set, the direction it must have. Not the 3D body's pose (`orv::PosaCorpo`), hence its
// own namespace.
struct PosaCorpo {
  // In insertion order, each once.
  std::vector<ZonaCorpo> zone{};
  std::optional<VersoPosa> verso{};
};
}  // namespace lezione

// What one placement on the figure came to: right, outside every zone, a zone not
// accepted, no direction where one is wanted, the wrong direction.
enum class EsitoPosa { giusto, fuori, zonaSbagliata, mancaVerso, versoSbagliato };

// Every zone in declaration order.
const std::array<ZonaCorpo, kZoneCorpo>& tutteLeZone();
// The zone's name as written in code ("braccioEsterno").
QString nomeZona(ZonaCorpo zona);
// "scuola_libro.corpo_" and the zone's name.
QString chiaveZona(ZonaCorpo zona);
Invecchia invecchiaDi(ZonaCorpo zona);
// "scuola_libro.corpo_inv_" and the kind's name.
QString chiaveInvecchia(Invecchia kind);

using Poligono = std::vector<QPointF>;

// A limb segment with its half-widths at both ends, in figure units.
struct Arto {
  QPointF inizio;
  QPointF fine;
  double raggioInizio = 0;
  double raggioFine = 0;

  QPointF asse() const { return fine - inizio; }
  // On the axis, extended beyond the ends for t outside 0..1.
  QPointF punto(double t) const { return inizio + asse() * t; }
  // The unit normal of the axis that points away from the midline.
  QPointF fuori() const;
  Arto specchio() const;
  // The band along the axis between a and b: outer a, outer b, inner b, inner a. `lato` 1
  // keeps the half away from the midline, -1 the half towards it, 0 the whole band.
  Poligono tratto(double a, double b, double gonfio = 1, int lato = 0) const;
};

// The right-hand limbs; the left ones are their mirror images.
const Arto& artoBraccio();
const Arto& artoAvambraccio();
const Arto& artoMano();
const Arto& artoCoscia();
const Arto& artoGamba();
const Arto& artoGomito();
const Arto& artoGinocchio();
// Upper arm, forearm, hand, thigh, shin: the limbs of the silhouette, in this order.
const std::array<const Arto*, 5>& artiDellaSagoma();

// One view's zones in lookup order: where shapes overlap, the earlier zone wins.
using ZoneVista = std::vector<std::pair<ZonaCorpo, std::vector<Poligono>>>;

const ZoneVista& zoneDi(VistaCorpo vista);
// The polygons of a zone on a view; none when the view lacks the zone.
const std::vector<Poligono>* poligoniDi(VistaCorpo vista, ZonaCorpo zona);

// Even-odd ray casting, strict on both comparisons.
bool _dentro(const Poligono& poligono, QPointF q);

// The figure point of a plate point normalised by the plate's width and height.
QPointF figuraDi(VistaCorpo vista, QPointF p);
// The view a normalised plate point falls on (the back from x = 0.5) and its figure point.
std::pair<VistaCorpo, QPointF> inFigura(QPointF p);
std::optional<ZonaCorpo> zonaInFigura(VistaCorpo vista, QPointF q);
std::optional<std::pair<VistaCorpo, ZonaCorpo>> zonaDaTocco(QPointF p);

// The angle between two vectors in degrees, 0..180 (90 when either has no length).
double angoloFra(QPointF a, QPointF b);
// The unit axis of the limb under a figure point, from its start to its end; straight down
// (0, 1) off the limbs.
QPointF asseNelPunto(VistaCorpo vista, QPointF q);
// Judges a piece placed at figure point q with the direction from its foot to its head:
// the zone first, then the direction when the target wants one (at least 0.02 long).
EsitoPosa valutaPosa(const lezione::PosaCorpo& bersaglio, VistaCorpo vista, QPointF q,
                     std::optional<QPointF> direzione);

// Where a figure sits on a plate of width w and height h: one figure unit in pixels and the
// pixel position of the figure's (0, 0).
double scalaFigura(double h);
QPointF origineFigura(VistaCorpo vista, double w, double h);

}  // namespace orv::ui
