#pragma once

// The button column at the right edge of the workspace: colour with its pucks, text, image
// import, references, the stencil camera, the measuring ruler with its shape panel, the
// estimate, simulation, client body and shape analysis tools and the two settings popups.
// Like the left toolbar it acts only through the bridge and the callbacks it is given.

#include <QPointer>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_chrome_layer.h"
#include "platform/src/change_notifier.h"
#include "platform/src/widget_key.h"

class QScrollArea;

namespace orv::ui {

struct DesignScreenBridge;
class ToolbarButton;

// The ids of the tool popups the side toolbar opens, and closes when it goes.
inline constexpr const char* kSideToolPopups[] = {"stima", "simulazione", "analizza_forme"};

// Where the measure panel's top goes in the column: level with the measure row, but inside
// the column's available height `available` scrolled by `scroll`.
double measurePanelTop(double scroll, double available);

class UnifiedSideToolbar : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  static constexpr int kRows = 14;

  struct Callbacks {
    std::function<void()> onAddImage;
    std::function<void()> onEditorSettings;
    std::function<void()> onGeneralSettings;
    std::function<bool()> editorSettingsOpen;
    std::function<bool()> generalSettingsOpen;
  };

  UnifiedSideToolbar(ToolbarServices services, Callbacks callbacks, QWidget* parent = nullptr);
  ~UnifiedSideToolbar() override;

  void refresh();
  double top() const;
  double dragOffset() const { return _dragOffset; }
  ToolbarButton* button(const QString& objectName) const;
  QWidget* measurePanel() const { return measurePanel_.data(); }
  QScrollArea* buttonScroll() const { return scroll_; }

  void _onDrag(double dy);
  void _chiudiStrumenti();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void buildColumn();
  void layoutChrome();
  void openPopup(const std::function<void()>& command);
  void onTextTap();
  void onColorTap();
  void apriChiudiStrumento(const QString& id, const QString& titleKey, const WidgetKey& anchor);
  void apriChiudiAnalizzaForme();
  void updateMeasurePanel();
  void wire();

  ToolbarServices services_;
  Callbacks callbacks_;
  double _dragOffset = 0;
  DoppioTocco _doubleTap;
  DoppioTocco colorTap_;
  WidgetKey aiToolsKey_;
  WidgetKey simulationKey_;
  WidgetKey shapeAnalysisKey_;
  QWidget* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<ToolbarButton*> buttons_;
  QPointer<QWidget> measurePanel_;
  std::vector<ProviderSubscription> watches_;
  ListenerSubscription popupsSubscription_;
};

}  // namespace orv::ui
