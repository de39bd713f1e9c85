#pragma once

// MagliaGlb: the one in-memory body mesh, flat 32-bit lists of positions, normals, uvs and
// triangle indices, the base-colour texture bytes and an optional skin of bones. Immutable
// and held by shared pointer: operations that change geometry return a new record sharing
// the lists that did not change.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

template <typename T>
using ListaMaglia = std::shared_ptr<const std::vector<T>>;

template <typename T>
ListaMaglia<T> listaMaglia(std::vector<T> values) {
  return std::make_shared<const std::vector<T>>(std::move(values));
}

// One bone of the skin: the joint node's name (or "osso_" + its index), its parent bone
// (-1 for a root), the joint's world position and its rest-pose world matrix (column-major).
struct OssoMaglia {
  QString nome;
  std::int64_t genitore = -1;
  std::array<double, 3> testa{};
  std::array<double, 16> mondo{};
  friend bool operator==(const OssoMaglia&, const OssoMaglia&) = default;
};

// The bounding box of a mesh: its centre and its largest side.
struct ScatolaMaglia {
  double centroX = 0;
  double centroY = 0;
  double centroZ = 0;
  double lato = 0;

  // The box of a float list read as triples; all zeros with fewer than 3 floats. A NaN
  // coordinate makes that axis NaN.
  static ScatolaMaglia dai(const std::vector<float>& positions);
  friend bool operator==(const ScatolaMaglia&, const ScatolaMaglia&) = default;
};

class MagliaGlb;
using MagliaGlbPtr = std::shared_ptr<const MagliaGlb>;

class MagliaGlb {
 public:
  struct Ossa {
    ListaMaglia<OssoMaglia> ossa;
    ListaMaglia<std::int32_t> indici;
    ListaMaglia<float> pesi;
  };
  // What a creator may add: the skin, and a box and twin table it already holds.
  struct Extra {
    Ossa ossa;
    std::optional<ScatolaMaglia> scatola;
    ListaMaglia<std::int32_t> gemelli;
  };

  MagliaGlb(ListaMaglia<float> positions, ListaMaglia<float> normals, ListaMaglia<float> uvs,
            ListaMaglia<std::int32_t> indices, std::optional<QByteArray> textureBytes,
            std::optional<QString> mimeType, bool hasUv, Extra extra = {});
  static MagliaGlbPtr crea(std::vector<float> positions, std::vector<float> normals, std::vector<float> uvs,
                           std::vector<std::int32_t> indices,
                           std::optional<QByteArray> textureBytes = std::nullopt,
                           std::optional<QString> mimeType = std::nullopt, bool hasUv = false,
                           Extra extra = {});

  // 3 floats per vertex, in world space.
  const ListaMaglia<float> positions;
  // 3 floats per vertex; the reader always fills them, other producers may leave them empty.
  const ListaMaglia<float> normals;
  // 2 floats per vertex, v as stored in the file.
  const ListaMaglia<float> uvs;
  // 3 per triangle, in the file's winding.
  const ListaMaglia<std::int32_t> indices;
  const std::optional<QByteArray> textureBytes;
  const std::optional<QString> mimeType;
  // Set when at least one read primitive carried texture coordinates.
  const bool hasUv;
  const ListaMaglia<OssoMaglia> ossa;
  // 4 bone indices and 4 weights per vertex.
  const ListaMaglia<std::int32_t> ossaIndici;
  const ListaMaglia<float> ossaPesi;

  std::size_t vertexCount() const { return positions->size() / 3; }
  std::size_t triangleCount() const { return indices->size() / 3; }
  bool vuota() const { return triangleCount() < 1; }
  bool haTessitura() const { return hasUv && uvs->size() == vertexCount() * 2; }
  bool haOssa() const;

  // Supplied by the creator, or computed once on first use.
  const ScatolaMaglia& scatola() const;
  // Per vertex, the smallest vertex index with the same three position bit patterns.
  const ListaMaglia<std::int32_t>& gemelli() const;

  // A copy with new positions (same vertex count): every normal recomputed, everything
  // else shared, and this record's box and twins handed over.
  MagliaGlbPtr conPosizioni(ListaMaglia<float> nuove) const;

 private:
  mutable std::once_flag scatolaFatta_;
  mutable std::optional<ScatolaMaglia> scatola_;
  mutable std::once_flag gemelliFatti_;
  mutable ListaMaglia<std::int32_t> gemelli_;
};

// The seam twin table of a position list (see MagliaGlb::gemelli).
std::vector<std::int32_t> gemelliDi(const std::vector<float>& positions);

// When some vertex normal is exactly (0, 0, 0): adds each triangle's area-weighted face
// normal to all three corners and normalises every normal of length 1e-12 or more.
// Otherwise leaves the list as it is.
void completaLeNormali(const std::vector<float>& positions, std::vector<float>& normals,
                       const std::vector<std::int32_t>& indices);

// Per vertex of a projected mesh (2 view coordinates and 1 depth per vertex), the facing
// towards the viewer: the z of the twin-merged, area-weighted view normal over its length,
// 1 for a vertex no triangle uses.
std::vector<float> diFronteDeiVertici(const MagliaGlb& maglia, const std::vector<float>& vista,
                                      const std::vector<float>& profondita);

}  // namespace orv
