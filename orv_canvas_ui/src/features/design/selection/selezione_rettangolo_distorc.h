#pragma once

// The distortion of a rectangle selection: the start geometry of everything the selection
// holds, and its bilinear map from the start box onto a four-corner quad. Every step maps
// the recorded start, so no error builds up over many moves.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "orv_design_core/src/model/zona_scelta.h"

namespace orv::ui {

struct DistorsioneSelezione {
  // The selection's bounds when the gesture began.
  QRectF rettangolo;
  // Held strokes (by identity) with their samples, needle hits and zones at the start.
  std::vector<std::pair<DrawStrokePtr, std::vector<StrokePoint>>> puntiOriginali;
  std::vector<std::pair<MachineStrokePtr, std::vector<MachineDot>>> puntiAgo;
  QHash<QString, std::array<QPointF, 4>> angoliImmagini;
  // With a canvas size: each held text's box centre at the start.
  QHash<QString, QPointF> centriTesti;
  std::vector<std::pair<DrawStrokePtr, ZonaScelta>> zoneOriginali;

  static DistorsioneSelezione da(const SelezioneRettangolo& selezione, const DesignLayer& layer,
                                 const QRectF& rettangolo, std::optional<QSizeF> canvasSize);
  // Rewrites the held strokes, zones, needle hits and text positions for the quad; images
  // are baked apart.
  void applica(DesignLayer& layer, const ImageWarpQuad& quad, std::optional<QSizeF> canvasSize) const;
  // The bilinear image of the point; a box side of exactly 0 counts as 1.
  QPointF mappa(QPointF point, const ImageWarpQuad& quad) const;
  // The image's recorded bitmap corners through the map; none for an image not held.
  std::optional<ImageWarpQuad> quadImmagine(const QString& imageId, const ImageWarpQuad& quad) const;
};

// The centre of the box a carried text is moved by: without its outline, grown by the
// outline's width.
QPointF centroDelTesto(const TextElement& text, QSizeF canvasSize);

// Where the image's bitmap corners are drawn (top-left, top-right, bottom-right,
// bottom-left of the bitmap), flips and turn applied.
std::array<QPointF, 4> angoliDelBitmap(const ImageElement& image);

}  // namespace orv::ui
