#pragma once

// ArticolaInterno: the joint articulation of one skinned mesh: a bend (about the bone's
// local X axis) and a twist (about its local Y axis) per bone, kept within limits that
// depend on the bone, turned into joint positions and a body pose. Pointer movements bend
// and twist a joint at 0.012 radians a pixel.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/corpo/posa_corpo.h"

namespace orv {

class ArticolaInterno {
 public:
  using Matrice = std::array<double, 16>;
  static constexpr double kTrascinamento = 0.012;

  struct Limiti {
    double bendMin, bendMax, twistMin, twistMax;
  };
  struct Giuntura {
    QString nome;
    double x, y, z;
  };

  // The bone's limits by its name; any bone not listed turns ±1.45 both ways.
  static Limiti limitiDi(const QString& osso);

  explicit ArticolaInterno(MagliaGlbPtr maglia);

  const MagliaGlbPtr& maglia() const { return maglia_; }
  double bend(std::size_t osso) const { return bend_[osso]; }
  double twist(std::size_t osso) const { return twist_[osso]; }

  // Joint positions in mesh space under the current angles, in bone order.
  std::vector<Giuntura> giunture() const;
  // Bends and twists the first bone of that name by a pointer movement in pixels.
  void ruota(const QString& osso, double dx, double dy);
  // The pose of the current angles (empty at rest).
  PosaCorpo posa() const;
  void azzera();

  // Column-major 4 × 4 matrices.
  static Matrice _per(const Matrice& a, const Matrice& b);
  // About X (asse 0) or Y (asse 1); an angle of exactly 0 is the identity.
  static Matrice _giro(int asse, double angolo);
  static const Matrice& _identita();
  // Gauss-Jordan with partial pivoting; the identity for a singular matrix.
  static Matrice _inversa(const Matrice& m);

 private:
  // Every bone's world matrix under the current angles: each computed once, a chain of
  // parents walked without recursion, a parent cycle cut where it reaches the bone count.
  std::vector<Matrice> mondi() const;

  MagliaGlbPtr maglia_;
  std::vector<double> bend_;
  std::vector<double> twist_;
  std::vector<Matrice> riposoMondo_;
  std::vector<Matrice> riposoLocale_;
};

}  // namespace orv
