#pragma once

// ToccoSulCorpo: the hit-test index of a posed body seen by a native perspective view, which
// finds the skin's texture coordinates under a view point. Front and back faces are listed
// in 16-pixel cells; the nearest surface under the point wins, with perspective-correct UVs.

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/camera_prospettica.h"
#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

class ToccoSulCorpo {
 public:
  static constexpr double kCella = 16;

  ToccoSulCorpo(MagliaGlbPtr maglia, const CameraProspettica& camera, QSizeF vista);

  std::optional<QPointF> uvSotto(QPointF punto) const;
  std::vector<float> mappa(const std::vector<float>& punti) const;

 private:
  MagliaGlbPtr maglia_;
  int colonne_ = 1;
  int righe_ = 1;
  // View x, y and depth along the view direction per vertex.
  std::vector<double> schermo_;
  std::vector<double> profondita_;
  // Per cell, row-major: offsets into the mesh's index list.
  std::vector<std::vector<std::int32_t>> celle_;
};

}  // namespace orv
