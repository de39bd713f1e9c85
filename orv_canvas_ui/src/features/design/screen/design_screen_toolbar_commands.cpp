#include "orv_canvas_ui/src/features/design/screen/design_screen_toolbar_commands.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_floating_sheet_ops.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_state_providers.h"
#include "orv_canvas_ui/src/widgets/popup_segnaposto.h"

namespace orv::ui {

using T = DesignScreenToolbarCommands;

std::int64_t steppedSymmetryAxes(std::int64_t current, std::int64_t lastRadial, int step) {
  const std::int64_t from = current < 2 ? lastRadial : current;
  return std::clamp<std::int64_t>(from + step, 2, 12);
}

void DesignScreenToolbarCommands::publish() {
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenToolbarCommands::_registerToolbarCommands(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  // Every command finds the editor again and does nothing once it has gone.
  const auto bind = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(*state, args...);
    };
  };
  bridge.readTool = [state, alive] {
    return alive.isAlive() ? CanvasStateAccessors(*state)._toolState() : ToolState::initial();
  };
  bridge.selectCraftTool = bind([](DesignScreenState& s, const QString& name) {
    DesignScreenBridgeZones(s)._selectCraftTool(name);
    T(s).publish();
  });
  bridge.enterUniversalSelect = bind([](DesignScreenState& s) { T(s)._enterUniversalSelect(); });
  bridge.setSelectRasterMode =
      bind([](DesignScreenState& s, const QString& mode) { T(s)._setSelectRasterModeFromWorkspace(mode); });
  bridge.toggleSymmetryVertical = bind([](DesignScreenState& s) {
    CanvasStateAccessors(s)._symmetryVertical(!CanvasStateAccessors(s)._symmetryVertical());
    T(s).publish();
  });
  bridge.toggleSymmetryHorizontal = bind([](DesignScreenState& s) {
    CanvasStateAccessors(s)._symmetryHorizontal(!CanvasStateAccessors(s)._symmetryHorizontal());
    T(s).publish();
  });
  bridge.toggleSymmetryEdit = bind([](DesignScreenState& s) {
    CanvasStateAccessors(s)._symmetryEditMode(!CanvasStateAccessors(s)._symmetryEditMode());
    T(s).publish();
  });
  bridge.toggleSymmetryRadial = bind([](DesignScreenState& s) { T(s)._toggleSymmetryRadial(); });
  bridge.stepSymmetryAxes = bind([](DesignScreenState& s, int step) { T(s)._stepSymmetryAxes(step); });
  bridge.clearSymmetry = bind([](DesignScreenState& s) { T(s)._clearSymmetry(); });
  bridge.enterLayerFrameDrawMode = bind([](DesignScreenState& s) { T(s)._enterLayerFrameDrawMode(); });
  for (auto* key : {&bridge.brushButtonKey, &bridge.eraserButtonKey, &bridge.colorButtonKey,
                    &bridge.textButtonKey, &bridge.clientRefButtonKey, &bridge.personalRefButtonKey,
                    &bridge.editorSettingsButtonKey, &bridge.generalSettingsButtonKey})
    if (!*key) *key = std::make_shared<WidgetKey>();
  // The brush and eraser panels come with their own screens; until then their popups say so.
  const std::weak_ptr<WidgetKey> brushKey = bridge.brushButtonKey;
  const std::weak_ptr<WidgetKey> eraserKey = bridge.eraserButtonKey;
  bridge.toggleBrushPopup = [brushKey] {
    apriChiudiPopupSegnaposto(QStringLiteral("pennello"), QStringLiteral("workspace.side_pen"),
                              brushKey.lock().get());
  };
  bridge.toggleEraserPopup = [eraserKey] {
    apriChiudiPopupSegnaposto(QStringLiteral("gomma"), QStringLiteral("workspace.tool_eraser"),
                              eraserKey.lock().get());
  };
  registerSidePlaceholders(bridge);
  registerSheetCommands(bridge);
  bridge.toggleMeasuresRulerMode = bind([](DesignScreenState& s) {
    s._rulerMode = !s._rulerMode;
    T(s).publish();
  });
  bridge.setMeasureShapeMode = bind([](DesignScreenState& s, MeasureShapeMode mode) {
    s._measureShapeMode = mode;
    T(s).publish();
  });
  bridge.openStencilLiveCamera = bind([](DesignScreenState& s) {
    if (ProviderContainer* container = s._container())
      container->notifier(stencilLiveCameraProvider)->setState(true);
  });
}

bool DesignScreenToolbarCommands::_floatingSheetHasContent(int index) {
  const DesignLayerListPtr layers = s_._doc().layersForSheet(index);
  if (!layers) return false;
  for (std::size_t i = 0; i < layers->length(); ++i) {
    const DesignLayer& layer = *(*layers)[i];
    if (!layer.strokes.empty() || !layer.machineStrokes.empty() || !layer.texts.empty() ||
        !layer.images.empty())
      return true;
  }
  return false;
}

