#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_eraser_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_personal_references.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_unified_workspace_popups.h"
#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_delete_dialog.h"
#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_resize_dialog.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheet_ops.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {

using T = DesignScreenToolbarCommands;

namespace {

// Tool names of the toolbars whose tool selects.
bool selectsByName(const QString& name) {
  return name == QLatin1String("select") || name == QLatin1String("lasso");
}

// The floating-sheet operations, their notices shown as pills over the editor.
DesignScreenFloatingSheetOps floatingSheetOps(DesignScreenState& s) {
  return DesignScreenFloatingSheetOps(s, [state = &s, alive = s._aliveToken()](const QString& key, bool ok) {
    if (alive.isAlive()) DesignScreenLayout(*state)._snack(S::current()->t(key), 3, ok);
  });
}

}  // namespace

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
  bridge.selectCraftTool =
      bind([](DesignScreenState& s, const QString& name) { T(s)._selectCraftTool(name); });
  bridge.enterUniversalSelect = bind([](DesignScreenState& s) { T(s)._enterUniversalSelect(); });
  bridge.enterObjectSelectMode =
      bind([](DesignScreenState& s) { DesignScreenImageHelpers(s)._enterObjectSelectMode(); });
  bridge.setSelectRasterMode =
      bind([](DesignScreenState& s, const QString& mode) { T(s)._setSelectRasterModeFromWorkspace(mode); });
  bridge.toggleSymmetryVertical = bind([](DesignScreenState& s) { T(s)._toggleSymmetryMirror(true); });
  bridge.toggleSymmetryHorizontal = bind([](DesignScreenState& s) { T(s)._toggleSymmetryMirror(false); });
  bridge.toggleSymmetryEdit = bind([](DesignScreenState& s) { T(s)._toggleSymmetryEdit(); });
  bridge.toggleSymmetryRadial = bind([](DesignScreenState& s) { T(s)._toggleSymmetryRadial(); });
  bridge.stepSymmetryAxes = bind([](DesignScreenState& s, int step) { T(s)._stepSymmetryAxes(step); });
  bridge.clearSymmetry = bind([](DesignScreenState& s) { T(s)._clearSymmetry(); });
  bridge.togglePerspective =
      bind([](DesignScreenState& s) { DesignScreenProspettiva(s)._toggleProspettiva(); });
  bridge.enterLayerFrameDrawMode = bind([](DesignScreenState& s) { T(s)._enterLayerFrameDrawMode(); });
  for (auto* key : {&bridge.brushButtonKey, &bridge.eraserButtonKey, &bridge.colorButtonKey,
                    &bridge.textButtonKey, &bridge.clientRefButtonKey, &bridge.personalRefButtonKey,
                    &bridge.editorSettingsButtonKey, &bridge.generalSettingsButtonKey})
    if (!*key) *key = std::make_shared<WidgetKey>();
  bridge.toggleBrushPopup = bind([](DesignScreenState& s) { DesignScreenBrushPopup(s)._toggleBrushPopup(); });
  bridge.toggleEraserPopup =
      bind([](DesignScreenState& s) { DesignScreenEraserPopup(s)._toggleEraserPopup(); });
  registerSideCommands(bridge);
  registerSheetCommands(bridge);
  bridge.toggleMeasuresRulerMode = bind([](DesignScreenState& s) {
    DesignScreenLayersTyped(s)._toggleMeasuresRulerMode();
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
  bridge.addFloatingSheetLayer =
      bind([](DesignScreenState& s, int i) { floatingSheetOps(s)._addLayerToFloatingSheet(i); });
  // A sheet's deletion has no undo: one with content goes only after the artist says so.
  bridge.deleteFloatingSheet = bind([](DesignScreenState& s, int i) {
    DesignScreenFloatingSheetOps::Confirm ask;
    if (DesignScreenToolbarCommands(s)._floatingSheetHasContent(i))
      ask = [context = QPointer<QWidget>(s._screenWidget)](QString name) {
        return askDeleteFloatingSheet(context, std::move(name));
      };
    startUnawaited(u"ZR Design: ", floatingSheetOps(s)._confirmDeleteFloatingSheet(i, std::move(ask)));
  });
  bridge.beginResizeFloatingSheet = bind([](DesignScreenState& s, int i) {
    const QPointer<QWidget> context = s._screenWidget;
    startUnawaited(u"ZR Design: ",
                   floatingSheetOps(s)._beginResizeFloatingSheet(
                       i, [context](QSizeF current) { return askFloatingSheetSize(context, current); }));
  });
  bridge.moveFloatingSheetToMother = bind([](DesignScreenState& s, int i, std::optional<QString> layerId) {
    floatingSheetOps(s)._moveFloatingSheetToMother(i, std::move(layerId));
  });
  bridge.floatingSheetHasContent = [state, alive](int i) {
    return alive.isAlive() && DesignScreenToolbarCommands(*state)._floatingSheetHasContent(i);
  };
  if (!bridge.addLayerToZone)
    bridge.addLayerToZone = bind([](DesignScreenState& s, const QString& zone) {
      floatingSheetOps(s)._addLayerToZone(DesignScreenBridgeZones::_sectionForName(zone));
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

void DesignScreenToolbarCommands::registerSideCommands(DesignScreenBridge& bridge) {
  bridge.openColorDisc = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenColorPopup(*state)._openColorDisc();
  };
  // The text tool's settings popup; closing it disarms tap-to-add. The side bar's text
  // button opens it with the text tool, a double tap on the active tool closes both.
  bridge.toggleTextSettingsPopup = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenUnifiedWorkspacePopups(*state)._openUnifiedTextSettingsPopup();
  };
  bridge.apriStrumentoTesto = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenUnifiedWorkspacePopups(*state)._apriStrumentoTesto();
  };
  bridge.chiudiStrumentoTesto = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenUnifiedWorkspacePopups(*state)._chiudiStrumentoTesto();
  };
  bridge.toggleClientRefPopup = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenClientReferences(*state)._toggleClientRefPopup();
  };
  bridge.togglePersonalRefPopup = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenPersonalReferences(*state)._togglePersonalRefPopup();
  };
  bridge.openClientBody = [state = &s_, alive = s_._aliveToken()] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenCorpo3d(*state)._apriCorpoDelCliente());
  };
}

