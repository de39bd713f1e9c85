#pragma once

// The brush catalogue of the editor: every brush the pen can take, built afresh from the
// registry, the tool state and the own brushes each time it is asked for, and the controls
// the brush popup adds in machine simulation.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

namespace orv::ui {

class DesignScreenBrushCatalog {
 public:
  explicit DesignScreenBrushCatalog(DesignScreenState& state) : s_(state) {}

  // Needles, brushes, pencils, styles, dots, imported and own brushes; in machine
  // simulation the needle section alone.
  std::vector<DesignBrushSection> _brushCatalogSections(bool simulation);

  static QWidget* _brushChip(bool lightCard, const QString& label, std::function<void()> onTap,
                             bool selected);
  static QWidget* _brushSectionLabel(const QString& label, bool lightCard);
  // Needle count and diameter chips, while a pen tip is simulated.
  QWidget* _buildSimNeedleSizeControls();
  // The line-correction slider with its percentage.
  QWidget* _buildPenLineCorrection();
  // In machine simulation the simulated line correction, else the pen stabilisation; the
  // setter keeps it within 0..0.95.
  double _lineCorrectionSlider() const;
  void _lineCorrectionSlider(double value);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
