#pragma once

// The one hub through which the workspace and the mounted editor talk: the editor writes
// a snapshot of what the workspace shows into it after every edit; readers see the last
// written value of each field.

#include <QByteArray>
#include <QFuture>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/ink_brush_puck_item.h"
#include "orv_canvas_ui/src/features/design/ink_color_puck_item.h"
#include "orv_canvas_ui/src/features/design/measure_shape_mode.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/features/design/workspace/editor_settings_state.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_info.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail_anchor.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_mega_section.h"
#include "orv_design_core/src/machine_stroke_analysis.h"
#include "platform/src/change_notifier.h"
#include "platform/src/provider_container.h"
#include "platform/src/state_notifier.h"
#include "platform/src/status.h"
#include "platform/src/widget_key.h"

namespace orv::ui {

// The images the generate section last produced.
struct RisultatiGenera {
  std::vector<QString> imageUrls;
  bool flag = false;
};

struct DesignScreenBridge {
  using Comando = std::function<void()>;
  using ComandoLivello = std::function<void(const QString& layerId)>;
  using ComandoLivelloBool = std::function<void(const QString& layerId, bool on)>;
  using ComandoLivelloNumero = std::function<void(const QString& layerId, double value)>;
  using ComandoLivelloTesto = std::function<void(const QString& layerId, const QString& value)>;
  using ComandoZona = std::function<void(const QString& zone)>;
  using ComandoZonaLivello = std::function<void(const QString& zone, const QString& layerId)>;
  using ComandoZonaBool = std::function<void(const QString& zone, const QString& layerId, bool on)>;
  using ComandoZonaNumero = std::function<void(const QString& zone, const QString& layerId, double value)>;
  using ComandoZonaTesto =
      std::function<void(const QString& zone, const QString& layerId, const QString& value)>;
  using ComandoFoglioLivello = std::function<void(int sheetIndex, const QString& layerId)>;
  using ComandoFoglioBool = std::function<void(int sheetIndex, const QString& layerId, bool on)>;
  using ComandoFoglioNumero = std::function<void(int sheetIndex, const QString& layerId, double value)>;
  using ComandoFoglioTesto =
      std::function<void(int sheetIndex, const QString& layerId, const QString& value)>;
  using ComandoUrl = std::function<void(const QString& url)>;
  using ComandoTesto = std::function<void(const QString& value)>;

  // The editor state that owns the bridge, by its identity; none before any editor.
  std::weak_ptr<const void> possessore;
  // When another editor held the bridge, forgets its session; then records the owner.
  // True exactly when a different editor held it.
  bool prendiPossesso(const std::shared_ptr<const void>& owner);
  // Forgets the previous owner: no owner, no AI strip choice, no generate results, and
  // every callback bound to one editor emptied, so the next owner installs its own.
  void dimenticaSessione();
  // Whether the owner is this identity; whether any editor, gone or not, holds the bridge.
  bool possedutoDa(const std::shared_ptr<const void>& owner) const {
    return !possessore.owner_before(owner) && !owner.owner_before(possessore);
  }
  bool haPossessore() const { return !possedutoDa(nullptr); }
  // Visits every callback field dimenticaSessione empties.
  template <typename F>
  void forEachSessionCallback(F&& visit);

  ValueNotifier<std::optional<QString>> aiStripSelectedId;
  RisultatiGenera risultatiGenera;