void DesignScreenToolbarCommands::_selectCraftTool(const QString& name) {
  if (name != QLatin1String("text")) {
    DesignScreenUtils utils(s_);
    if (utils._editorTestoAperto()) {
      utils._chiudiModificaTestoInCanvas();
    } else {
      DesignScreenTextTransform(s_)._committaTestoPendenteAlConfine();
    }
  }
  std::optional<DrawTool> teardownFor;
  if (name == QLatin1String("brush")) teardownFor = DrawTool::pen;
  if (name == QLatin1String("eraser")) teardownFor = DrawTool::eraser;
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(teardownFor);
  if (name != QLatin1String("undo")) {
    if (!selectsByName(name)) DesignScreenContourCut(s_)._releaseContourExtractedPiece();
    rulerOffForToolChange();
    DesignScreenGrigliaDeformazione(s_)._lasciaPiegaPerCambioStrumento(selectsByName(name));
    if (!selectsByName(name)) dropWarpForToolChange();
  }
  applyCraftTool(name);
  DesignScreenMetalPointer(s_)._resyncMetalToolConfig();
  publish();
}

void DesignScreenToolbarCommands::applyCraftTool(const QString& name) {
  CanvasStateAccessors a(s_);
  if (name == QLatin1String("brush") || name == QLatin1String("line") || name == QLatin1String("circle")) {
    a._tool(DrawTool::pen);
  } else if (name == QLatin1String("eraser")) {
    a._tool(DrawTool::eraser);
  } else if (selectsByName(name)) {
    _enterUniversalSelect();
  } else if (name == QLatin1String("text")) {
    if (a._tool() == DrawTool::text) {
      DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
      s_._textAddArmed = false;
      a._tool(DrawTool::pan);
    } else {
      a._tool(DrawTool::text);
    }
  } else if (name == QLatin1String("color")) {
    a._tool(DrawTool::eyedropper);
    a._eyedropperActive(true);
  } else if (name == QLatin1String("pan")) {
    a._tool(DrawTool::pan);
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
  } else if (name == QLatin1String("undo")) {
    DesignScreenLayersMgmt layers(s_);
    if (layers._puoAnnullare()) layers._undoLast();
  }
}

