#include "orv_canvas_ui/src/features/design/gpu/cottura_delle_anteprime.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"

namespace orv::ui {

QCoro::Task<std::optional<PortfolioProjectPreview::RasterCaches>> cuociPerLAnteprima(
    QSizeF logical, std::vector<DesignLayerPtr> layers, ProjectBrushTable brushes, double anni,
    double exportScale) {
  const double viva = scalaDellaTelaViva(logical, 2);
  const double scala = std::isfinite(exportScale) ? std::clamp(exportScale, 1.0, std::max(viva, 1.0)) : 1.0;
  auto cottura =
      cuociInchiostroColMotoreUnico(logical, std::move(layers), pennelliDelProgettoDa(brushes), anni, scala);
  std::optional<InchiostroCotto> cotto = co_await std::move(cottura);
  if (!cotto) co_return std::nullopt;
  PortfolioProjectPreview::RasterCaches out;
  for (auto it = cotto->cache.begin(); it != cotto->cache.end(); ++it)
    out.cache.emplace(it.key(), it.value());
  for (auto it = cotto->cursor.begin(); it != cotto->cursor.end(); ++it)
    out.cursor.emplace(it.key(), it.value());
  for (auto it = cotto->scale.begin(); it != cotto->scale.end(); ++it)
    out.scale.emplace(it.key(), it.value());
  co_return out;
}

}  // namespace orv::ui
