#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_actions.h"

namespace orv::ui {
namespace {

RailAction action(const char* id, const char* labelKey, const char* glyph, bool transform = false,
                  bool stencil = false) {
  return {QString::fromLatin1(id), QString::fromLatin1(labelKey), QString::fromUtf8(glyph), transform,
          stencil};
}

}  // namespace

std::vector<RailAction> railActions(UnifiedSelectionKind kind, const RailAvailability& a) {
  using K = UnifiedSelectionKind;
  const bool placed = kind == K::image || kind == K::layer;
  const bool imageLike = kind == K::image || a.pixelCut;
  std::vector<RailAction> actions;
  if (placed) actions.push_back(action("rail-duplica", "design.duplicate", "\u2750"));
  if (placed) actions.push_back(action("rail-trasforma", "design.sel_transform", "\u2922", true));
  if (imageLike && a.stencil)
    actions.push_back(action("rail-stencil", "workspace.side_stencil", "S", false, true));
  if ((imageLike || kind == K::layer) && a.edit)
    actions.push_back(action("rail-modifica", "design.sel_edit", "\u2261"));
  if (placed && a.outsideSheets)
    actions.push_back(action("rail-nuovo-livello", "workspace.unified_add_layer", "\u229E"));
  if (a.remove) actions.push_back(action("rail-elimina", "design.sel_delete", "\u2716"));
  return actions;
}

std::vector<RailAction> railSecondBar(UnifiedSelectionKind kind) {
  if (kind != UnifiedSelectionKind::contour) return {};
  return {action("rail-taglia", "design.sel_menu_cut", "\u2702"),
          action("rail-copia", "design.sel_menu_copy", "\u2750"),
          action("rail-oggetto", "design.sel_workflow_object", "\u2725"),
          action("rail-trasforma-contorno", "design.sel_transform", "\u2922")};
}

RailCardState tieniApertaTrasforma(RailCardState state, UnifiedSelectionKind kind, bool editCardShown,
                                   bool deformationGridActive) {
  using K = UnifiedSelectionKind;
  if (editCardShown) return state;
  if (deformationGridActive) {
    state.card = RailCard::transform;
  } else if (kind == K::contour && state.card == RailCard::transform) {
    state.card = RailCard::none;
  }
  if (state.contourTransformPending) {
    if (kind == K::image) {
      state.card = RailCard::transform;
      state.contourTransformPending = false;
    } else if (kind != K::contour && kind != K::none) {
      state.contourTransformPending = false;
    }
  }
  return state;
}

}  // namespace orv::ui
