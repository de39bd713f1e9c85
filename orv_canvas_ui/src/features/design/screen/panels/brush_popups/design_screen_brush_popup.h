#pragma once

// The brush popup of the editor: beside the toolbar's brush button, on its chooser or on
// the settings of one brush, and the operations that make a brush the pen's brush.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv::ui {

class DesignScreenBrushPopup {
 public:
  explicit DesignScreenBrushPopup(DesignScreenState& state) : s_(state) {}

  static constexpr double kChooserHeight = 480;
  static constexpr double kSettingsHeight = 600;
  static constexpr double kWidth = 300;

  // Opens on the chooser, or closes when open.
  void _toggleBrushPopup();
  // Harmless when closed.
  void _hideBrushPopup();
  bool _brushPopupOpen() const;
  // The brush whose settings are shown; none on the chooser or while closed.
  std::optional<QString> _brushSettingsId() const;
  void _openBrushSettings(const QString& brushId);
  void _closeBrushSettings();
  void _onBrushSettingChanged(const StampBrush& brush);
  // Builds the open popup again, so its marks follow the tool state.
  void _rebuildBrushPopup();

  // `id`, when given, replaces the preset's own brush id (own copies).
  void _activateClassicBrush(DesignBrushPreset preset, std::optional<QString> id = std::nullopt);
  // Nothing for an id the registry does not hold.
  void _activateImportedBrush(const QString& brushId);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
