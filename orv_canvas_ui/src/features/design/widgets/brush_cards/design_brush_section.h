#pragma once

// The brush catalogue's records: titled sections of brush tiles, as the editor hands them
// to every chooser.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_gruppo.h"

namespace orv::ui {

// One brush as a chooser shows it.
struct DesignBrushTileData {
  QString id;
  QString label;
  std::optional<QString> description;
  // A glyph of the chrome's fonts, shown when no preview is drawn.
  QString icon;
  bool selected = false;
  std::function<void()> onTap;
  bool hasSettings = false;
  std::optional<AstuccioGruppo> group;
};

struct DesignBrushSection {
  QString title;
  std::vector<DesignBrushTileData> tiles;
};

}  // namespace orv::ui
