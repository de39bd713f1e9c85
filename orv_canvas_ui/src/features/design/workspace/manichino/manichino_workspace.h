#pragma once

// The mannequin section: a top bar with the way back over the section's canvas, fading in
// while growing from 97 % over 300 ms. The canvas owns everything of the section: the two
// body views, the two zones' sheets, the snapshot scheduler, the light and the tool, and
// builds the still page with the active zone's card, the tool strip and the grid ground
// from that state, rebuilding them on every change. The saved session lives on in the
// application-wide session provider: the canvas restores from it as it starts and writes
// debounced snapshots into it, and one last snapshot as it goes.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_ai_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_decal_flow.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"
#include "orv_design_core/src/corpo/body_sex.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/haptics.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

class QGraphicsEffect;

namespace orv {
class FrameScheduler;
}

namespace orv::ui {

struct DesignScreenBridge;
class MagliaInterna;
class ManichinoBrushPopupSlot;
class ManichinoDecalFlow;
class ManichinoComandiInBasso;
class ManichinoLayerPanel;
class ManichinoSessionController;
class ManichinoScritturaOra;
class ManichinoSnapshotScheduler;
struct ManichinoWorkspaceSnapshot;
class ManichinoToolbar;
class ManichinoZoneCard;
class StencilUsdzController;
class _TopBar;
struct AiMeshJobState;

inline constexpr std::uint32_t kManichinoAccent = 0xFF2563EB;
inline constexpr std::uint32_t kManichinoGround = 0xFFF3F5F8;

struct ManichinoServizi {
  ProviderContainer& container;
  TimerService& timers;
  FrameScheduler& frames;
  Haptics& haptics;
  // Hears each start-up and teardown step by name, in order (tests).
  std::function<void(const QString&)> traccia{};
  // Follows the application-wide mesh job (off in tests without a back end).
  bool seguiLavoroMesh = true;
  // How the skin painters open their engine canvas (the process's engine host when empty),
  // and whether the in-process engine host runs (asked of the process when empty).
  ManichinoUvPaintController::ApriTela apriTela{};
  std::function<bool()> pennelloInterno{};
  // Where the mesh flows start their job (the application's mesh job when empty).
  std::function<void(QList<QByteArray>)> avviaScansione{};
  std::function<QCoro::Task<>()> avviaUmano{};
  // The body switch's question (the shared confirmation dialog when empty).
  std::function<QCoro::Task<bool>()> confermaCambioCorpo{};
};

// The grid ground of the section: 0xFFF3F5F8 with 1 px lines of 0xFF94A3B8 at 12 % every
// 48 px, from 0 up to and including the width and the height.
void paintManichinoBackground(QPainter& painter, QSizeF size);

class ManichinoCraftCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kEraserSize = 20;
  static constexpr double kLightAzimuth = 0.65;
  static constexpr double kLightElevation = 0.85;

  ManichinoCraftCanvas(ManichinoServizi servizi, std::function<void()> onClose,
                       std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent = nullptr);
  ~ManichinoCraftCanvas() override;

  ManichinoTool tool() const { return tool_; }
  ManichinoMotherZone activeZone() const { return activeZone_; }
  bool toolPanelCollapsed() const { return toolPanelCollapsed_; }
  double lightAzimuth() const { return lightAzimuth_; }
  double lightElevation() const { return lightElevation_; }
  MagliaInterna& rigBody() const { return *rigBody_; }
  ManichinoUvPaintController& rigUvPaint() const { return *rigUvPaint_; }
  ManichinoUvPaintController& meshUvPaint() const { return *meshUvPaint_; }
  // The pending picture on a body and the decal bar's commands.
  ManichinoDecalFlow& decal() const { return *decal_; }
  // The slot of the brush and eraser popups the toolbar opens.
  ManichinoBrushPopupSlot& brushPopup() const { return *brushPopup_; }
  double eraserSize() const { return eraserSize_; }
  // Strokes of the zone go into its skin (else flat onto its layer).
  bool pennelloSulCorpo(ManichinoMotherZone zone) const;
  MagliaInterna& meshBody() const { return *meshBody_; }
  ManichinoZoneSheets& rigSheets() { return rigSheets_; }
  ManichinoZoneSheets& meshSheets() { return meshSheets_; }
  const std::optional<QString>& meshUsdzPath() const { return meshUsdzPath_; }
  const std::optional<QString>& rigUsdzPath() const { return rigUsdzPath_; }
  const std::shared_ptr<const QImage>& meshPhoto() const { return meshPhoto_; }
  bool meshGenerating() const { return meshGenerating_; }
  double meshProgress() const { return meshProgress_; }
  int rebuilds() const { return rebuilds_; }

