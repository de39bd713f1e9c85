#pragma once

// The select tool's tap: on a sheet it takes the whole layer in use as a rectangle
// selection; off the sheets it selects an image, else one stroke of the free canvas. Also
// the image a selection stands for, which the image tools act on, and the duplicate of a
// rectangle selection.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

class DesignScreenSelezioneAlTocco {
 public:
  explicit DesignScreenSelezioneAlTocco(DesignScreenState& state) : s_(state) {}

  // At a workspace point; with `lasciaSulVuoto`, a tap on a sheet that meets neither an
  // image nor a stroke of the layer in use changes nothing. True when the tap took
  // something.
  bool _selezionaAlTocco(QPointF workspacePoint, bool lasciaSulVuoto = false);
  // Makes the record of that sheet's layer the current selection, the sheet and the layer
  // the ones in use. True when layer bounds are shown afterwards.
  bool _prendiAlTocco(int sheetIndex, int layerIndex, const SelezioneRettangolo& record);
  // The selected image, else the image of the active layer a rectangle selection stands
  // for: its only image, or the one the tap that made the selection landed on.
  ImageElementPtr _immagineDellaSelezione() const;
  // No touchable sheet lies under the workspace point.
  bool _fuoriDaiFogliCraft(QPointF workspacePoint) const;
  // Copies of what the rectangle selection holds, pasted 24 right and down on its own
  // layer as one undo step, become the selection; the editor's clipboard is left alone.
  void _duplicaSelezioneRett();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
