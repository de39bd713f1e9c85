#pragma once

// Binary glTF 2.0 (GLB) to and from MagliaGlb. The reader flattens every triangle primitive
// of the default scene into one list in world space, with the first skin's bones and the
// first material's base-colour texture; it takes what it can use and skips the rest. The
// writer makes a minimal single-mesh GLB.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

// One of the reader's own failures; what() is "MagliaGlbErrore: " + the message. Malformed
// JSON, a JSON root that is no object or a value of the wrong type raise the JSON library's
// own errors instead.
class MagliaGlbErrore : public std::runtime_error {
 public:
  explicit MagliaGlbErrore(const QString& messaggio);
  const QString& messaggio() const { return messaggio_; }

 private:
  QString messaggio_;
};

// The reader's message for a file whose meshes hold no triangle.
inline constexpr char kGlbSenzaTriangoli[] = "nessun triangolo";
// The reader's message for a file whose primitives, added up, would expand past what any
// body scan holds (a small file can name one large accessor from thousands of primitives);
// it is raised before anything is allocated for them.
inline constexpr char kGlbTroppoGrande[] = "maglia troppo grande";
inline constexpr std::int64_t kGlbVerticiMassimi = std::int64_t(1) << 22;
inline constexpr std::int64_t kGlbTriangoliMassimi = std::int64_t(1) << 23;

MagliaGlbPtr leggiMagliaGlb(const QByteArray& bytes);
QByteArray scriviMagliaGlb(const MagliaGlb& maglia);

}  // namespace orv
