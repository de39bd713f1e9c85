#include "orv_design_core/src/photo/foto_pila.h"

#include <QSet>

namespace orv {

namespace {

// QImage cache keys are never reused and change on every detach, so a key names one
// unchanged state of the pixels.
QSet<qint64>& segnati() {
  static QSet<qint64> chiavi;
  return chiavi;
}

}  // namespace

void FotoPila::segnaRisultato(const QImage& image) {
  if (!image.isNull()) segnati().insert(image.cacheKey());
}

bool FotoPila::eRisultato(const std::optional<QImage>& image) {
  return image && !image->isNull() && segnati().contains(image->cacheKey());
}

}  // namespace orv
