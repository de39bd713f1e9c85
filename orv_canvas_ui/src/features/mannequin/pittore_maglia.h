#pragma once

// PittoreMaglia: paints one body view of a MagliaInterna on a canvas: the background, the
// lit textured body (its wireframe when the mesh has no usable UVs) and the frame of the
// design being placed. fotoDelCorpo renders the body once, cropped, into an image.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

class PittoreMaglia {
 public:
  struct Campi {
    MagliaInterna* modello = nullptr;
    VerticiInCache* cache = nullptr;
    std::uint32_t sfondo = 0xFF0B1220;
    std::uint32_t accento = 0xFF2563EB;
    QImage pelle;
    CameraMaglia camera;
    bool mostraCornice = false;
    PosaAvvolgimento posa;
    std::optional<QSizeF> misuraDisegno;
  };

  explicit PittoreMaglia(Campi campi) : c_(std::move(campi)) {}

  void paint(Canvas& canvas, QSizeF misura) const;
  bool shouldRepaint(const PittoreMaglia& precedente) const;

 private:
  Campi c_;
  MagliaGlbPtr maglia_ = c_.modello ? c_.modello->maglia() : nullptr;
};

// Whether a view point grabs the pending design (its frame grown by 24 px).
bool toccoSullImmagine(const MagliaInterna& modello, QPointF punto);

struct FotoDelCorpo {
  QImage foto;
  double pxPerUnita = 1;
};

// The part of the 1600 × 1600 frame a body picture for the camera covers: the visible
// triangles' bounds plus 2 px, cut to the frame; none without a ready, skinned body or
// when the bounds are under 1 px. A picture's pixel (x, y) lies at (x + left, y + top).
// Leaves the camera and that view size set on the model.
std::optional<QRectF> riquadroDellaFoto(MagliaInterna& modello, const CameraMaglia& camera);
// The body through the camera at 1600 × 1600, cropped to the body plus 2 px; leaves the
// camera and that view size set on the model.
std::optional<FotoDelCorpo> fotoDelCorpo(MagliaInterna& modello, const CameraMaglia& camera);

}  // namespace orv::ui