void DesignScreenToolbarCommands::registerSheetCommands(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto bind = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(*state, args...);
    };
  };
  bridge.addLayerToFloatingSheet =
      bind([](DesignScreenState& s, int i) { DesignScreenFloatingSheetOps(s)._addLayerToFloatingSheet(i); });
  // The layer panel asks the artist before a sheet with content goes; this removes it.
  bridge.deleteFloatingSheet =
      bind([](DesignScreenState& s, int i) { DesignScreenFloatingSheetOps(s)._deleteFloatingSheet(i); });
  bridge.floatingSheetHasContent = [state, alive](int i) {
    return alive.isAlive() && DesignScreenToolbarCommands(*state)._floatingSheetHasContent(i);
  };
  if (!bridge.addLayerToZone)
    bridge.addLayerToZone = bind([](DesignScreenState& s, const QString& zone) {
      DesignScreenFloatingSheetOps(s)._addLayerToZone(DesignScreenBridgeZones::_sectionForName(zone));
    });
  if (!bridge.selectZoneLayer)
    bridge.selectZoneLayer = bind([](DesignScreenState& s, const QString& zone, const QString& id) {
      const auto& zones = s._doc().motherZoneSheetIndices;
      const auto it = zones.find(DesignScreenBridgeZones::_sectionForName(zone));
      if (it == zones.end()) return;
      const DesignLayerListPtr layers = s._doc().layersForSheet(it->second);
      for (std::size_t i = 0; layers && i < layers->length(); ++i)
        if ((*layers)[i]->id == id) {
          s._doc().setSheetActiveLayerIndex((*s._doc().sheets())[std::size_t(it->second)], int(i));
          T(s).publish();
          return;
        }
    });
}

void DesignScreenToolbarCommands::registerSidePlaceholders(DesignScreenBridge& bridge) {
  // The colour, text, reference and body panels come with their own screens; until then
  // their popups say so, beside the button that opened them.
  const auto placeholder = [](const char* id, const char* titleKey, const std::shared_ptr<WidgetKey>& key) {
    return [id, titleKey, anchor = std::weak_ptr<WidgetKey>(key)] {
      apriChiudiPopupSegnaposto(QString::fromLatin1(id), QString::fromLatin1(titleKey), anchor.lock().get());
    };
  };
  bridge.openColorDisc = placeholder("colore", "workspace.side_color", bridge.colorButtonKey);
  bridge.openTextSettingsPopup = placeholder("testo", "workspace.unified_cat_text", bridge.textButtonKey);
  bridge.toggleClientRefPopup =
      placeholder("riferimenti_cliente", "workspace.side_reference", bridge.clientRefButtonKey);
  bridge.togglePersonalRefPopup =
      placeholder("riferimenti_personali", "workspace.side_personal_reference", bridge.personalRefButtonKey);
  bridge.openClientBody =
      placeholder("corpo_cliente", "workspace.side_corpo_cliente", bridge.clientRefButtonKey);
}

void DesignScreenToolbarCommands::_enterUniversalSelect() {
  CanvasStateAccessors a(s_);
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(DrawTool::select);
  a._tool(DrawTool::select);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  a._selectionRasterMode(SelectionRasterMode::none);
  publish();
}

void DesignScreenToolbarCommands::_setSelectRasterModeFromWorkspace(const QString& mode) {
  CanvasStateAccessors a(s_);
  a._tool(DrawTool::select);
  if (mode == QLatin1String("freehand")) {
    a._selectionWorkflow(SelectionWorkflowMode::drawContour);
    a._selectionRasterMode(SelectionRasterMode::none);
  } else {
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    a._selectionRasterMode(mode == QLatin1String("wand") ? SelectionRasterMode::magicWand
                                                         : SelectionRasterMode::rectangle);
  }
  publish();
}

void DesignScreenToolbarCommands::_toggleSymmetryRadial() {
  CanvasStateAccessors a(s_);
  if (a._symmetryAxes() > 1) {
    a._symmetryAxes(0);
  } else {
    a._symmetryAxes(std::max<std::int64_t>(2, a._symmetryLastRadialAxes()));
  }
  publish();
}

void DesignScreenToolbarCommands::_stepSymmetryAxes(int step) {
  CanvasStateAccessors a(s_);
  a._symmetryVertical(false);
  a._symmetryHorizontal(false);
  const std::int64_t axes = steppedSymmetryAxes(a._symmetryAxes(), a._symmetryLastRadialAxes(), step);
  a._symmetryAxes(axes);
  a._symmetryLastRadialAxes(axes);
  publish();
}

void DesignScreenToolbarCommands::_clearSymmetry() {
  CanvasStateAccessors a(s_);
  a._symmetryVertical(false);
  a._symmetryHorizontal(false);
  a._symmetryMandala(false);
  a._symmetryEditMode(false);
  a._symmetryAxes(0);
  publish();
}

void DesignScreenToolbarCommands::_enterLayerFrameDrawMode() {
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(WorkspaceMegaSection::editor);
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(DrawTool::layerFrame);
  CanvasStateAccessors(s_)._tool(DrawTool::layerFrame);
  publish();
}

}  // namespace orv::ui
