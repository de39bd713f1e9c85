#pragma once

// The averaged view of zoomed-out images: when many image pixels fall on one screen pixel,
// the image is shown as the average of a square of its pixels per output pixel instead of
// point samples. The engine loads the filtered-view program once and fills its slot;
// painters use the averaged view only while it is loaded.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

// The loaded filtered-view program (the source of "shaders/vista_filtrata.frag").
struct ProgrammaVistaFiltrata {
  QString sorgente;
};

// The program, or none while it is not loaded.
std::shared_ptr<const ProgrammaVistaFiltrata> vistaFiltrata();
// Set by the engine once the program loads (and by tests); none empties the slot.
void impostaVistaFiltrata(std::shared_ptr<const ProgrammaVistaFiltrata> programma);

// The averaging side for a scale of screen pixels per image pixel: none without the
// program, at 0.7 or more, at 0 or less or for NaN; otherwise 1 / scale, at most 64.
std::optional<double> latoDellaMedia(double scala);

// One image bound to the averaging at one side. It keeps the averaged pixels, not the
// image, so a cached view never keeps an image alive.
class MediaDellImmagine {
 public:
  // offset: where the image's top-left lies in the drawing's coordinates.
  MediaDellImmagine(const QImage& image, QPointF offset, double lato);

  double lato() const { return lato_; }
  QPointF offset() const { return offset_; }
  // The averaged pixels: one per lato x lato square of the image (edge squares partial).
  const QImage& media() const { return media_; }

  // Fills the rectangle (drawing coordinates, covering the image at its offset) with the
  // averaged image: black at alpha opacita through the colour filter and the blend mode,
  // not anti-aliased.
  void disegna(Canvas& canvas, const QRectF& rettangolo,
               std::optional<CanvasColorFilter> colore = std::nullopt,
               CanvasBlendMode modo = CanvasBlendMode::srcOver, double opacita = 1) const;

 private:
  // The side the pixels were averaged at: lato, at least 1.
  double passo() const { return std::max(lato_, 1.0); }

  QSize sorgente_;
  QPointF offset_;
  double lato_;
  QImage media_;
};

// The cached view of the image for the side, made anew (at offset 0) when the side
// differs from the cached one's. The cache holds a few recent images.
std::shared_ptr<const MediaDellImmagine> mediaDellaBitmap(const QImage& image, double lato);

}  // namespace orv