  ManichinoInteractMode rigInteract() const { return manichinoRigInteract(tool_); }
  ManichinoInteractMode meshInteract() const { return manichinoMeshInteract(tool_); }
  ManichinoInteractMode effectiveRigInteract() const;
  ManichinoInteractMode effectiveMeshInteract() const;
  BodySex corpoRig() const;

  ManichinoToolbar* toolbar() const { return toolbar_; }
  // The card of the zone the page shows (the rig zone's: the page lists it alone).
  ManichinoZoneCard* zoneCard() const { return card_; }
  QWidget* page() const { return page_; }

  // The toolbar's tool choice.
  void chooseTool(ManichinoTool tool);
  void selectZone(ManichinoMotherZone zone);
  void setLight(std::optional<double> az, std::optional<double> el);
  void resetView();
  void resetPose();
  // The photo goes onto the body when it can take a wrap, else onto the active zone's page.
  QCoro::Task<> pickImageForActiveZone();
  // A decoded photo onto the active zone's page, selected, and the tool becomes select.
  void addImageToActiveZone(const QImage& image);
  // Undo and redo of the strokes painted on the bodies; false when neither zone can.
  bool annullaSulCorpo();
  bool ripristinaSulCorpo();
  bool puoAnnullareSulCorpo() const;
  bool puoRipristinareSulCorpo() const;
  void onZoneSheetsChanged();
  // The layer panel's change: the zones' layers are written into the session at once (not
  // waited for), and everything is built again.
  void onZoneLayersChanged();
  QCoro::Task<> syncLayersAndSnapshot();
  ManichinoLayerPanel* layerPanel() const { return layerPanel_; }
  // The bottom controls: the decal bar while a picture is being placed.
  ManichinoComandiInBasso* comandi() const { return comandi_; }

  // The extract button: a menu of the ways off the body, then the chosen one.
  QCoro::Task<> _openExtract();
  // The active zone's UV layout into the editor, 300 mm wide.
  QCoro::Task<> _extractUvLayout();
  // A measured piece of the mesh zone's photo (else a picked one) into the editor.
  QCoro::Task<> _openPhotoExtract();
  // Whether the menu offers the UV layout: the active zone's body view is ready.
  bool sviluppoUvOfferto() const;

  // The AI mesh bar (built on every rebuild; the page lists the rig zone alone, so it is not
  // placed) and the flows it and the mesh zone start.
  ManichinoAiBar* aiBar() const { return aiBar_; }
  ManichinoAiBarInputs _barraCorpi(const AiMeshJobState& job);
  QCoro::Task<> _generateMeshFromGalleryImages();
  QCoro::Task<> _startHumanMeshGeneration();
  void _openMeshScanCamera();
  void _placeMeshFromAiBar(const ManichinoAiMeshItem& item);

  // Switches the rig's body; with work on the rig, after the user confirmed. The layers stay.
  QCoro::Task<> cambiaCorpo(BodySex corpo);
  bool rigHaContenuto() const;