  // AI results and ready items.
  ComandoUrl addAiResultLayer;
  ComandoUrl dismissPersonalAiResult;
  Comando openSelectionCurves;
  ComandoUrl addAiResultAsNewLayer;
  ComandoTesto dismissAiJobResult;
  std::function<void(const QString& url, QPointF screenPos)> addAiResultAtScreenPos;
  ComandoTesto openStencilReadyItem;
  ComandoTesto dismissStencilReadyItem;
  ComandoUrl addDraftLayerFromUrl;
  // Photo, stencil and body tools.
  Comando stencilManoApri;
  Comando stencilManoSemplice;
  Comando exportStencilTilesPdf;
  Comando scomponiInTreLivelli;
  Comando corpoColTatuaggio;
  Comando fotoFinaleDalCorpo;
  Comando stencilSuMisuraSorgente;
  Comando stencilSuMisuraGiriDalCorpo;
  ComandoTesto stencilSuMisuraSorgenteVersione;
  Comando stencilSuMisuraNelFoglio;
  std::function<std::vector<QString>()> brushCatalogSections;
  Comando apriPannelloModifica;
  Comando apriAnalizzaForme;
  Comando editSelection;
  // Layer commands of the edited list.
  ComandoLivello selectLayer;
  ComandoLivelloBool setLayerVisible;
  ComandoLivello deleteLayer;
  ComandoLivelloNumero setLayerOpacity;
  ComandoLivelloTesto setLayerBlend;
  ComandoLivelloBool setLayerAlphaLock;
  ComandoLivelloBool setLayerClippingMask;
  ComandoLivelloTesto azioneMaschera;
  ComandoLivello apriFiltriLivello;
  ComandoLivello duplicateLayer;
  ComandoLivello specchiaIlLivello;
  std::function<QFuture<void>(const QString& layerId)> renameLayer;
  Comando unisciLivelliScelti;
  Comando addLayer;
  ComandoLivello toggleLayerStencilSelection;
  Comando exportSelectedLayersToStencil;
  // Layer groups.
  Comando raggruppaScelti;
  ComandoTesto toggleGroupCollapsed;
  ComandoTesto toggleSelectedGroup;
  ComandoLivello showOnlyGroupLayer;
  std::function<void(const QString& groupId, bool visible)> mostraGruppo;
  // An edit with `fine` false is held open until the one with `fine` true, so a whole
  // slider drag becomes one undo step.
  std::function<void(const QString& groupId, bool fine, const std::optional<QString>& fusione,
                     std::optional<double> opacita)>
      impostaGruppo;
  ComandoTesto selectGroupLayers;
  ComandoTesto mergeGroup;
  ComandoTesto sciogliGruppo;
  // Mother-zone layers.
  ComandoZonaLivello selectZoneLayer;
  ComandoZonaBool setZoneLayerVisible;
  ComandoZona addLayerToZone;
  ComandoZonaLivello deleteZoneLayer;
  ComandoZonaNumero setZoneLayerOpacity;
  ComandoZonaTesto setZoneLayerBlend;
  ComandoZonaLivello duplicateZoneLayer;
  // Floating-sheet layers.
  ComandoFoglioLivello selectFloatingSheetLayer;
  ComandoFoglioBool setFloatingSheetLayerVisible;
  ComandoFoglioLivello deleteFloatingSheetLayer;
  ComandoFoglioNumero setFloatingSheetLayerOpacity;
  ComandoFoglioTesto setFloatingSheetLayerBlend;
  ComandoFoglioLivello duplicateFloatingSheetLayer;

  // Camera and zones, registered by the editor at mount.
  // The editor zone's canvas size of the last layout; empty before it.
  QSizeF zoneCanvasSize;
  std::function<void(QPointF scenePoint, std::optional<double> scala)> panViewportToScenePoint;
  std::function<void(WorkspaceMegaSection section)> activateMotherZoneSheet;
  // Layer rows of the active sheet, of each mother-zone sheet (by section name) and of each
  // floating sheet (by sheet index), with the floating sheets' origins and frame sizes.
  std::vector<LayerInfo> layers;
  std::map<QString, std::vector<LayerInfo>> zoneLayers;
  std::map<int, std::vector<LayerInfo>> floatingSheetLayers;
  std::map<int, QPointF> floatingSheetOrigins;
  std::map<int, QSizeF> floatingSheetSizes;
  std::vector<QString> collapsedGroupIds;
  std::optional<QString> selectedGroupId;

  // Paper of the stencil and editor zones' sheets, and how many pages of A4 it takes.
  QString stencilZonePaper = QStringLiteral("A4");
  int stencilZonePages = 1;
  QString editorZonePaper = QStringLiteral("A4");
  int editorZonePages = 1;

  // The selection rail.
  UnifiedSelectionBridgeKind selectionKind = UnifiedSelectionBridgeKind::none;
  std::optional<QPointF> railSceneAnchor;
  double railAngle = 0;
  std::optional<double> railHeight;
  bool railOutsideSheets = true;
  // The selection is a cut of pixels that is not an image element.
  bool pixelCutSelection = false;
  bool photoPanelOpen = false;
  std::optional<QString> selectionImageId;
  bool meshDeformEnabled = false;
  Comando cutSelectedToClipboard;
  Comando copySelectedToClipboard;
  Comando duplicateSelection;
  Comando enterObjectSelectMode;
  Comando createLayerFrameFromSelectionBounds;
  Comando deleteCurrentSelection;
  Comando flipSelectedX;
  Comando flipSelectedY;
  std::function<void(bool on)> setSelectUniformEnabled;
  std::function<void(bool on)> setMeshDeformEnabled;
  // Opens the stencil tool anchored at the given button.
  std::function<void(const std::shared_ptr<WidgetKey>& anchor)> apriStrumentoStencil;
  // The AI edit card's rectangle in global coordinates, none while it has no size; set by
  // the card's watcher.
  std::function<std::optional<QRectF>()> misuraSchedaModifica;

