#pragma once

// PosaCorpo: the pose of a skinned body, for each bone not at rest the 4 × 4 column-major
// matrix that takes its bound vertices from the rest position to the posed one. An
// immutable value compared by its numbers; the empty pose is the rest pose.

#include <QString>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

class PosaCorpo {
 public:
  using Matrice = std::array<double, 16>;
  using Voce = std::pair<QString, Matrice>;

  PosaCorpo() = default;
  // Keeps, in order, the entries of exactly 16 numbers of which one at least differs from
  // the identity by more than 1e-6 (a NaN difference never counts).
  explicit PosaCorpo(const std::vector<std::pair<QString, std::vector<double>>>& voci);

  static const PosaCorpo& riposo();
  bool identita() const { return voci_->empty(); }
  const std::vector<Voce>& voci() const { return *voci_; }
  // The bone's matrix, or null.
  const Matrice* operator[](const QString& osso) const;

  // {bone: [16 numbers]} in order; the rest pose gives {}.
  Json toJson() const;
  // Entries of a key and 16 finite numbers; anything that is not an object gives the rest
  // pose, and other entries are skipped.
  static PosaCorpo fromJson(const Json& json);

  // The same bones with equal numbers, in any order.
  friend bool operator==(const PosaCorpo& a, const PosaCorpo& b);
  std::size_t hash() const;

 private:
  std::shared_ptr<const std::vector<Voce>> voci_ = std::make_shared<const std::vector<Voce>>();
};

}  // namespace orv

template <>
struct std::hash<orv::PosaCorpo> {
  std::size_t operator()(const orv::PosaCorpo& p) const { return p.hash(); }
};
