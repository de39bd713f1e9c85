#pragma once

// The layer of the workspace that keeps controls glued to the canvas while the artist pans,
// zooms and rotates it: the tool panel beside the editor zone, a layer panel and a tool
// panel beside each floating sheet, the selection rail beside the selection and the view
// another tool lays over the selection image. Controls
// are drawn through their canvas transform, so taps land where they are drawn; pointers
// that go down on them are the chrome's and never reach the canvas. A view change only
// moves what is already built.

#include <QGraphicsView>
#include <QPointF>
#include <QPointer>
#include <QTransform>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/unified_selection_rail.h"
#include "orv_canvas_ui/src/features/design/workspace/testo_sulla_linea_overlay.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QGraphicsProxyWidget;

namespace orv::ui {

struct DesignScreenBridge;
class FloatingSheetToolPanel;
class ScalaCheMisura;
class UnifiedLayerPanel;

// Largest axis scale and rotation (radians) of a view matrix.
double viewZoom(const ViewMatrix& m);
double viewAngle(const ViewMatrix& m);
// Rotate by the angle, then scale by the zoom, about the control's top-left corner.
QTransform canvasTransformOf(double zoom, double angle);
// The rail's placement: up by half its drawn height, 10 px right, turned about its
// top-left corner; the rail is drawn at its scale inside its measured scaling.
QTransform railTransformOf(double angle, double scale, double naturalHeight);

class CanvasWidgetOverlay : public QGraphicsView {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "canvas-widget-overlay";

  struct Services {
    ProviderContainer& container;
    FrameScheduler& frames;
    TimerService& timers;
    Haptics& haptics;
    // The compact layout leaves out the editor's tool panel.
    std::function<bool()> compactLayout;
  };

  explicit CanvasWidgetOverlay(Services services, QWidget* parent = nullptr);
  ~CanvasWidgetOverlay() override;

  // A scene point in the overlay's coordinates; none while the canvas view is not shown.
  std::optional<QPointF> sceneToScreen(QPointF scenePoint) const;
  std::optional<QPointF> screenToScene(QPointF overlayPoint) const;

  // A placed control by its key ("tp_editor", "lp_float_0", "tp_float_0", "rail",
  // "sopra-selezione"); none when it is not shown.
  QGraphicsProxyWidget* placed(const QString& key) const;
  UnifiedSelectionRail* rail() const { return rail_; }
  // The caret field over the edited text; none while no text is typed on the canvas.
  CanvasTextEditorOverlay* textEditor() const { return testo_; }
  // The layer that draws and bends the line of a text in line mode.
  TestoSullaLineaOverlay* textLine() const { return linea_; }
  // Widgets made for controls since the overlay was built.
  int controlsBuilt() const { return controlsBuilt_; }
  // The area that takes pointers now, in the overlay's coordinates.
  QRegion hitRegion() const;

  // Reconciles the controls with the bridge, then places them.
  void rebuild();
  // Places the built controls for the current view.
  void relayout();
  void updateRail();
  // Makes the view over the selection again when its builder or the image's size changed.
  void updateVista();
  // Mounts, updates or removes the caret field as the editor opens and closes it.
  void updateTesto();
  // The active sheet's scene origin, which document points of texts are placed from.
  QPointF sheetOrigin() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  QGraphicsProxyWidget* embed(const QString& key, QWidget* widget);
  void drop(const QString& key);
  void place(const QString& key, std::optional<QPointF> at, const QTransform& transform);
  void reconcileSheets();
  void publishEditorCorner(std::optional<QPointF> corner);
  UnifiedSelectionRailInputs railInputs(double height) const;
  void updateMask();
  void watchViewport();
  void watchVista();
  // The view that only draws, just under this one with its geometry: what it shows takes
  // no pointer, which reach the canvas under it. The overlay's own mask, which lets the
  // pointers through, also hides whatever it does not cover. None without a parent.
  QGraphicsView* disegni();
  void seguiDisegni();

  Services services_;
  std::map<QString, QGraphicsProxyWidget*> proxies_;
  // Controls taken off but not yet deleted: they go with this overlay at the latest, as
  // they read the container it was given.
  std::vector<QPointer<QGraphicsProxyWidget>> dropped_;
  std::map<int, QPointer<FloatingSheetToolPanel>> sheetPanels_;
  QPointer<UnifiedSelectionRail> rail_;
  // Around the rail: shows it at its scale and takes the scaled size as its own.
  QPointer<ScalaCheMisura> railScala_;
  QPointer<CanvasTextEditorOverlay> testo_;
  QPointer<TestoSullaLineaOverlay> linea_;
  int controlsBuilt_ = 0;
  std::shared_ptr<ValueNotifier<ViewMatrix>> watchedViewport_;
  ListenerSubscription viewportWatch_;
  // The view over the selection: the builder and the image size it was made for.
  std::shared_ptr<const void> builtVista_;
  QSizeF builtVistaSize_;
  bool vistaTakesPointers_ = false;
  std::shared_ptr<ChangeNotifier> watchedVista_;
  std::shared_ptr<ChangeNotifier> watchedVistaAttiva_;
  ListenerSubscription vistaWatch_;
  ListenerSubscription vistaAttivaWatch_;
  std::vector<ProviderSubscription> watches_;
  QPointer<QGraphicsView> disegni_;
  AliveFlag alive_;
};

}  // namespace orv::ui
