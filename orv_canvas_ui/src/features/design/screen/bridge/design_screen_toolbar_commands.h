#pragma once

// The editor's commands for the workspace toolbars: its live tool state, the tool names of
// the bars, selection kinds, symmetry switches, layer-frame drawing and the brush and
// eraser popups; each publishes the editor again so the bars show the change.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

// Radial axes after a step of the stepper: from the current count, or the last radial one
// while the current is below 2, kept within 2..12.
std::int64_t steppedSymmetryAxes(std::int64_t current, std::int64_t lastRadial, int step);

class DesignScreenToolbarCommands {
 public:
  explicit DesignScreenToolbarCommands(DesignScreenState& state) : s_(state) {}

  void _registerToolbarCommands(DesignScreenBridge& bridge);

  // A toolbar tool by name ("brush", "eraser", "select", "lasso", "text", "line", "circle",
  // "color", "pan", "undo"); an unknown name only ends the live stroke, the ruler and the
  // warp. Publishes.
  void _selectCraftTool(const QString& name);
  // The select tool in the object-select workflow with every selection cleared; or keeping
  // the selected image.
  void _enterUniversalSelect();
  void _armaSelezioneTenendoLImmagine();
  // Image, contour, marquee and layer box selections all go.
  void _clearUniversalSelection();
  // "rectangle", "oval", "freehand" or "wand"; any other name falls back to the rectangle
  // and leaves the zone's shape as it was.
  void _setSelectRasterModeFromWorkspace(const QString& mode);
  // Symmetry switches: each but the edit mode is saved to the preferences, and each that
  // turns copies on gives the centre its default and an ink tool.
  // A mirror switched on ends the radial copies.
  void _toggleSymmetryMirror(bool vertical);
  void _toggleSymmetryRadial();
  void _stepSymmetryAxes(int step);
  // Everything off; a centre still in the middle of the canvas is forgotten.
  void _clearSymmetry();
  // Without symmetry it starts the vertical mirror with its handles.
  void _toggleSymmetryEdit();
  void _enterLayerFrameDrawMode();
  // Any stroke, machine stroke, text or image on any of the sheet's layers.
  bool _floatingSheetHasContent(int index);

 private:
  void publish();
  void applyCraftTool(const QString& name);
  void enterSelectTool();
  // The lasso chosen while photo-pro edits a photo: its outline may become the zone.
  void fotoProContorno();
  void rulerOffForToolChange();
  void dropWarpForToolChange();
  void registerSideCommands(DesignScreenBridge& bridge);
  void registerSheetCommands(DesignScreenBridge& bridge);
  DesignScreenState& s_;
};

}  // namespace orv::ui
