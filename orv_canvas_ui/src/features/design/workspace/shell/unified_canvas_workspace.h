#pragma once

// The one full-screen scene of the studio: the mounted editor at the bottom and, over it,
// the full-screen sections, the canvas chrome and the portfolio. It talks to the editor
// only through the bridge and the workspace providers.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_stack_layer.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class CanvasEdgeBackGesture;
class ManicoPopupSpostabile;
class PortfolioWorkspace;
class WorkspaceSettingsPopups;

class UnifiedCanvasWorkspace : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "unified-canvas-workspace";

  // The container must outlive the workspace.
  explicit UnifiedCanvasWorkspace(ProviderContainer& container, QWidget* parent = nullptr,
                                  UnifiedCanvasWorkspaceOptions options = {});
  ~UnifiedCanvasWorkspace() override;

  UnifiedCanvasWorkspaceState& state() const { return *state_; }
  // The mounted editor; none while nothing is mounted or a switch takes it down.
  DesignScreen* mountedEditor() const;
  // The widget of a stack layer; none for layers not in the studio yet.
  QWidget* layer(WorkspaceStackLayer layer) const;
  PortfolioWorkspace* portfolio() const;
  const CanvasEdgeBackGesture& edgeBackGesture() const { return *edgeBack_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildStack();
  // The toolbars, panels and pucks over the canvas.
  void buildChrome();
  void addLayer(WorkspaceStackLayer layer, QWidget* widget);
  // The layer built by its factory the first time it is shown; none without a factory.
  QWidget* buildLayerOnFirstShow(WorkspaceStackLayer layer);
  void applyStack();
  // A full-screen section or the live camera covers the editor, or leaves it again.
  void coverEditorPopups(bool covered);
  // The editor layer follows the mounted record alone.
  void buildEditorLayer();
  void listenToProviders();
  // The workspace's own commands on the bridge, again on every rebuild: a new bridge has none.
  void installBridgeCommands();
  // A new language: the mounted project comes back in it, as do the open settings popups.
  QCoro::Task<> inNewLanguage();

  std::unique_ptr<UnifiedCanvasWorkspaceState> state_;
  QWidget* editorHost_ = nullptr;
  std::map<WorkspaceStackLayer, QWidget*> layers_;
  // Layers no start shows, made when they first open: the first page does not wait for them.
  std::map<WorkspaceStackLayer, std::function<QWidget*()>> layersOnFirstShow_;
  // Inside the storage gate that holds the portfolio layer.
  PortfolioWorkspace* portfolio_ = nullptr;
  std::unique_ptr<WorkspaceSettingsPopups> settingsPopups_;
  CanvasEdgeBackGesture* edgeBack_ = nullptr;
  ListenerSubscription mountSubscription_;
  std::vector<ProviderSubscription> watches_;
  // The string-table scope the workspace lies in, listened to from the first showing.
  QPointer<QObject> languageScope_;
  ChangeNotifier::ListenerId languageListener_ = 0;
  // The editor's movable popups stand hidden while a full-screen section covers the editor.
  bool editorCovered_ = false;
  std::vector<std::weak_ptr<ManicoPopupSpostabile>> coveredPopups_;
  // A renewal for a new language runs; another language came while it ran.
  bool renewingLanguage_ = false;
  bool languageAgain_ = false;
};

}  // namespace orv::ui
