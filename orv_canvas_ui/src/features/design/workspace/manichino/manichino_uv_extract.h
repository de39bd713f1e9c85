#pragma once

// The UV layout of a body as a picture for the editor: the body's skin laid flat (with the
// strokes painted on it) and its UV islands drawn over it as a thin wire, at most
// 2048 × 2048, encoded as PNG. The wire goes out in batches of up to 4096 segments a draw,
// from one reused buffer, and a mesh of more than 80000 triangles is thinned by a
// whole-number step.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QSizeF>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_design_core/src/corpo/stencil_mesh_data.h"

namespace orv {
class MotoreGpu;
}

namespace orv::ui {

struct UvLayoutImage {
  QByteArray png;
  int width = 0;
  int height = 0;
};

// The size the editor adds a layout at: 300 mm wide, its height in proportion.
QSizeF misuraDelloSviluppoMm(const UvLayoutImage& layout);

// The layout of a ready body view, its skin under the engine canvas's strokes when the
// canvas holds any; none when the view is not ready.
std::optional<UvLayoutImage> sviluppoUvDelCorpo(const MagliaInterna& corpo,
                                                const std::shared_ptr<MotoreGpu>& motore);
// The layout from a native 3D view's mesh; none where no native view answers (here).
QCoro::Task<std::optional<UvLayoutImage>> buildUvLayoutImage(StencilUsdzController& nativa);
// The layout of mesh data over `base`, else over the decoded PNG, else over white.
std::optional<UvLayoutImage> disegnaSviluppoUv(const StencilMeshData& dati,
                                               const std::optional<QByteArray>& png,
                                               std::optional<QImage> base = std::nullopt);

// What one wire drawing did.
struct ReteDisegnata {
  int disegni = 0;
  int segmenti = 0;
};
// Draws the UV wire of the mesh data at w × h.
ReteDisegnata disegnaReteUv(QPainter& p, const StencilMeshData& dati, int w, int h);

// A batch of wire segments for one painter.
class GruppoSegmenti {
 public:
  static constexpr int kCapienza = 4096;
  // Edges longer than a quarter of the texture (squared UV length above this) cross a seam.
  static constexpr double kLimite = 0.0625;

  GruppoSegmenti(QPainter& p, double scalaX, double scalaY) : p_(p), scalaX_(scalaX), scalaY_(scalaY) {
    punti_.reserve(kCapienza);
  }
  void lato(double uA, double vA, double uB, double vB);
  void svuota();
  const ReteDisegnata& fatto() const { return fatto_; }

 private:
  QPainter& p_;
  double scalaX_;
  double scalaY_;
  std::vector<QLineF> punti_;
  ReteDisegnata fatto_;
};

// The first frame of encoded image bytes; none without bytes or on any failure.
std::optional<QImage> decodificaPrimoQuadro(const std::optional<QByteArray>& byte);

}  // namespace orv::ui