  // A snapshot through the scheduler's worker; `snapshotSessionNow` writes one at once,
  // for a teardown or a save that follows at once.
  QCoro::Task<> snapshotSession();
  void snapshotSessionNow();
  // Copies of what a snapshot writes.
  ManichinoWorkspaceSnapshot zoneDaScrivere() const;
  QCoro::Task<> restoreFromSession();
  // Opens the mesh zone's body from a USDZ path through the GLB beside it.
  QCoro::Task<> apriMagliaInterna(std::optional<QString> usdzPath, std::vector<Json> avvolti = {});
  QCoro::Task<> apriMagliaRig(std::vector<Json> avvolti = {});
  ManichinoSnapshotScheduler& snapshots() const { return *snapshots_; }
  std::shared_ptr<DesignScreenBridge> hookedBridge() const { return hookedBridge_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void traccia(const char* passo) const;
  void ricostruisci();
  void dispone();
  void agganciaAnnulla(const std::shared_ptr<DesignScreenBridge>& bridge);
  void sganciaAnnulla();
  void luceAiCorpiInterni();
  void onAiMeshJob(const AiMeshJobState& job);
  QCoro::Task<> magliaAperta(MagliaInterna* body, std::vector<Json> avvolti);
  QCoro::Task<> scegliTelaDelPennello();
  bool pennelloInterno() const;
  ManichinoUvPaintController& uvForZone(ManichinoMotherZone zone) const;
  StencilUsdzController& viewForZone(ManichinoMotherZone zone) const;
  MagliaInterna* magliaInPosa() const;
  ManichinoDecalFlow::Ganci ganciDelDecal();
  bool sulCorpo(bool (ManichinoUvPaintController::*test)() const,
                QCoro::Task<bool> (ManichinoUvPaintController::*action)());
  QCoro::Task<> loadBundledRigMannequin();
  QCoro::Task<> posaSullaMaglia(MagliaInterna* body);
  QCoro::Task<bool> confermaCambioCorpo();
  // Hands a picture to the editor at its size: true once added, then the notice and the
  // section closes; otherwise an error notice and the section stays open.
  QCoro::Task<bool> consegnaAllEditor(QByteArray png, QSizeF mm, QString nome);
  ManichinoZoneSheets& activeSheets();
  MagliaInterna& activeBody() const;

  ManichinoServizi servizi_;
  std::function<void()> onClose_;
  std::function<void(WorkspaceMegaSection)> onFlyToSection_;
  AliveFlag vivo_;
  ManichinoTool tool_ = ManichinoTool::orbit;
  ManichinoMotherZone activeZone_ = ManichinoMotherZone::rig;
  bool toolPanelCollapsed_ = false;
  double eraserSize_ = kEraserSize;
  std::unique_ptr<StencilUsdzController> rigView_;
  std::unique_ptr<StencilUsdzController> meshView_;
  std::optional<QString> rigUsdzPath_;
  double lightAzimuth_ = kLightAzimuth;
  double lightElevation_ = kLightElevation;
  std::shared_ptr<const QImage> rigTattoo_;
  bool rigTattooTolto_ = false;
  std::shared_ptr<const QImage> meshPhoto_;
  std::shared_ptr<const QImage> meshOverlay_;
  std::optional<QString> meshUsdzPath_;
  bool meshGenerating_ = false;
  double meshProgress_ = 0;
  ManichinoOverlayPlacement meshOverlayPlacement_{};
  double meshOverlayDepth_ = 0.5;
  double rigDrawDepth_ = 0.5;
  double meshDrawDepth_ = 0.5;
  ManichinoZoneSheets rigSheets_;
  ManichinoZoneSheets meshSheets_;
  std::shared_ptr<ManichinoSessionController> sessionNotifier_;
  std::shared_ptr<DesignScreenBridge> hookedBridge_;
  // Who installed the body hooks: the bridge's hooks are cleared only while they are ours.
  std::shared_ptr<int> hookOwner_ = std::make_shared<int>(0);
  std::unique_ptr<ManichinoSnapshotScheduler> snapshots_;
  // Lets the editor's last save take this section's last change.
  std::shared_ptr<ManichinoScritturaOra> scrittura_;
  std::uint64_t scritturaNumero_ = 0;
  std::unique_ptr<MagliaInterna> rigBody_;
  std::unique_ptr<MagliaInterna> meshBody_;
  std::unique_ptr<ManichinoUvPaintController> rigUvPaint_;
  std::unique_ptr<ManichinoUvPaintController> meshUvPaint_;
  std::unique_ptr<ManichinoDecalFlow> decal_;
  // The toolbar's brush and eraser buttons, where their popups open.
  WidgetKey brushButton_;
  WidgetKey eraserButton_;
  std::unique_ptr<ManichinoBrushPopupSlot> brushPopup_;
  ProviderSubscription bridgeWatch_;
  ProviderSubscription jobWatch_;
  QWidget* page_ = nullptr;
  ManichinoZoneCard* card_ = nullptr;
  ManichinoLayerPanel* layerPanel_ = nullptr;
  ManichinoComandiInBasso* comandi_ = nullptr;
  ManichinoToolbar* toolbar_ = nullptr;
  ManichinoAiBar* aiBar_ = nullptr;
  int rebuilds_ = 0;
};

class ManichinoWorkspace : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::int64_t kFlyInMicros = 300'000;

  ManichinoWorkspace(ManichinoServizi servizi, std::function<void()> onClose,
                     std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent = nullptr);
  ~ManichinoWorkspace() override;

  const AnimationController& flyIn() const { return flyIn_; }
  // The eased fly-in value v: the content's opacity; its scale is 0.97 + 0.03 × v.
  double opacitaEntrata() const;
  double scalaEntrata() const { return 0.97 + 0.03 * opacitaEntrata(); }
  ManichinoCraftCanvas* canvas() const { return canvas_; }
  QWidget* topBar() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  AnimationController flyIn_;
  ListenerSubscription flyWatch_;
  QWidget* column_ = nullptr;
  _TopBar* topBar_ = nullptr;
  ManichinoCraftCanvas* canvas_ = nullptr;
  QGraphicsEffect* effect_ = nullptr;
};

}  // namespace orv::ui
