#pragma once

// The editor's side of the brush case: own brushes made current by their factory origin,
// the label of a brush id, what follows a change of own brushes, and brush archive import.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

namespace orv::ui {

class DesignScreenAstuccio {
 public:
  explicit DesignScreenAstuccio(DesignScreenState& state) : s_(state) {}

  // The first preset whose brush id is the origin, under the own id; else an imported brush.
  void _attivaPennelloMio(const QString& brushId);
  // The needle label of the pen's needle, else the first catalogue tile's label, else none.
  std::optional<QString> _brushCatalogLabel(const QString& brushId);
  // After own brushes changed: a save is scheduled, and a current own brush that is gone
  // leaves the pen on the factory brush it was copied from.
  void _dopoCambioMiei();
  // Picks a brush archive, keeps its brushes and makes the first one current; the notice
  // counts them.
  QCoro::Task<void> _importaNellAstuccio();
  // One tile per own brush whose brush is registered, in the order they were made.
  std::vector<DesignBrushTileData> _schedeDeiPennelliMiei();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