  // Layer commands the editor sets once per owner besides the session's.
  ComandoZona addZoneLayer;
  Comando addLayerToCurrentZone;

  // History of the mounted editor.
  Comando undoLast;
  Comando redoLast;
  // A full-screen section that keeps its own history takes undo and redo first; each
  // answers true when it took the step.
  std::function<bool()> externalUndo;
  std::function<bool()> externalRedo;
  // A forced save of the mounted project; answers how the last save ended.
  std::function<QFuture<Status>()> flushDraftAutoSave;
  // Saves the mounted project to the portfolio (a dialog for a draft never published).
  Comando saveToPortfolio;
  // The document size in millimetres, none until an editor publishes it, and the essential
  // interface, as the editor holds them.
  std::optional<double> docWidthMm;
  std::optional<double> docHeightMm;
  bool essentialUi = false;
  std::function<void(double widthMm, double heightMm)> applyDocSizeMm;
  std::function<void(bool on)> setEssentialUi;
  // The editor's input settings with their setters, for the settings popups; the editor
  // refreshes it on syncEditorSettings.
  EditorSettingsState editorSettings;

  // Object select and shaping.
  bool selectUniformEnabled = false;
  bool deformationGridActive = false;
  double modellaSize = 60.0;
  double modellaStrength = 0.3;

  // Measures.
  bool measuresRulerActive = false;
  MeasureShapeMode measureShapeMode = MeasureShapeMode::line;

  // Symmetry of the tool state.
  bool symmetryVertical = false;
  bool symmetryHorizontal = false;
  int symmetryAxes = 0;
  bool symmetryRadial = false;
  bool symmetryEditMode = false;
  // A perspective guide is set.
  bool perspectiveActive = false;

  // Machine simulation, practice sessions and the last stroke's analysis; the revision
  // goes up by one with every simulation publication.
  bool simulationMode = false;
  bool blowoutSimulation = false;
  bool sessionRecording = false;
  int sessionStrokeCount = 0;
  std::optional<MachineStrokeAnalysis> lastStrokeAnalysis;
  bool canOpenLastStrokeAnalysis = false;
  std::function<void()> toggleSimulationMode;
  std::function<void()> toggleBlowoutSimulation;
  std::function<void()> toggleSessionRecording;
  std::function<void()> openLastStrokeAnalysis;
  std::shared_ptr<ValueNotifier<int>> simulationRevision = std::make_shared<ValueNotifier<int>>(0);

  // Tools of the toolbars. The getters read the editor's live tool state through readTool,
  // or the initial tool state while no editor answers.
  std::function<ToolState()> readTool;
  std::function<std::optional<QString>(const QString& brushId)> brushLabelForId;
  ComandoTesto selectCraftTool;
  Comando enterUniversalSelect;
  ComandoTesto setSelectRasterMode;
  Comando toggleBrushPopup;
  Comando toggleEraserPopup;
  Comando toggleSymmetryVertical;
  Comando toggleSymmetryHorizontal;
  Comando toggleSymmetryRadial;
  Comando toggleSymmetryEdit;
  Comando clearSymmetry;
  Comando togglePerspective;
  std::function<void(int delta)> stepSymmetryAxes;
  Comando enterLayerFrameDrawMode;
  ToolState _tool() const;
  DrawTool currentTool() const { return _tool().tool; }
  quint32 penColor() const { return _tool().penColor; }
  std::optional<QString> currentBrushId() const;
  std::optional<QString> currentBrushLabel() const;
  bool isSelectToolActive() const { return currentTool() == DrawTool::select; }

