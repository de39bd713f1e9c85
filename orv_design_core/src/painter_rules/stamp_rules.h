#pragma once

// Stamp radii, style steps, motif index and tip turning by engine brush kind, and the eraser
// rules: pure functions both renderers call, so a stroke lays the same marks on the GPU and
// the CPU, live and replayed. Pressures are used as 0.05..1 and tilts as 0..1.

#include <stdexcept>

#include "orv_design_core/src/brushes/gpu_brush_kind.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

// A kind that is not one of the ten style brushes, passed where one is required.
class NotAStyleBrushError : public std::invalid_argument {
 public:
  explicit NotAStyleBrushError(GpuBrushKind kind)
      : std::invalid_argument("non è un pennello per stile"), kind_(kind) {}
  const char* argumentName() const { return "kind"; }
  GpuBrushKind kind() const { return kind_; }

 private:
  GpuBrushKind kind_;
};

double raggioTimbroMatita(double r, double p, double tilt);
double raggioTimbroAerografo(double r, double p, double tilt);
double raggioTimbroCarboncino(double r, double p, double tilt);
double raggioTimbroAcquerello(double r, double p);
double raggioTimbroInchiostroSecco(double r, double p);
double raggioSegnoInchiostratore(double r, double p);
double raggioTimbroInchiostratore(double r, double p);
double raggioTimbroBagnato(double r, double p);

double raggioTimbroLavaggio(double r, double p);
double raggioTimbroPennarello(double r, double p);
double raggioTimbroPennarelloPelle(double r, double p);
double raggioTimbroPennino(double r, double p);
double raggioTimbroSchizzi(double r, double p);
double raggioTimbroSumi(double r, double p);
// The radius of a style brush's stamp; throws NotAStyleBrushError for other kinds.
double raggioTimbroStile(GpuBrushKind kind, double r, double p);
// The distance between two stamps of a style brush; throws NotAStyleBrushError.
double passoStile(GpuBrushKind kind, double r);
bool isStyleBrushKind(GpuBrushKind kind);

// Tips that turn with the stroke whatever the brush's follow-direction setting.
bool seguePuntaLaDirezione(GpuBrushKind kind);
// The motif shown at a distance along the stroke.
int indiceMotivo(double distance, double r);
// The pencil's response to tilt, 0 upright to 1 laid flat.
double inclinazioneMatita(double tilt);

// The distance between two stamps of a brush of this spacing (a fraction of the stroke
// width). Brush packs may carry a spacing of 0, a negative one or a tiny one: the step never
// falls below kMinStampStepPx, so a stamp loop always advances.
inline constexpr double kMinStampStepPx = 0.1;
double stampStepPx(double spacing, double widthPx);

// The pen's speed opacity: a segment `segmentLength` sheet units long (a fast hand) lays
// the alpha lighter, down to 0.55 of it from 22 units on, never below 0.1.
double speedOpacity(double alpha, double segmentLength);

// Below this alpha a pen's overlapping segments would visibly darken its joints: a stroke
// whose segments all keep it is laid segment over segment, reaching the full ink where they
// overlap; a lighter one as one coverage.
inline constexpr double kPenOpaqueEnough = 0.98;

// The low 31 bits of the pen-grain hash of a sheet position (4-unit cells).
std::int64_t penGrainHash(QPointF position);
// The pen's grain: a segment starting at `start` (sheet units) lays 0.94 to 1 of its alpha
// by the cell it starts in, never below 0.05.
double penGrain(double alpha, QPointF start);

double eraserStrength(const DrawStroke& eraser);
double eraserRadius(const DrawStroke& eraser);
double eraserPressureScale(const DrawStroke& eraser, double pressure);

}  // namespace orv
