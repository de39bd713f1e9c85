#pragma once

// What the course knows of its three tattoo machines: each machine's parts in a fixed
// order (a part is its position in that list everywhere), the keys of each part's name and
// use, the tap zones of each part on the flat drawing, the legend's rows, and the motion
// of one strike cycle with the caption of what happens in it.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace orv::ui {

enum class MacchinaScuola { bobine, rotativa, penna };

enum class PezzoBobine {
  viteContatto,
  mollaDavanti,
  mollaDietro,
  condensatore,
  attaccoCavo,
  elastico,
  armatura,
  bobine,
  morsa,
  barraAgo,
  impugnatura,
  telaio,
};
enum class PezzoRotativa {
  eccentrico,
  biella,
  attaccoRca,
  gommino,
  motore,
  vite,
  barraAgo,
  impugnatura,
  corpo
};
enum class PezzoPenna { membrana, ago, ghiera, barraSpinta, motore, cartuccia, impugnatura, batteria, corpo };

// The coil machine's moment in its cycle.
enum class MomentoBobine { tirano, aperto, risale, richiude };

// "MacchinaScuola.bobine".
QString testoMacchina(MacchinaScuola macchina);
// The positions of the machine's parts, 0 first.
std::vector<int> pezziDi(MacchinaScuola macchina);
QString nomePezzoKey(MacchinaScuola macchina, int posizione);
// The name key and "_serve".
QString servePezzoKey(MacchinaScuola macchina, int posizione);
// In fractions of the drawing's width and height; the first is the legend's anchor.
std::vector<QRectF> zonePezzo(MacchinaScuola macchina, int posizione);

// The legend's row under the point (x from 0.7), or none.
std::optional<int> rigaLegenda(MacchinaScuola macchina, QPointF punto);
// The first part, in list order, with a zone holding the point (left and top edges in).
std::optional<int> pezzoSulDisegno(MacchinaScuola macchina, QPointF punto);
// The legend's row, else the part on the drawing.
std::optional<int> pezzoDaTocco(MacchinaScuola macchina, QPointF punto);

// How far an eccentric-driven needle has gone down, 0..1, one cycle per unit of phase.
double discesaEccentrico(double fase);
// How far the coil machine's armature has gone down: a smoothed triangle, 1 at half a cycle.
double discesaBobine(double fase);
bool contattoChiuso(double fase);
MomentoBobine momentoBobine(double fase);
// The caption key of what happens at the phase.
QString momentoKey(MacchinaScuola macchina, double fase);

}  // namespace orv::ui
