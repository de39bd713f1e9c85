#pragma once

// The pieces the editor places over its canvas at fixed spots beside the canvas frame: the
// loading veil over the whole canvas while the brushes load (under every other piece), the
// alert bar at the top, the quick-shape popup and the bar of a shape on trial, the tool
// sidebars beside the sheet, the sheet card while one is asked for, with developer tools
// the tuning toggle and, while the tuning layer is on, the technique panel or the stroke
// tuning panel in its place, in the select tool the zone bar and the
// zone panel, and the short HUD label at the bottom. Each piece is a widget of the editor
// screen above the canvas area, so a pen or finger on it reaches the piece and never the
// canvas below.

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class BarraFormaInProva;
class CanvasLoadingVeil;
class CanvasPrecisionChrome;
struct BrushRegistryLoad;
class CanvasToolSidebars;
class DesignBarraZona;
class DesignQuickShapeHoldPopup;
class DesignStrokeTuningHud;
class DesignTechniqueHud;
class DesignZonaPannello;
class TopAlertBar;

class CanvasStackChrome {
 public:
  CanvasStackChrome(DesignScreenState& state, QWidget* host);
  ~CanvasStackChrome();
  CanvasStackChrome(const CanvasStackChrome&) = delete;
  CanvasStackChrome& operator=(const CanvasStackChrome&) = delete;

  // `sideMargin` is half the free width beside the canvas frame.
  void place(QSize area, double sideMargin);
  TopAlertBar* topAlert() const;
  // None once the brushes are there, and off the drawable canvas.
  CanvasLoadingVeil* loadingVeil() const;
  DesignQuickShapeHoldPopup* quickShapePopup() const;
  BarraFormaInProva* trialBar() const;
  const CanvasToolSidebars& toolSidebars() const { return *sidebars_; }
  const CanvasPrecisionChrome& precision() const { return *precision_; }
  DesignTechniqueHud* techniquePanel() const;
  DesignStrokeTuningHud* tuningPanel() const;
  QWidget* tuningToggle() const { return tuningToggle_; }
  DesignBarraZona* zoneBar() const;
  DesignZonaPannello* zonePanel() const;

 private:
  // What the popup's chips show; the chips are made again only when it changes.
  struct PillLook {
    std::vector<QuickShapeKind> kinds;
    int selected = 0;
    bool picks = false;
    bool byHand = false;
    std::optional<QString> note;
    DrawStrokePtr handStroke;
    bool operator==(const PillLook&) const = default;
  };
  // The veil shows while the brushes load on a drawable canvas; once they are there it goes
  // for good.
  void refreshVeil();
  void refreshQuickShape();
  // The trial bar shows while a pen or eraser shape is on trial, 12 past the margin and 12
  // above the bottom; its slider follows the fluidity the editor keeps.
  void refreshTrialBar();
  void placeTrialBar();
  void refreshTechnique();
  // The same tab is shown again in place, so a slider being dragged keeps its thumb.
  void refreshTuningPanel();
  // 8 from the top and 12 from the right of the area.
  void refreshTuningToggle();
  void placeTuningToggle();
  void refreshSheetCard();
  void placeSheetCard();
  // The zone pieces exist only in the select tool; the panel's flag outlives them.
  void refreshZone();
  void placeZone();
  // Over the active 3D body layer, its pills 12 below the top, or the open turn's panel over
  // the whole area; made again only when what they show changes.
  void refreshCorpo3d();
  // The chrome state's HUD label, on a dark pill centred 28 above the bottom.
  void refreshHud();
  void placeHud();
  // What the technique panel shows, as one text; the panel is built again only when it changes.
  QString techniqueLook() const;

  DesignScreenState& s_;
  QWidget* host_;
  QPointer<TopAlertBar> topAlert_;
  QPointer<CanvasLoadingVeil> veil_;
  QPointer<DesignQuickShapeHoldPopup> quickShape_;
  QPointer<BarraFormaInProva> trialBar_;
  std::unique_ptr<CanvasToolSidebars> sidebars_;
  std::unique_ptr<CanvasPrecisionChrome> precision_;
  QPointer<DesignTechniqueHud> technique_;
  QPointer<DesignStrokeTuningHud> tuning_;
  QPointer<QWidget> tuningToggle_;
  QPointer<QWidget> sheetCard_;
  QSize area_;
  QPointer<DesignBarraZona> zoneBar_;
  QPointer<DesignZonaPannello> zonePanel_;
  QPointer<QLabel> hud_;
  QPointer<QWidget> corpo3d_;
  struct Corpo3dLook {
    const void* giro = nullptr;
    // The new body and its step's state.
    const void* nuovo = nullptr;
    const void* passo = nullptr;
    QString foto;
    bool bloccata = false;
    QSize area;
    bool operator==(const Corpo3dLook&) const = default;
  };
  Corpo3dLook shownCorpo3d_;
  ListenerSubscription corpo3dWatch_;
  QString shownTechniqueLook_;
  PillLook shownLook_;
  double sideMargin_ = 0;
  ListenerSubscription overlayWatch_;
  ListenerSubscription stackWatch_;
  ListenerSubscription lessonsWatch_;
  ListenerSubscription sheetCardWatch_;
  ListenerSubscription zoneWatch_;
  // Kept here: the record goes with the editor, which may go before this chrome.
  std::shared_ptr<BrushRegistryLoad> registry_;
  ListenerSubscription registryWatch_;
  ProviderSubscription toolWatch_;
  ProviderSubscription chromeWatch_;
  // The body layer's pills follow the active layer.
  ProviderSubscription documentWatch_;
};

}  // namespace orv::ui
