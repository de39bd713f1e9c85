#pragma once

// The engine's whole description of one brush: kind, radius, colour and every needle,
// grain, jitter, wet and placement setting the stamp programs and the stroke composition
// read. Immutable; shared read-only between the engine, stampers and replay batches.

#include <QPointF>
#include <array>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/gpu_brush_kind.h"
#include "orv_design_core/src/model/zona_scelta.h"

namespace orv {

class TimbriDelTratto;
struct Timbro;

struct ConfigPennello {
  GpuBrushKind kind = GpuBrushKind::technicalPen;
  double baseRadius = 4.0;
  std::array<double, 4> rgba{0, 0, 0, 1};
  double flow = 0;
  double sizeJitter = 0;
  double angleJitter = 0;
  double scatter = 0;
  bool followDirection = false;
  int footprint = 0;
  double clusterSpread = 0;
  bool machineSimulation = false;
  double needleCount = 7;
  double dotMicro = 0.24;
  double centerNeedle = 1;
  double edgeFade = 0;
  double spacingFrac = 0.15;
  double grainDepth = 0;
  double grainScale = 256;
  bool grainAnchored = true;
  bool shapeMask = false;
  double pelle = 0;
  double anni = 0;
  std::optional<QPointF> origineSeme;
  QPointF posa{0, 0};
  double wetMix = 0;
  // The pen's speed opacity: 0 leaves the alpha as it is; otherwise the native pixels of one
  // sheet unit, the unit the speed rule measures a stamp's segment in.
  double unitaDellaVelocita = 0;
  // The native pixels of one sheet unit for the pen's grain, whose cells are sheet units; 0
  // lays the pen without grain unless the speed opacity's unit is set.
  double unitaDellaGrana = 0;
  bool restaDentroLaLinea = false;
  std::optional<ZonaScelta> zona;
  // The length of the whole stroke's path in native pixels, for a kind whose ends taper by
  // how far along the stroke a stamp lies; 0 while the stroke is drawn (its end unknown),
  // which lays no taper. Not stored: a replay takes it from the stroke's own stamps.
  double lunghezzaDelTratto = 0;

  // A copy with the zone and years given; the radius at least 0.5.
  ConfigPennello _copia(std::optional<ZonaScelta> zona, double anni) const;
  ConfigPennello conAnni(double anni) const { return _copia(zona, anni); }
  // A fresh stroke stamper for this brush.
  TimbriDelTratto timbratore() const;

  friend bool operator==(const ConfigPennello&, const ConfigPennello&) = default;
};

// The kinds whose ends taper by how far along the stroke a stamp lies: the inker.
bool assottigliaLeEstremita(GpuBrushKind kind);

// The config of a whole stroke of such a kind, with the length of the path its stamps walk
// (the last stamp's distance); any other config as it is.
ConfigPennello conLaLunghezza(ConfigPennello config, const std::vector<Timbro>& timbri);

// Runs the drawing moved by the config's lay-down offset; a zero offset leaves the canvas
// state untouched. Templated on the canvas so the GPU canvas and tests share it.
template <typename Tela, typename Disegno>
void conLaPosa(const ConfigPennello& config, Tela& tela, Disegno&& disegno) {
  if (config.posa == QPointF(0, 0)) {
    disegno(tela);
    return;
  }
  tela.save();
  tela.translate(config.posa.x(), config.posa.y());
  disegno(tela);
  tela.restore();
}

}  // namespace orv
