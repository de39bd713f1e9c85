#pragma once

// The rectangle selection: what a marquee takes from one layer, whole elements only, and
// the measures of how much of a line or a shape lies inside a rectangle.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct SelezioneRettangolo {
  QString layerId{};
  std::vector<DrawStrokePtr> tratti{};
  std::vector<MachineStrokePtr> trattiMacchina{};
  std::vector<QString> immagini{};
  std::vector<QString> testi{};
  // Its content is lifted onto the engine's selection layer.
  bool sullaGpu = false;

  bool vuota() const { return tratti.empty() && trattiMacchina.empty() && immagini.empty() && testi.empty(); }
};

// A text a gesture carries, as it was before the gesture: its index in its layer, its
// layer and a copy of it (none when it was not there).
struct TestoPresoPrima {
  int indice = 0;
  QString layerId;
  std::optional<TextElement> scatto;
};

// The share of the polyline's length inside the rectangle; a polyline of no length counts
// by its first point.
double frazioneLineaDentro(const std::vector<QPointF>& punti, const QRectF& rect);
// The share of the convex polygon's area inside the rectangle; 0 for a polygon of no area.
double frazioneAreaDentro(const std::vector<QPointF>& angoli, const QRectF& rect);
// The four corners of the image's box turned by its rotation about its centre.
std::vector<QPointF> angoliImmagine(const ImageElement& image);

// Strokes, machine strokes and images of the layer at least 60 % inside the rectangle;
// eraser strokes alone never make a selection. Locked images and images of no size are
// never taken.
SelezioneRettangolo sceltaNelRettangolo(const DesignLayer& layer, const QRectF& rect);
// The whole layer: every stroke, machine stroke and unlocked image of positive size.
SelezioneRettangolo tuttoIlLayer(const DesignLayer& layer);

}  // namespace orv::ui
