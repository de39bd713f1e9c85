#pragma once

// The one hub through which the workspace and the mounted editor talk: the editor writes
// a snapshot of what the workspace shows into it after every edit; readers see the last
// written value of each field.

#include <QByteArray>
#include <QFuture>
#include <QImage>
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

#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"
#include "orv_canvas_ui/src/features/design/selection/misure_selezione.h"
#include "orv_canvas_ui/src/features/design/state/measure_shape_mode.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"
#include "orv_canvas_ui/src/features/design/text/scatola_editor_testo.h"
#include "orv_canvas_ui/src/features/design/text/text_font_bridge_items.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_section.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/editor_settings_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_brush_puck_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_color_puck_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "orv_design_core/src/text/text_align.h"
#include "orv_design_core/src/text/text_element_mode.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/base/status.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/provider_container.h"

class QWidget;

namespace orv {
enum class GestoModella;
enum class ParteDelCorpo;
struct StampBrush;
struct TextElement;
}  // namespace orv

namespace orv::ui {

enum class ImageGenTier;

// A source for the stencil-to-size tools: the image and its size in centimetres.
struct StencilToSizeSource {
  QSizeF cm;
  QImage immagine;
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
  std::weak_ptr<const void> bridgeOwner;
  // When another editor held the bridge, forgets its session; then records the owner.
  // True exactly when a different editor held it.
  bool prendiPossesso(const std::shared_ptr<const void>& owner);
  // Forgets the previous owner: no owner, no AI strip choice, no generate results, and
  // every callback bound to one editor emptied, so the next owner installs its own.
  void dimenticaSessione();
  // Whether the owner is this identity; whether any editor, gone or not, holds the bridge.
  bool possedutoDa(const std::weak_ptr<const void>& owner) const {
    return !bridgeOwner.owner_before(owner) && !owner.owner_before(bridgeOwner);
  }
  bool haPossessore() const { return !possedutoDa({}); }
  // Visits every callback field dimenticaSessione empties.
  template <typename F>
  void forEachSessionCallback(F&& visit);

  // The highlighted item of the AI results strip; the generate panel's results and options.
  ValueNotifier<std::optional<QString>> highlightedResultId;
  ValueNotifier<RisultatiGenera> generaRisultati;
  ValueNotifier<GeneraOpzioni> generaOpzioni;

