#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"

#include <map>
#include <memory>

namespace orv::ui {
namespace {

template <typename V>
std::shared_ptr<const std::map<QString, V>> painterMapOf(const QHash<QString, V>& hash) {
  return std::make_shared<const std::map<QString, V>>(hash.constKeyValueBegin(), hash.constKeyValueEnd());
}

}  // namespace

void conInchiostroCotto(DesignCanvasPainterInputs& in, const InchiostroCotto& baked) {
  in.layerRasterCache = painterMapOf(baked.cache);
  in.layerRasterBakeCursor = painterMapOf(baked.cursor);
}

}  // namespace orv::ui
