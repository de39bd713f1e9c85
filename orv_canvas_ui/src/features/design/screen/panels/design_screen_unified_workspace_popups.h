#pragma once

// The text tool's settings popup of the editor: a card beside the workspace's text button,
// dragged by its header and found again where it was left, holding the text tool panel
// and the AI text bar. Taps beside it reach the canvas, so texts are placed with it open;
// every close disarms tap-to-add.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenUnifiedWorkspacePopups {
 public:
  explicit DesignScreenUnifiedWorkspacePopups(DesignScreenState& state) : s_(state) {}

  static constexpr double kTextHeight = 560;
  static constexpr double kTextWidth = 340;
  static constexpr double kTextLeftInset = 58;
  // The card's name: where it was dragged to is remembered under it.
  static constexpr const char* kTextCard = "popup:testo";

  // Opens the popup, or closes it when open.
  void _openUnifiedTextSettingsPopup();
  void _hideUnifiedTextSettingsPopup();
  bool _textSettingsPopupOpen() const;
  // The popup's overlay over the editor's window, not yet shown; none without a window.
  QWidget* _buildUnifiedTextSettingsOverlay();
  // The side bar's text button: opens the popup and takes the text tool; the second closes
  // both, back to the pan tool.
  void _apriStrumentoTesto();
  void _chiudiStrumentoTesto();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
