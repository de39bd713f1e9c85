#include "orv_design_core/src/photo/foto_pila.h"

#include <QSet>

#include "platform/src/json.h"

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

namespace orv {

Json FotoPila::toJson(const std::vector<FotoRegolazione>& stack) {
  Json out = Json::array();
  for (const FotoRegolazione& step : stack) out.push_back(step.toJson());
  return out;
}

std::vector<FotoRegolazione> FotoPila::fromJson(const Json& value) {
  std::vector<FotoRegolazione> out;
  if (!value.is_array()) return out;
  for (const Json& entry : value) {
    if (std::optional<FotoRegolazione> step = FotoRegolazione::fromJson(entry))
      out.push_back(std::move(*step));
  }
  return out;
}

}  // namespace orv