  // AI results and ready items: a result named by its URL and label goes on the canvas,
  // as a new layer, or where it was dropped on screen.
  using ComandoRisultato = std::function<void(const QString& url, const QString& label)>;
  ComandoRisultato useAiResult;
  ComandoRisultato usePersonalResult;
  ComandoTesto dismissPersonalReady;
  Comando editSelectionCurves;
  std::function<QFuture<void>(const QString& url, const QString& label)> useAiResultAsNewLayer;
  ComandoTesto dismissAiJob;
  std::function<void(const QString& url, const QString& label, QPointF screenPoint, bool isStencil)>
      placeAiResultAtScreen;
  ComandoTesto openStencilReady;
  ComandoTesto dismissStencilReady;
  ComandoUrl addDraftLayerFromUrl;
  // PNG bytes placed as a draft layer measured to the sheet, or imported as an extracted
  // tattoo image at a size in millimetres.
  std::function<QFuture<void>(const QByteArray& png, const std::optional<QString>& name,
                              const std::optional<QString>& url)>
      addDraftLayerFromPngBytes;
  // Answers whether the picture was added: false for bytes that are no picture or an editor
  // gone meanwhile.
  std::function<QFuture<bool>(const QByteArray& png, const std::optional<QString>& name, double widthMm,
                              double heightMm, bool artoSteso, const std::optional<ArtoConoCm>& artoCono)>
      addImageAtSizeMmFromPngBytes;
  // Downloads a finished AI job's result and adds it as a new draft layer.
  std::function<QFuture<void>(const QString& url, const std::optional<QString>& name)> addAiJobResultAsLayer;
  // Photo, stencil and body tools.
  Comando openHandStencil;
  std::function<void(const QString& preset, double detail)> simpleHandStencil;
  // The stencil tiles of the active section as PDF, mirrored before tiling when asked.
  std::function<void(bool mirrored)> exportStencilPdf;
  Comando splitIntoThreeLayers;
  // Whether a body with the tattoo is there for the final photo, and that photo at a tier.
  std::function<bool()> hasBodyWithTattoo;
  std::function<void(ImageGenTier tier, const QString& prompt)> finalPhotoFromBody;
  std::function<QFuture<std::optional<StencilToSizeSource>>(bool dallaFoto)> stencilToSizeSource;
  // The limb's girths at the top, middle and bottom of the selected design lying on a 3D
  // body's picture; none when they cannot be measured.
  std::function<QFuture<std::optional<std::vector<GiroMisurato>>>()> stencilToSizeBodyGirths;
  std::function<QFuture<std::optional<StencilToSizeSource>>()> stencilToSizeSourceFromPhoto;
  std::function<void(const QImage& image, QSizeF sizeCm)> stencilToSizeInSheet;
  // The AI tools at a quality tier and with their parameters, or with the panel's defaults.
  std::function<void(ImageGenTier tier)> applyReferenceWithQuality;
  std::function<void(ImageGenTier tier, const QString& prompt, double strength)> applyVariantWithParams;
  std::function<void(double thickness, double shadows, ImageGenTier tier)> applyStencilWithParams;
  Comando applyVariant;
  Comando applyReferenceFromWorkspace;
  Comando applyStencil;
  // The last stencil line thickness and shadows, written back by the stencil panel.
  double stencilLineThickness = 0.5;
  double stencilShadows = 0.35;
  // Opens the movable stencil tool on the body, without an anchor; the workspace installs it.
  Comando openStencilToolOnBody;
  // Panels the editor builds for the workspace's chrome, under the parent given.
  using CostruisciPannello = std::function<QWidget*(QWidget* parent)>;
  CostruisciPannello buildAnalizzaFormeChromePanel;
  CostruisciPannello buildGeneraChromePanel;
  CostruisciPannello buildEstimateChromePanel;
  CostruisciPannello buildComponiChromePanel;
  CostruisciPannello buildModificaChromePanel;
  // The editor's brush catalogue, in section order.
  std::function<std::vector<DesignBrushSection>()> brushCatalogSections;
  Comando openAiEditPanel;
  Comando apriAnalizzaForme;
  Comando editSelection;
  // Layer commands of the edited list.
  ComandoLivello selectLayer;
  ComandoLivelloBool setLayerVisible;
  ComandoLivello deleteLayer;
  ComandoLivelloNumero setLayerOpacity;
  ComandoLivelloTesto setLayerBlend;
  ComandoLivelloBool setLayerAlphaLock;
  ComandoLivelloBool setLayerClipping;
  ComandoLivelloTesto maskAction;
  ComandoLivello openLayerFilters;
  ComandoLivello duplicateLayer;
  ComandoLivello mirrorLayer;
  std::function<QFuture<void>(const QString& layerId)> renameLayer;
  // Merges the layers chosen under a choice key.
  ComandoTesto mergeChosenLayers;
  Comando addLayer;
  // Ticks or unticks a layer in the pick box of a list, named by its choice key.
  std::function<void(const QString& listKey, const QString& layerId, bool picked)> setLayerPicked;
  ComandoTesto exportPickedLayersToStencil;
  // Layer groups. Groups the layers chosen under a choice key.
  ComandoTesto groupChosenLayers;
  ComandoTesto toggleGroupCollapsed;
  ComandoTesto toggleSelectedGroup;
  ComandoLivello showOnlyGroupLayer;
  std::function<void(const QString& groupId, bool visible)> setGroupVisible;
  // An edit with `fine` false is held open until the one with `fine` true, so a whole
  // slider drag becomes one undo step.
  std::function<void(const QString& groupId, bool fine, const std::optional<QString>& fusione,
                     std::optional<double> opacita)>
      setGroupBlendAndOpacity;
  ComandoTesto selectGroupLayers;
  ComandoTesto mergeGroup;
  ComandoTesto dissolveGroup;
  // Mother-zone layers.
  ComandoZonaLivello selectZoneLayer;
  ComandoZonaBool setZoneLayerVisible;
  ComandoZona addLayerToZone;
  ComandoZonaLivello deleteZoneLayer;
  ComandoZonaNumero setZoneLayerOpacity;
  ComandoZonaTesto setZoneLayerBlend;
  ComandoZonaLivello duplicateZoneLayer;
  // Floating-sheet layers.
  ComandoFoglioLivello selectSheetLayer;
  ComandoFoglioBool setSheetLayerVisible;
  ComandoFoglioLivello deleteSheetLayer;
  ComandoFoglioNumero setSheetLayerOpacity;
  ComandoFoglioTesto setSheetLayerBlend;
  ComandoFoglioLivello duplicateSheetLayer;