void DesignScreenToolbarCommands::_enterUniversalSelect() {
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(DrawTool::select);
  rulerOffForToolChange();
  enterSelectTool();
  CanvasStateAccessors a(s_);
  a._selectedImageId(std::nullopt);
  DesignScreenImageHelpers(s_)._clearContour();
  DesignScreenImageHelpers(s_)._clearMarquee();
  a._selectedLayerBounds(std::nullopt);
  publish();
}

void DesignScreenToolbarCommands::_armaSelezioneTenendoLImmagine() {
  rulerOffForToolChange();
  enterSelectTool();
  publish();
}

void DesignScreenToolbarCommands::_clearUniversalSelection() {
  DesignScreenComponi(s_)._disarmaAttesaImmagine();
  CanvasStateAccessors a(s_);
  DesignScreenCommandHost(s_).mutate([&] {
    a._selectedImageId(std::nullopt);
    DesignScreenImageHelpers(s_)._clearContour();
    DesignScreenImageHelpers(s_)._clearMarquee();
    a._selectedLayerBounds(std::nullopt);
  });
  publish();
}

void DesignScreenToolbarCommands::_setSelectRasterModeFromWorkspace(const QString& mode) {
  CanvasStateAccessors a(s_);
  const bool freehand = mode == QLatin1String("freehand");
  if (freehand && a._selectionRasterMode() == SelectionRasterMode::curves &&
      DesignScreenFotoPro(s_)._fotoProImmagineId()) {
    fotoProContorno();
    return;
  }
  // The workspace leaves the lasso over an open photo panel to the editor.
  if (freehand && DesignScreenFotoPro(s_)._pannelloFotoAperto()) _enterUniversalSelect();
  a._tool(DrawTool::select);
  if (freehand) {
    a._selectionWorkflow(SelectionWorkflowMode::drawContour);
    a._selectionRasterMode(SelectionRasterMode::none);
    DesignScreenImageHelpers(s_)._clearMarquee();
    a._selectedImageId(std::nullopt);
  } else {
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    const SelectionRasterMode raster = mode == QLatin1String("wand")    ? SelectionRasterMode::magicWand
                                       : mode == QLatin1String("mask")  ? SelectionRasterMode::mask
                                       : mode == QLatin1String("clone") ? SelectionRasterMode::clone
                                                                        : SelectionRasterMode::rectangle;
    // The wand's region stays for the mask that follows it.
    a._selectionRasterMode(raster);
    DesignScreenImageHelpers(s_)._clearContour();
  }
  publish();
}

void DesignScreenToolbarCommands::fotoProContorno() {
  // Photo-pro stays open on its photo: the outline drawn now can become part of its zone.
  CanvasStateAccessors a(s_);
  a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  DesignScreenImageHelpers(s_)._clearContour();
  DesignScreenImageHelpers(s_)._clearMarquee();
  DesignScreenImageHelpers(s_)._selectImageState(DesignScreenFotoPro(s_)._fotoProImmagineId());
  // The zone's brush would take the pointer first: choosing the current tool turns it off.
  FotoProSession& session = s_._fotoProSession;
  if (session.strumento != ZonaStrumento::nessuno) setStrumento(session, session.strumento);
  publish();
}

