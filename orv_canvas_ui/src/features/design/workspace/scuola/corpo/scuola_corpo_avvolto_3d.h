#pragma once

// A band wrapped round the forearm of the 3D body: the skin of the forearm kept as a grid of
// radii round its bone (40 slices along it, 64 sectors round it), looked up as skin points,
// ring lengths and the angle an arc length reaches, and the bracelet design (two edges, a
// zigzag, two seam marks) bent from flat in front of the arm to wrapped on its skin. Lengths
// are in the mesh's model units; angles run from -π to π, 0 along the forearm's `avanti`
// and π/2 along its `fuori`.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_zone_3d.h"

namespace orv::ui {

class PelleDellArto {
 public:
  static constexpr int kFette = 40;
  static constexpr int kSpicchi = 64;
  static constexpr int kPassiDelGiro = 256;
  // How far a skin point stands off the skin.
  static constexpr double kSopra = 0.0015;

  // None when the forearm has no vertices. `matrice` poses the forearm's bone (column-major);
  // without it everything stays at rest.
  static std::optional<PelleDellArto> di(const MagliaGlb& maglia, const ArtoDelCorpo& arto,
                                         const PosaCorpo::Matrice* matrice);

  const ArtoDelCorpo& arto() const { return arto_; }
  // Row-first, kFette × kSpicchi: the radius of each cell (0 where nothing reached it) and
  // the vertex that gave it (-1 for none).
  const std::vector<double>& raggi() const { return raggi_; }
  const std::vector<std::int32_t>& verticiDelleCelle() const { return vertici_; }

  // The point of the bone at fraction t of its length, posed.
  _Vettore sullOsso(double t) const;
  // The direction across the bone at angle θ, posed.
  _Vettore verso(double theta) const;
  // The skin radius at t and θ, bilinear between cell centres.
  double raggio(double t, double theta) const;
  // The skin point at t and θ, kSopra off the skin, posed.
  _Vettore sullaPelle(double t, double theta) const;
  // The vertex of the cell at t and θ; the forearm's first vertex for an empty cell.
  std::int32_t vertice(double t, double theta) const;
  // The length of the ring round the middle of the forearm.
  double lunghezzaDelGiro() const;
  // The angle reached by walking arc length d round the ring at t from θ = 0 (0 when that
  // ring has no length).
  double angoloDopo(double t, double d) const;

  // The sector of θ: θ = π falls into sector 0.
  static int _spicchio(double theta);

 private:
  PelleDellArto() = default;
  _Vettore _inPosa(_Vettore v, double w) const;
  // The running length of the ring at t (rounded to 1/400), kPassiDelGiro + 1 entries, in
  // the bone's own frame; built once per rounded t.
  const std::vector<double>& _contorno(double t) const;

  ArtoDelCorpo arto_;
  std::optional<PosaCorpo::Matrice> matrice_;
  std::vector<double> raggi_;
  std::vector<std::int32_t> vertici_;
  std::shared_ptr<std::map<int, std::vector<double>>> contorni_ =
      std::make_shared<std::map<int, std::vector<double>>>();
};

// The bracelet at wrap amount x (clamped to 0..1): flat in front of the arm at 0, on circles
// of curvature x / R up to 0.8, gliding onto the skin from 0.8 to 1. Five strokes: the two
// edges and the zigzag of 161 points, the two seams of 9. None when the middle ring of the
// forearm has no length.
std::vector<TrattoSulCorpo> braccialeSulBraccio(const PelleDellArto& pelle, double x);

}  // namespace orv::ui