  // Camera and zones, registered by the editor at mount.
  // The editor zone's canvas size of the last layout; zero before it.
  QSizeF zoneCanvasSize{0, 0};
  std::function<void(QPointF scenePoint, std::optional<double> scala)> panViewportToScenePoint;
  std::function<void(WorkspaceMegaSection section)> activateMotherZoneSheet;
  std::function<void(QPointF screenDelta)> traslaViewportDiSchermo;
  // Clears image, contour, marquee and layer-box selection.
  Comando clearUniversalSelection;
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
  std::function<void(WorkspaceMegaSection section, const QString& tier)> applyMotherPaperTier;

  // The selection rail.
  UnifiedSelectionBridgeKind selectionKind = UnifiedSelectionBridgeKind::none;
  std::optional<QPointF> railSceneAnchor;
  double railAngle = 0;
  std::optional<double> railHeight;
  bool railOutsideSheets = true;
  // The selection is a cut of pixels that is not an image element.
  bool pixelCutSelection = false;
  bool photoPanelOpen = false;
  // The AI job the selection's image came from; the selection refers to an image that is
  // not selected.
  std::optional<QString> selectionAiJobId;
  std::optional<QString> selectionImageId;
  bool selectionOverImage = false;
  // The image the selection refers to: its rectangle in the canvas scene and its rotation.
  std::optional<QRectF> selectionImageRect;
  double selectionImageRotation = 0;
  // A view another tool draws over the selection image, made for the image's size, and
  // whether it takes pointers; the overlay owns the view it is given.
  using VistaSopraSelezione = std::function<QWidget*(QSizeF size)>;
  std::shared_ptr<ValueNotifier<std::shared_ptr<const VistaSopraSelezione>>> vistaSopraSelezione =
      std::make_shared<ValueNotifier<std::shared_ptr<const VistaSopraSelezione>>>();
  std::shared_ptr<ValueNotifier<bool>> vistaSopraSelezioneAttiva =
      std::make_shared<ValueNotifier<bool>>(false);
  // The zone-painting view laid over the sheet, made for the sheet's size, and whether zone
  // painting is on while it is placed; the editor sheet's top-right corner in the window's
  // coordinates, by which the AI wait pill stands (none while the sheet has no width).
  std::shared_ptr<ValueNotifier<std::shared_ptr<const VistaSopraSelezione>>> zonePaintLayer =
      std::make_shared<ValueNotifier<std::shared_ptr<const VistaSopraSelezione>>>();
  std::shared_ptr<ValueNotifier<bool>> zonePaintActive = std::make_shared<ValueNotifier<bool>>(false);
  std::shared_ptr<ValueNotifier<std::optional<QPointF>>> aiWaitPillPosition =
      std::make_shared<ValueNotifier<std::optional<QPointF>>>(std::nullopt);
  bool meshDeformEnabled = false;
  Comando cutSelectedToClipboard;
  Comando copySelectedToClipboard;
  Comando duplicateSelection;
  Comando enterObjectSelectMode;
  Comando createLayerFrameFromSelectionBounds;
  Comando deleteCurrentSelection;
  Comando flipSelectedX;
  Comando flipSelectedY;
  // Picks photos from the gallery and places each on a new draft layer.
  Comando addImagesFromGallery;
  // An image or a rectangle selection is on the editor clipboard.
  bool clipboardHasContent = false;
  std::function<void(bool on)> setSelectUniformEnabled;
  std::function<void(bool on)> setMeshDeformEnabled;
  // Neither uniform select nor mesh deformation is on; setting it free turns uniform select off.
  bool selezioneLibera = false;
  std::function<void(bool free)> impostaLibera;
  // The selection's measures, and typed measures applied to it (true when something changed).
  std::function<std::optional<MisureSelezione>()> misureSelezione;
  std::function<bool(std::optional<double> larghezzaCm, std::optional<double> altezzaCm,
                     std::optional<double> gradi, bool proporzioni)>
      impostaMisureSelezione;
  // Opens the stencil tool anchored at the given button.
  std::function<void(const std::shared_ptr<WidgetKey>& anchor)> openStencilTool;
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
  std::function<bool()> mannequinUndo;
  std::function<bool()> mannequinRedo;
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
  // The deformation grid, the body wrap and the shaping of the selected image; each
  // republishes when done. The brush size is kept within 8..400, its strength within 0..1.
  Comando startDeformGrid;
  std::function<void(ParteDelCorpo part, double amount)> startBodyWrap;
  Comando confirmDeformGrid;
  Comando clearImageWarp;
  std::optional<GestoModella> modellaGesture;
  std::function<void(GestoModella gesture)> startModella;
  std::function<void(std::optional<double> dimensione, std::optional<double> forza)> setModellaBrush;
  // The rectangle selection holds texts, which testoInImmagine turns into the image.
  bool selezioneHaTesti = false;
  std::function<QFuture<int>()> testoInImmagine;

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
  bool blowoutSimulation = true;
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