void DesignScreenToolbarCommands::enterSelectTool() {
  CanvasStateAccessors a(s_);
  // Leaving the clone stamp forgets its source.
  if (a._selectionRasterMode() == SelectionRasterMode::clone) {
    s_._cloneSourceSet = false;
    DesignScreenImageRasterEdit(s_)._abortCloneStroke();
  }
  // Leaving photo-pro closes its panel and preview the way its own close does.
  if (a._selectionRasterMode() == SelectionRasterMode::curves)
    DesignScreenImageRasterEdit(s_)._onSelectionRasterMode(SelectionRasterMode::none);
  a._tool(DrawTool::select);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  a._selectionRasterMode(SelectionRasterMode::none);
}

void DesignScreenToolbarCommands::rulerOffForToolChange() {
  DesignScreenLayersTyped(s_)._spegniRighelloPerCambioStrumento();
}

void DesignScreenToolbarCommands::dropWarpForToolChange() {
  s_._imageWarpQuad.reset();
  s_._imageWarpImageId.reset();
}

void DesignScreenToolbarCommands::_toggleSymmetryMirror(bool vertical) {
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  stroke._ensureSymmetryCenter();
  const bool on = !(vertical ? a._symmetryVertical() : a._symmetryHorizontal());
  if (vertical) {
    a._symmetryVertical(on);
  } else {
    a._symmetryHorizontal(on);
  }
  // A mirror replaces the radial copies.
  if (on) {
    a._symmetryMandala(false);
    a._symmetryAxes(0);
    stroke._ensureInkToolForSymmetry();
  }
  stroke._persistSymmetryState();
  publish();
}

void DesignScreenToolbarCommands::_toggleSymmetryRadial() {
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  stroke._ensureSymmetryCenter();
  if (a._symmetryAxes() > 1) {
    a._symmetryAxes(0);
  } else {
    a._symmetryVertical(false);
    a._symmetryHorizontal(false);
    a._symmetryAxes(std::max<std::int64_t>(2, a._symmetryLastRadialAxes()));
    stroke._ensureInkToolForSymmetry();
  }
  stroke._persistSymmetryState();
  publish();
}

void DesignScreenToolbarCommands::_stepSymmetryAxes(int step) {
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  stroke._ensureSymmetryCenter();
  a._symmetryVertical(false);
  a._symmetryHorizontal(false);
  const std::int64_t axes = steppedSymmetryAxes(a._symmetryAxes(), a._symmetryLastRadialAxes(), step);
  a._symmetryAxes(axes);
  a._symmetryLastRadialAxes(axes);
  stroke._ensureInkToolForSymmetry();
  stroke._persistSymmetryState();
  publish();
}

void DesignScreenToolbarCommands::_clearSymmetry() {
  CanvasStateAccessors a(s_);
  a._symmetryVertical(false);
  a._symmetryHorizontal(false);
  a._symmetryMandala(false);
  a._symmetryEditMode(false);
  a._symmetryAxes(0);
  // A centre left in the middle is the default one: it goes, so a resized canvas centres it anew.
  if (s_._activeCanvasSize && s_._symmetryCenter &&
      *s_._symmetryCenter ==
          QPointF(s_._activeCanvasSize->width() / 2.0, s_._activeCanvasSize->height() / 2.0)) {
    s_._symmetryCenter.reset();
  }
  DesignScreenSymmetryEdit(s_)._clearSymmetryEditDrag();
  DesignScreenStroke(s_)._persistSymmetryState();
  publish();
}

void DesignScreenToolbarCommands::_toggleSymmetryEdit() {
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  if (!stroke._symmetryInkEnabled()) {
    stroke._ensureSymmetryCenter();
    a._symmetryVertical(true);
    a._symmetryEditMode(true);
  } else {
    const bool on = !a._symmetryEditMode();
    a._symmetryEditMode(on);
    if (on) {
      stroke._ensureSymmetryCenter();
    } else {
      DesignScreenSymmetryEdit(s_)._clearSymmetryEditDrag();
    }
  }
  publish();
}

void DesignScreenToolbarCommands::_enterLayerFrameDrawMode() {
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(WorkspaceMegaSection::editor);
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(DrawTool::layerFrame);
  CanvasStateAccessors(s_)._tool(DrawTool::layerFrame);
  publish();
}

}  // namespace orv::ui
