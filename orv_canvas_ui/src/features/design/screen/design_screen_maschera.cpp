#include "orv_canvas_ui/src/features/design/screen/design_screen_maschera.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"

namespace orv::ui {
namespace {

void redraw(DesignScreenState& s, const QString& layerId) {
  DesignScreenRaster(s)._invalidateLayerCache(layerId, true);
  s._doc().markContentChanged();
}

}  // namespace

bool DesignScreenMaschera::_mascheraAttivaInModifica() const {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  return layer && layer->maschera && s_._idLivelloMascheraInModifica == layer->id;
}

bool DesignScreenMaschera::_trattoNellaMaschera(const DrawStrokePtr& stroke) {
  if (!_mascheraAttivaInModifica() || !stroke || stroke->points.empty()) return false;
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  CanvasPointerStrokeCommit commit(s_);
  std::vector<DrawStrokePtr> added = commit._takeGestureSegments();
  commit._takeGestureSegmentsCreatedLayer();
  std::erase_if(layer->strokes, [&](const DrawStrokePtr& s) {
    return std::find(added.begin(), added.end(), s) != added.end();
  });
  for (const DrawStrokePtr& variant :
       DesignScreenStroke(s_)._strokeCommitVariants(DesignScreenStroke::_cloneStroke(*stroke))) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*variant);
    copy->escapesSheet = false;
    added.push_back(std::move(copy));
  }
  for (const DrawStrokePtr& s : added) layer->maschera->tratti.push_back(s);
  DesignScreenState* state = &s_;
  const size_t count = added.size();
  auto undo = [state, layer, count] {
    if (layer->maschera) {
      std::vector<DrawStrokePtr>& tratti = layer->maschera->tratti;
      for (size_t i = 0; i < count && !tratti.empty(); ++i) tratti.pop_back();
    }
    redraw(*state, layer->id);
  };
  auto redo = [state, layer, added] {
    if (layer->maschera) {
      for (const DrawStrokePtr& s : added)
        layer->maschera->tratti.push_back(DesignScreenStroke::_cloneStroke(*s));
    }
    redraw(*state, layer->id);
  };
  DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), layer->id);
  redraw(s_, layer->id);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

}  // namespace orv::ui