  // Background jobs and their results, as tiles; whether any AI job has succeeded; every AI
  // job of the editor in job order.
  bool hasSucceededAiJob = false;
  std::vector<AiJobRecord> aiJobRecords;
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
  // Goes up by one after a layout in which a zone canvas size is new or changed.
  std::shared_ptr<ValueNotifier<int>> zoneSizeRevision = std::make_shared<ValueNotifier<int>>(0);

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
  Comando clearBrushPucks;
  ComandoTesto applyBrushById;
  std::function<void(const StampBrush& brush)> onBrushSettingChanged;
  std::function<void(QPointF screenPoint, const QString& brushId, quint32 color, const QString& label)>
      placeBrushPuckAtScreen;
  bool textAddArmed = false;
  // The text tool: tap-to-add, the text edited in the canvas (null for none) and the
  // values for new texts. Each setter changes the edited text, else the new texts' value.
  Comando armTextAddMode;
  Comando disarmTextAddMode;
  Comando concludiTestoSelezionato;
  Comando eliminaTestoSelezionato;
  std::shared_ptr<TextElement> editingText;
  QString textFontFamily = QStringLiteral("Roboto");
  double textFontSize = 24.0;
  double textLetterSpacing = 0.0;
  TextAlign textAlign = TextAlign::start;
  TextElementMode textMode = TextElementMode::normal;
  double textCircularRadius = 80.0;
  std::vector<QString> textFontFamilies;
  ComandoTesto setTextFontFamily;
  std::function<void(double size)> setTextFontSize;
  std::function<void(TextAlign align)> setTextAlign;
  std::function<void(quint32 color)> setTextColor;
  std::function<void(double spacing)> setTextLetterSpacing;
  std::function<void(TextElementMode mode)> setTextMode;
  ComandoTesto setTextContent;
  std::function<void(double radius)> setTextCircularRadius;
  std::function<void(double lineHeight)> setTextLineHeight;
  std::function<void(double width)> setTextOutlineWidth;
  // Points relative to the text's position.
  std::function<void(const std::vector<QPointF>& points)> setTextLinePoints;
  std::optional<double> pxPerMmDelFoglio;
  // True while the artist is to draw the line of the edited text.
  std::shared_ptr<ValueNotifier<bool>> disegnoLineaTesto = std::make_shared<ValueNotifier<bool>>(false);
  // The in-canvas text editor is open.
  bool editorTestoInCanvasAperto = false;
  // Its screen box while open: a pointer that goes down inside it is not canvas input.
  std::optional<ScatolaEditorTesto> scatolaEditorTesto;
  Comando chiudiModificaTestoInCanvas;
  // AI lettering and fonts.
  std::vector<AiJobBridgeItem> textAiJobs;
  std::vector<AiJobBridgeItem> textAiResults;
  std::vector<TextFontJobBridgeItem> textFontJobs;
  std::vector<TextFontReadyBridgeItem> textFontReady;
  bool textAiHasReference = false;
  std::optional<QByteArray> textAiReferenceBytes;
  Comando pickTextAiReference;
  std::function<void(const QByteArray& bytes)> setTextAiReferenceBytes;
  Comando clearTextAiReference;
  std::function<void(const QString& prompt, ImageGenTier tier)> generateTextAiLettering;
  ComandoTesto dismissTextAiResult;
  Comando importAiFontFromGallery;
  ComandoTesto applyTextFontFamily;
  ComandoTesto dismissTextFontReady;
  Comando importTextFont;
  Comando apriStrumentoTesto;
  Comando chiudiStrumentoTesto;
  Comando toggleTextSettingsPopup;
  Comando toggleClientRefPopup;
  Comando togglePersonalRefPopup;
  Comando openClientBody;
  Comando openStencilLiveCamera;
  Comando toggleMeasuresRulerMode;
  std::function<void(MeasureShapeMode mode)> setMeasureShapeMode;
  // The measuring line's stroke width for t in 0..1.
  std::function<void(double t)> setMeasureLineWidth;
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
  std::function<void(int sheetIndex)> addFloatingSheetLayer;
  std::function<void(int sheetIndex)> beginResizeFloatingSheet;
  std::function<void(int sheetIndex)> deleteFloatingSheet;
  std::function<bool(int sheetIndex)> floatingSheetHasContent;
  ComandoLivello rasterizeTextLayerById;

