#pragma once

// The canvas area of the editor: what it measures on every layout, the values it hands to
// the scene viewer, when the viewer may pan, where the tool sidebars sit, and the factory
// of the CPU painters of the active sheet's layer stack.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/machine_stroke.h"

namespace orv::ui {

// The three switches of the layer stack's painter factory.
struct MakePainterSwitches {
  // Paint only the editor chrome, over an engine view or a base painter.
  bool chromeOverlayOnly = false;
  // The chrome is painted by a separate painter.
  bool chromeSplit = false;
  // The vector ink alone, for the sharp-ink overlay.
  bool soloVettori = false;
  // One part of a pass split at a layer (see DesignCanvasPainterInputs).
  std::optional<int> layersFrom{};
  std::optional<int> layersTo{};
  // Where the live eraser's shares are kept between the paints of one picture.
  std::shared_ptr<KeptEraserShares> keptEraserShares{};
};

// What every build of the canvas stack hands to the scene viewer and its layer stack.
struct CanvasViewportInputs {
  QSizeF canvasSize;
  // The machine strokes already on the active layer and not yet in its raster.
  std::shared_ptr<const std::vector<MachineStrokePtr>> freshMachineStrokes;
  // The select tool is on and an image is selected.
  bool imageSelection = false;
  MachineStrokePtr liveMachineStroke;
  double pxPerCm = 40;
  bool portfolio = false;
};

// The tool sidebars present beside the sheet and where they sit in the area.
struct CanvasSidebarPlacement {
  std::optional<QRectF> penOrEraser;
  std::optional<QRectF> machine;
  std::optional<QRectF> measure;
};

// The scene box is the canvas size plus this on each axis.
inline constexpr double kSceneMargin = 6400;

class DesignScreenCanvasArea {
 public:
  explicit DesignScreenCanvasArea(DesignScreenState& state) : s_(state) {}

  // The steps of every layout pass of the area (export tier, canvas and zone sizes).
  void _layoutCanvasArea(QSizeF layoutSize, QSizeF screenSize);
  // The zone canvas size of each canvas section for the sheet space, published on the
  // bridge; a change of more than half a unit tells the workspace after the next frame.
  void _storeZoneSizes(QSizeF space);
  // Computed afresh on every build of the stack.
  CanvasViewportInputs _viewportInputs() const;

  // The viewer pans only with the pan tool while nothing else holds the pointer.
  bool _viewerPanEnabled(bool portfolio) const;
  // 84 for the eraser, 44 for every other tool.
  double _largoBarraStrumento() const;
  // M is the side margin (layout width - canvas width) / 2; no sidebar starts under the
  // left tool bar's right edge + 4.
  CanvasSidebarPlacement _sidebarPlacement(QSizeF layoutSize, QSizeF canvasSize) const;

  // The ids of the texts open in the on-canvas editor; none while none is open.
  std::shared_ptr<const std::set<QString>> _idTestiInModifica() const;
  // Whether the caret field holds `text` open: the canvas paints it nowhere then.
  bool _caretMostraIlTesto(const TextElementPtr& text) const;

  // Where the active sheet lies in the scene, its content size and its background.
  QPointF _activeSheetOrigin() const;
  QSizeF _activeSheetContentSize() const;
  quint32 _activeSheetBackground() const;

  DesignCanvasPainter makePainter(const CanvasViewportInputs& inputs,
                                  MakePainterSwitches switches = {}) const;

 private:
  DesignCanvasPainterInputs painterInputs(const CanvasViewportInputs& inputs,
                                          MakePainterSwitches switches) const;
  void addSelectionInputs(DesignCanvasPainterInputs& in, const CanvasViewportInputs& inputs) const;
  void addRasterCacheInputs(DesignCanvasPainterInputs& in, MakePainterSwitches switches) const;
  void addSymmetryInputs(DesignCanvasPainterInputs& in) const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
