#pragma once

// Eraser strokes that reach past a sheet's edge: the ink they cover on the sheet beyond the
// edge gets eraser strokes of its own, added and undone as one record.

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::ui {

// The eraser strokes one gesture added to a layer of another sheet.
struct GommeSulPezzoFuori {
  int foglio = 0;
  std::vector<DrawStrokePtr> gomme{};
  DesignLayerPtr livello{};
};

// Which way the eraser crosses: from the mother sheet onto the free canvas around it, or
// from the free canvas onto the mother sheet's ink that runs outside the sheet.
enum class VersoDellaGomma { dalFoglioAlGrigio, dalGrigioAlFoglio };

// The eraser pieces of `segments` that leave `sheet` and overlap ink of `bersaglio`, moved
// by `shift` into the target's coordinates. From the sheet, pieces are cut in the sheet's
// coordinates and then moved, and only the target's plain strokes count; from the free
// canvas, the strokes are moved first and only target strokes that escape the sheet count.
std::vector<DrawStrokePtr> pezziDiGommaSulPezzoFuori(const std::vector<DrawStrokePtr>& segments,
                                                     const std::vector<DrawStrokePtr>& bersaglio,
                                                     const QRectF& sheet, QPointF shift,
                                                     VersoDellaGomma verso);

class DesignScreenGommeFuori {
 public:
  explicit DesignScreenGommeFuori(DesignScreenState& state) : s_(state) {}

  // Both answer nothing unless the GPU engine owns the document; otherwise they append the
  // strokes they make to the target layer and answer them.
  std::optional<GommeSulPezzoFuori> _gommaDelFoglioSulGrigio(const std::vector<DrawStrokePtr>& segments);
  std::optional<GommeSulPezzoFuori> _gommaDelGrigioSulPezzoFuori(const std::vector<DrawStrokePtr>& segments);

  static CanvasCommandPtr _comandoGommeSulPezzoFuori(const GommeSulPezzoFuori& record);
  void _dopoLeGommeSulPezzoFuori(const GommeSulPezzoFuori& record);
  // Redo: copies of the record's strokes go back at the layer's end.
  void _rimettiGommeSulPezzoFuori(const GommeSulPezzoFuori& record);
  // Undo: as many strokes come off the layer's end as the record holds.
  void _togliGommeDalPezzoFuori(const GommeSulPezzoFuori& record);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