  // Background jobs and their results, as tiles; whether any AI job has succeeded.
  bool hasSucceededAiJob = false;
  std::vector<AiJobBridgeItem> personalRunningJobs;
  std::vector<AiJobBridgeItem> personalReadyItems;
  std::vector<AiJobBridgeItem> projectRunningJobs;
  std::vector<AiJobBridgeItem> projectReadyItems;
  std::vector<StencilJobBridgeItem> stencilRunningJobs;
  std::vector<StencilReadyBridgeItem> stencilReadyItems;
  // Set by the left toolbar: its AI panel is open.
  std::shared_ptr<ValueNotifier<bool>> aiPanelOpen = std::make_shared<ValueNotifier<bool>>(false);
  // Zone canvas size of each canvas section.
  std::map<WorkspaceMegaSection, QSizeF> zoneCanvasSizes;

  // Side toolbar commands and values.
  Comando openColorDisc;
  std::vector<InkColorPuckItem> colorPucks;
  std::function<void(QPointF screenPoint, quint32 color)> placeColorPuckAtScreen;
  Comando clearColorPucks;
  std::vector<InkBrushPuckItem> brushPucks;
  std::function<void(const QString& id, QPointF scene)> moveColorPuckToScene;
  ComandoTesto pickInkColorFromPuck;
  ComandoTesto openColorDiscForPuck;
  std::function<void(const QString& id, QPointF scene)> moveBrushPuckToScene;
  ComandoTesto applyBrushFromPuck;
  ComandoTesto removeBrushPuck;
  std::function<void(QPointF screenPoint, const QString& brushId, quint32 color, const QString& label)>
      placeBrushPuckAtScreen;
  bool textAddArmed = false;
  Comando openTextTool;
  Comando closeTextTool;
  Comando openTextSettingsPopup;
  Comando toggleClientRefPopup;
  Comando togglePersonalRefPopup;
  Comando openClientBody;
  Comando openStencilLiveCamera;
  Comando toggleMeasuresRulerMode;
  std::function<void(MeasureShapeMode mode)> setMeasureShapeMode;
  Comando openShapeAnalysis;
  // Has the editor copy its input settings into editorSettings again.
  Comando syncEditorSettings;

  // Anchors of the toolbar buttons the editor's popups attach to; owned by the editor.
  std::shared_ptr<WidgetKey> brushButtonKey;
  std::shared_ptr<WidgetKey> eraserButtonKey;
  std::shared_ptr<WidgetKey> colorButtonKey;
  std::shared_ptr<WidgetKey> textButtonKey;
  std::shared_ptr<WidgetKey> clientRefButtonKey;
  std::shared_ptr<WidgetKey> personalRefButtonKey;
  std::shared_ptr<WidgetKey> editorSettingsButtonKey;
  std::shared_ptr<WidgetKey> generalSettingsButtonKey;

  // Floating sheets as the layer panel acts on them; whether a sheet holds any content, so
  // its deletion can be asked first.
  std::function<void(int sheetIndex)> addLayerToFloatingSheet;
  std::function<void(int sheetIndex)> beginResizeFloatingSheet;
  std::function<void(int sheetIndex)> deleteFloatingSheet;
  std::function<bool(int sheetIndex)> floatingSheetHasContent;
  ComandoLivello rasterizeTextLayerById;

  // The canvas view as the chrome over it follows it: the matrix from scene to the view
  // box, the widget showing the view and the box inside that widget (its whole rectangle
  // when not set), the active canvas size and the active sheet's scene origin for a view
  // size.
  std::shared_ptr<ValueNotifier<ViewMatrix>> viewportTransform;
  std::shared_ptr<WidgetKey> canvasViewKey;
  std::function<QRectF()> canvasViewBox;
  QSizeF activeCanvasSize;
  std::function<QPointF(QSizeF viewSize)> activeSheetCraftOrigin;
  // Where the editor zone's top-right corner stands on screen; none while it has no width.
  std::shared_ptr<ValueNotifier<std::optional<QPointF>>> editorZoneTopRight =
      std::make_shared<ValueNotifier<std::optional<QPointF>>>(std::nullopt);

  // Exports and shares of the sections' tool panels.
  std::function<void(const QString& section)> openA4ShareDialog;
  std::function<void(WorkspaceMegaSection section)> openShareDialog;
  // Where the system share sheet is anchored, in global coordinates.
  std::optional<QRectF> shareAnchor;
  int editorSheetTiles = 1;
  std::function<void(int sheetIndex)> shareFloatingSheet;
  // All the sheet's layers, or only the one given, go to the editor zone.
  std::function<void(int sheetIndex, std::optional<QString> layerId)> moveFloatingSheetToMother;
  bool esportaInA4Editor = false;
  bool esportaInA4Stencil = false;
  void setEsportaInA4(WorkspaceMegaSection section, bool on) {
    (section == WorkspaceMegaSection::editor ? esportaInA4Editor : esportaInA4Stencil) = on;
  }

