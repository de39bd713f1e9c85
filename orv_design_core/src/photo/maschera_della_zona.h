#pragma once

// A zone's mask kept while the zone is painted: a new point re-rasterises only the box it
// changes and blurs only that box's neighbourhood, so a point costs what its box costs, not
// what the photo costs. Its pixels equal a whole `ZonaMaschera::rasterizza` of the same zone.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <optional>

#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv {

// Draws one stroke into a mask's painter, white and anti-aliased, clearing where the
// stroke removes from the zone.
void disegnaTrattoDellaZona(QPainter& painter, const ZonaTratto& stroke, QSize size, bool invertita);
// The pixels of a mask of this size that the stroke can touch.
QRect riquadroDelTratto(const ZonaTratto& stroke, QSize size);
// The box of the pixels that differ between the masks (unblurred) of the two zones, in a
// mask of this size: the new segments' neighbourhood when the last stroke only grew, the
// changed strokes otherwise, the whole mask when the inversion changed.
QRect riquadroCambiato(const ZonaMaschera& before, const ZonaMaschera& after, QSize size);

// The Gaussian blur of a mask with clamped edges, computed on one channel (a mask is white,
// its colour bytes equal its alpha) with the CPU blur's own arithmetic. Blurs the box `out`
// of `mask` (whose pixels within reach of it are read) and answers those pixels only.
QImage sfocaMaschera(const QImage& mask, double sigma, QRect out);

// Copies a picture into another's pixels at a place, in the other's format; the part must
// lie inside it.
void incollaInImmagine(QImage& into, const QImage& part, QPoint at);

class MascheraDellaZona {
 public:
  // The blur on the photo context when the calling thread has it (as `rasterizza`), or on
  // the CPU only (any thread).
  enum class Sfocatura { gpuSePuo, cpu };

  MascheraDellaZona(QSize size, Sfocatura sfocatura);

  // The mask of `zona` from now on; answers the box of the blurred mask that changed
  // (empty when nothing did).
  QRect aggiorna(const ZonaMaschera& zona);
  // The blurred mask, as `rasterizza` gives it.
  const QImage& maschera() const { return sfumata_; }
  QSize size() const { return size_; }

 private:
  QSize size_;
  Sfocatura sfocatura_;
  std::optional<ZonaMaschera> zona_;
  QImage disegnata_;
  QImage sfumata_;
};

}  // namespace orv
