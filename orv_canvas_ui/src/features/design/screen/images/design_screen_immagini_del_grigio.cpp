#include "orv_canvas_ui/src/features/design/screen/images/design_screen_immagini_del_grigio.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"

namespace orv::ui {
namespace {

// A layer with the same name, id, opacity, blend and images, and nothing else.
DesignLayerPtr imagesOnly(const DesignLayer& layer) {
  auto out = std::make_shared<DesignLayer>();
  out->id = layer.id;
  out->name = layer.name;
  out->opacity = layer.opacity;
  out->blendMode = layer.blendMode;
  out->images = layer.images;
  return out;
}

bool overlapsWithArea(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0 && both.height() > 0;
}

}  // namespace

std::vector<QRectF> DesignScreenImmaginiDelGrigio::_fogliMadreNelGrigio(QPointF origin) const {
  std::vector<QRectF> out;
  const auto& sheets = s_._doc().sheets();
  if (!sheets) return out;
  for (int i = 0; i < static_cast<int>(sheets->length()); ++i) {
    const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(i)];
    if (!sheet || sheet->freeCanvas || sheet->sceneOrigin) continue;
    // Every mother sheet lies at its zone's origin; the editor's zone when it has none.
    const QSizeF size = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(i);
    out.emplace_back(kMotherZoneOrigin - origin, size);
  }
  return out;
}

std::optional<ImmaginiDelGrigio> DesignScreenImmaginiDelGrigio::_immaginiDelGrigioSuiFogli() const {
  const auto& sheets = s_._doc().sheets();
  if (!sheets) return std::nullopt;
  const auto found = std::find_if(sheets->items().begin(), sheets->items().end(),
                                  [](const DesignCanvasSheetPtr& s) { return s && s->freeCanvas; });
  if (found == sheets->items().end()) return std::nullopt;
  const DesignCanvasSheet& free = **found;
  if (!free.frameSize || !free.sceneOrigin || !free.layers) return std::nullopt;
  ImmaginiDelGrigio out{*free.sceneOrigin, *free.frameSize, _fogliMadreNelGrigio(*free.sceneOrigin), {}};
  if (out.fogli.empty()) return std::nullopt;
  bool overlaps = false;
  for (const DesignLayerPtr& layer : free.layers->items()) {
    if (!layer || !layer->visible || layer->images.empty()) continue;
    out.layers.push_back(imagesOnly(*layer));
    for (const ImageElementPtr& image : layer->images) {
      for (const QRectF& sheet : out.fogli)
        overlaps = overlaps || (image && overlapsWithArea(image->rect(), sheet));
    }
  }
  if (!overlaps) return std::nullopt;
  return out;
}

}  // namespace orv::ui
