#pragma once

// The eraser popup beside the workspace's eraser button: size, strength, pressure, hard or
// soft edge and the shape any catalogue brush lends it. Every value lives in the tool state
// and is kept in the eraser's preferences; the popup only shows and changes them.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

namespace orv::ui {

class DesignScreenEraserPopup {
 public:
  explicit DesignScreenEraserPopup(DesignScreenState& state) : s_(state) {}

  static constexpr double kHeight = 600;
  static constexpr double kWidth = 260;

  // Opens the popup, or closes it when it is open.
  void _toggleEraserPopup();
  void _hideEraserPopup();
  bool _eraserPopupOpen() const;

  QWidget* _buildEraserPopupBody(bool lightCard);
  // One slider row; the end of a drag saves the eraser's preferences.
  QWidget* _eraserSliderRow(bool lightCard, std::function<QString(double)> valueLabel,
                            std::function<void(double)> onChanged, double max, double min, double value,
                            bool logScale = false);
  // The whole catalogue, the eraser's shape selected and a tap making a tile the shape.
  std::vector<DesignBrushSection> _eraserCatalogSections();

  // The sliders' setters save nothing: the slider saves when its drag ends.
  void _setEraserWidth(double width);
  void _setEraserStrength(double strength);
  // These save at once.
  void _setEraserHard(bool hard);
  void _setEraserPressureSize(bool on);
  void _setEraserBrushId(const QString& id);

 private:
  void rebuildWhenOpen();
  void slidersFollow();
  void pushLiveRadius();
  DesignScreenState& s_;
};

// The slider's texts: the diameter ("240 px") and the strength ("80%").
QString eraserDiameterText(double width);
QString eraserStrengthText(double strength);

}  // namespace orv::ui
