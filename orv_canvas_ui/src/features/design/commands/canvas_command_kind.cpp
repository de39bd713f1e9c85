#include "orv_canvas_ui/src/features/design/commands/canvas_command_kind.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_element_ops.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_image_ops.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_structural_ops.h"

namespace orv::ui {

namespace {

using K = CanvasCommandKind;
using T = TipoPasso;
namespace E = CanvasCommandElementOps;
namespace I = CanvasCommandImageOps;
namespace SO = CanvasCommandStructuralOps;

constexpr CanvasCommandKindRow kRows[] = {
    {K::strokeAdd, "stroke.add", "design.cronologia_tratto", T::tratto, E::strokeAdd},
    {K::textAdd, "text.add", "design.cronologia_testo", T::testo, E::textAdd},
    {K::textReplace, "text.replace", "design.cronologia_testo_cambiato", T::testo, E::textReplace},
    {K::layerMove, "layer.move", "design.cronologia_livello_spostato", T::livello, E::layerMove},
    {K::imageFlip, "image.flip", "design.cronologia_immagine_specchiata", T::immagine, E::imageFlip},
    {K::imageTransform, "image.transform", "design.cronologia_immagine_spostata", T::immagine,
     E::imageTransform},
    {K::imageAdd, "image.add", "design.cronologia_immagine_aggiunta", T::immagine, I::imageAdd},
    {K::imageRemove, "image.remove", "design.cronologia_immagine_tolta", T::immagine, I::imageRemove},
    {K::imageRaster, "image.raster", "design.cronologia_immagine_cambiata", T::immagine, I::imageRaster},
    {K::layerList, "layer.list", "design.cronologia_livelli", T::livello, SO::layerList},
    {K::layerContent, "layer.content", "design.cronologia_livello_disegno", T::livello, SO::layerContent},
    {K::layerProps, "layer.props", "design.cronologia_livello_cambiato", T::livello, SO::layerProps},
    {K::imageGeom, "image.geom", "design.cronologia_immagine_spostata", T::immagine, SO::imageGeom},
    {K::docActive, "doc.active", "design.cronologia_livello_scelto", T::livello, SO::docActive},
    {K::layerBatch, "layer.batch", "design.cronologia_livello_disegno", T::livello, SO::layerBatch},
};

constexpr bool rowsInEnumOrder() {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (size_t(kRows[i].kind) != i) return false;
  }
  return size_t(kRows[std::size(kRows) - 1].kind) == size_t(K::layerBatch);
}
static_assert(rowsInEnumOrder(), "one row per kind, in enum order");

}  // namespace

std::span<const CanvasCommandKindRow> canvasCommandKinds() {
  return kRows;
}

const CanvasCommandKindRow& kindRow(CanvasCommandKind kind) {
  return kRows[size_t(kind)];
}

std::string_view kindName(CanvasCommandKind kind) {
  return kindRow(kind).name;
}

std::optional<CanvasCommandKind> kindFromName(std::string_view name) {
  const auto found = std::find_if(std::begin(kRows), std::end(kRows),
                                  [&](const CanvasCommandKindRow& row) { return row.name == name; });
  if (found == std::end(kRows)) return std::nullopt;
  return found->kind;
}

}  // namespace orv::ui
