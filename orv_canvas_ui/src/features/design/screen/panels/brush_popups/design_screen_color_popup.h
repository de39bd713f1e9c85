#pragma once

// The colour popup of the editor: the colour disc and the palettes beside the colour
// button, for the pen or for one colour puck. Every choice becomes the pen colour at once
// (and the puck's, when one is edited); closing records the pen colour as recently used.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenColorPopup {
 public:
  explicit DesignScreenColorPopup(DesignScreenState& state) : s_(state) {}

  static constexpr double kHeight = 640;
  static constexpr double kWidth = 300;
  static constexpr double kLeftInset = 58;

  // Opens for the pen or the puck, or closes when already open for the same one.
  void _toggleColorPopup(const std::optional<QString>& puckId = std::nullopt);
  void _openColorDisc();
  void _openColorDiscForPuck(const QString& puckId);
  void _hideColorPopup();
  bool _colorPopupOpen() const;
  // The puck the open popup edits; none for the pen or while closed.
  std::optional<QString> _colorPopupPuckId() const;
  void _applyColorPopupColor(quint32 argb);
  // The edited puck's colour while it exists, else the pen colour.
  quint32 _colorPopupInitial() const;
  // The open popup follows the store and the pen colour.
  void _rebuildColorPopup();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