  // Pointers that went down on workspace chrome; the canvas leaves them alone.
  std::set<int> chromePointers;
  void notifyChromePointerDown(int pointerId) { chromePointers.insert(pointerId); }
  void clearChromePointer(int pointerId) { chromePointers.erase(pointerId); }
};

template <typename F>
void DesignScreenBridge::forEachSessionCallback(F&& visit) {
  for (auto* f : {&addAiResultLayer, &dismissPersonalAiResult, &addAiResultAsNewLayer, &addDraftLayerFromUrl})
    visit(*f);
  for (auto* f : {&dismissAiJobResult, &openStencilReadyItem, &dismissStencilReadyItem,
                  &stencilSuMisuraSorgenteVersione, &toggleGroupCollapsed, &toggleSelectedGroup,
                  &selectGroupLayers, &mergeGroup, &sciogliGruppo})
    visit(*f);
  visit(mostraGruppo);
  visit(impostaGruppo);
  for (auto* f :
       {&openSelectionCurves, &stencilManoApri, &stencilManoSemplice, &exportStencilTilesPdf,
        &scomponiInTreLivelli, &corpoColTatuaggio, &fotoFinaleDalCorpo, &stencilSuMisuraSorgente,
        &stencilSuMisuraGiriDalCorpo, &stencilSuMisuraNelFoglio, &apriPannelloModifica, &apriAnalizzaForme,
        &editSelection, &unisciLivelliScelti, &addLayer, &exportSelectedLayersToStencil, &raggruppaScelti})
    visit(*f);
  visit(addAiResultAtScreenPos);
  visit(brushCatalogSections);
  for (auto* f : {&selectLayer, &deleteLayer, &apriFiltriLivello, &duplicateLayer, &specchiaIlLivello,
                  &toggleLayerStencilSelection, &showOnlyGroupLayer})
    visit(*f);
  for (auto* f : {&setLayerVisible, &setLayerAlphaLock, &setLayerClippingMask}) visit(*f);
  visit(setLayerOpacity);
  for (auto* f : {&setLayerBlend, &azioneMaschera}) visit(*f);
  visit(renameLayer);
  for (auto* f : {&selectZoneLayer, &deleteZoneLayer, &duplicateZoneLayer}) visit(*f);
  visit(setZoneLayerVisible);
  visit(addLayerToZone);
  visit(setZoneLayerOpacity);
  visit(setZoneLayerBlend);
  for (auto* f : {&selectFloatingSheetLayer, &deleteFloatingSheetLayer, &duplicateFloatingSheetLayer})
    visit(*f);
  visit(setFloatingSheetLayerVisible);
  visit(setFloatingSheetLayerOpacity);
  visit(setFloatingSheetLayerBlend);
}

// Holds the one bridge object; publications write into it in place.
class DesignScreenBridgeNotifier : public StateNotifier<std::shared_ptr<DesignScreenBridge>> {
 public:
  DesignScreenBridgeNotifier()
      : StateNotifier<std::shared_ptr<DesignScreenBridge>>(std::make_shared<DesignScreenBridge>()) {}

  // Publishes the bridge again, so listeners hear of it though it is the same object.
  void republish(std::shared_ptr<DesignScreenBridge> bridge);

 protected:
  bool updateShouldNotify(const std::shared_ptr<DesignScreenBridge>& previous,
                          const std::shared_ptr<DesignScreenBridge>& next) const override {
    return forza_ || previous != next;
  }

 private:
  bool forza_ = false;
};

// Depends on the host configuration.
extern const NotifierProvider<DesignScreenBridgeNotifier> designScreenBridgeProvider;

// Raised by every publication of the editor; workspace screens rebuild from the bridge
// when it changes.
class UnifiedSelectionEpochNotifier : public StateNotifier<int> {
 public:
  UnifiedSelectionEpochNotifier() : StateNotifier<int>(0) {}
};

extern const NotifierProvider<UnifiedSelectionEpochNotifier> unifiedSelectionEpochProvider;

}  // namespace orv::ui