  // The canvas view as the chrome over it follows it: the matrix from scene to the view
  // box, the widget showing the view and the box inside that widget (its whole rectangle
  // when not set), the active canvas size and the active sheet's scene origin for a view
  // size.
  std::shared_ptr<ValueNotifier<ViewMatrix>> viewportController;
  std::shared_ptr<WidgetKey> canvasKey;
  std::function<QRectF()> canvasViewBox;
  QSizeF activeCanvasSize;
  std::function<QPointF(QSizeF viewSize)> activeSheetCraftOrigin;

  // Exports and shares of the sections' tool panels.
  std::function<void(const QString& section)> openShareDialogForSectionName;
  std::function<void(WorkspaceMegaSection section)> openShareDialog;
  // Where the system share sheet is anchored, in global coordinates.
  std::optional<QRectF> shareAnchorRect;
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
  visit(useAiResult);
  visit(usePersonalResult);
  visit(addDraftLayerFromUrl);
  visit(useAiResultAsNewLayer);
  visit(addAiJobResultAsLayer);
  for (auto* f : {&dismissPersonalReady, &dismissAiJob, &openStencilReady, &dismissStencilReady,
                  &toggleGroupCollapsed, &toggleSelectedGroup, &selectGroupLayers, &mergeGroup,
                  &dissolveGroup, &exportPickedLayersToStencil, &mergeChosenLayers, &groupChosenLayers})
    visit(*f);
  visit(stencilToSizeSourceFromPhoto);
  visit(setGroupVisible);
  visit(setGroupBlendAndOpacity);
  for (auto* f : {&editSelectionCurves, &openHandStencil, &splitIntoThreeLayers, &openAiEditPanel,
                  &apriAnalizzaForme, &editSelection, &addLayer})
    visit(*f);
  visit(exportStencilPdf);
  visit(stencilToSizeSource);
  visit(stencilToSizeBodyGirths);
  visit(stencilToSizeInSheet);
  visit(placeAiResultAtScreen);
  visit(simpleHandStencil);
  visit(hasBodyWithTattoo);
  visit(finalPhotoFromBody);
  visit(brushCatalogSections);
  for (auto* f :
       {&selectLayer, &deleteLayer, &openLayerFilters, &duplicateLayer, &mirrorLayer, &showOnlyGroupLayer})
    visit(*f);
  for (auto* f : {&setLayerVisible, &setLayerAlphaLock, &setLayerClipping}) visit(*f);
  visit(setLayerOpacity);
  for (auto* f : {&setLayerBlend, &maskAction}) visit(*f);
  visit(renameLayer);
  visit(setLayerPicked);
  for (auto* f : {&selectZoneLayer, &deleteZoneLayer, &duplicateZoneLayer}) visit(*f);
  visit(setZoneLayerVisible);
  visit(addLayerToZone);
  visit(setZoneLayerOpacity);
  visit(setZoneLayerBlend);
  for (auto* f : {&selectSheetLayer, &deleteSheetLayer, &duplicateSheetLayer}) visit(*f);
  visit(setSheetLayerVisible);
  visit(setSheetLayerOpacity);
  visit(setSheetLayerBlend);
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
