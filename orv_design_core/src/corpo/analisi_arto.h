#pragma once

// A limb cut from a body mesh seen as a tube: the line it runs along (its axis), its
// girth at regular heights along that line (its rings) and a normalised outline (its
// profile). Plain arithmetic on the mesh's arrays, in mesh units.

#include <QPointF>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "orv_design_core/src/corpo/stencil_mesh_data.h"
#include "platform/src/async.h"

namespace orv {

using Vettore3 = std::array<double, 3>;

struct AsseArto {
  // The plain mean of the vertex positions.
  Vettore3 origine{0, 0, 0};
  // Unit length; its component of largest magnitude is never negative.
  Vettore3 direzione{0, 1, 0};

  // The signed height of a point along the axis, growing with the direction.
  double altezzaDi(double x, double y, double z) const;
  friend bool operator==(const AsseArto&, const AsseArto&) = default;
};

struct AnelloArto {
  // The height of the ring's cutting plane along the axis.
  double altezza = 0;
  // The circumference of the limb in that plane, always above 0.
  double giro = 0;

  double raggio() const;
  friend bool operator==(const AnelloArto&, const AnelloArto&) = default;
};

struct ProfiloArto {
  // One point per ring, x in 0..0.5 (the widest ring at 0), y from 0 at the highest ring to
  // 1 at the lowest.
  std::vector<QPointF> punti;

  bool vuoto() const { return punti.size() < 2; }
};

struct AnalisiArto {
  AsseArto asse;
  // In increasing height.
  std::vector<AnelloArto> anelli;
  ProfiloArto profilo;

  bool vuota() const { return profilo.vuoto(); }
};

// The direction in which the face normals spread least (the vertex covariance's main
// direction without usable triangles), through the centroid; the default axis under 3
// vertices.
AsseArto stimaAsseArto(const std::vector<float>& positions, const std::vector<std::int32_t>& indices);
// The lowest and the highest vertex height along the axis; both 0 when either is not finite.
std::pair<double, double> estremiLungoAsse(const std::vector<float>& positions, const AsseArto& asse);
// 24 planes from 2% above the lowest vertex to 2% below the highest, keeping those that cut
// the mesh; empty when the mesh has no extent along the axis.
std::vector<AnelloArto> anelliDellArto(const std::vector<float>& positions,
                                       const std::vector<std::int32_t>& indices, const AsseArto& asse);
// The length of the cut through the mesh by the plane across the axis at that height.
double perimetroAllAltezza(const std::vector<float>& positions, const std::vector<std::int32_t>& indices,
                           const AsseArto& asse, double altezza);
ProfiloArto profiloArto(const std::vector<AnelloArto>& anelli);
AnalisiArto analizzaArto(const StencilMeshData& maglia);
QCoro::Task<AnalisiArto> analizzaArtoFuoriDalFilo(StencilMeshData maglia);

namespace arto {

// The cuts of one mesh by planes across one axis: each vertex's height is taken once, so a
// pass at one more height reads the vertices of the triangles it crosses only. Keeps
// references to the lists, which must outlive it.
class TagliDellArto {
 public:
  TagliDellArto(const std::vector<float>& positions, const std::vector<std::int32_t>& indices,
                const AsseArto& asse);
  std::size_t voci() const { return indices_.size(); }
  // The points where the plane at height h crosses the triangle whose indices start at
  // entry i, edges in the order (0,1), (1,2), (2,0); answers how many (up to 3), 0 for a
  // triangle naming a vertex that does not exist.
  int incroci(std::size_t i, double h, std::array<Vettore3, 3>& punti) const;

 private:
  const std::vector<float>& positions_;
  const std::vector<std::int32_t>& indices_;
  std::vector<double> altezze_;
};
// The vertex at index i of a flat xyz list.
inline Vettore3 vertice(const std::vector<float>& positions, std::int64_t i) {
  return {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
}
inline Vettore3 meno(const Vettore3& a, const Vettore3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline double scalare(const Vettore3& a, const Vettore3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vettore3 vettoriale(const Vettore3& a, const Vettore3& b);
// Unit length; (1, 0, 0) for a vector not longer than 1e-12.
Vettore3 normalizzato(const Vettore3& v);
// The frame across a direction d: (e1, e2) with e1 = d × g, e2 = d × e1, g the y axis when
// |d.x| ≥ 0.9, else the x axis.
std::pair<Vettore3, Vettore3> cornice(const Vettore3& d);
// The heights of n planes evenly from 2% of the span above lo to 2% below hi.
std::vector<double> altezzeConMargine(double lo, double hi, int n);

}  // namespace arto

}  // namespace orv
