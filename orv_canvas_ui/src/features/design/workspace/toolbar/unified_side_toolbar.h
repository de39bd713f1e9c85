#pragma once

// The button column at the right edge of the workspace: colour with its pucks, text, image
// import, references, the stencil camera, the measuring ruler with its shape panel, the
// estimate, simulation, client body and shape analysis tools and the two settings popups.
// Like the left toolbar it acts only through the bridge and the callbacks it is given.

#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/widget_key.h"

class QScrollArea;

namespace orv::ui {

struct DesignScreenBridge;
class ToolbarButton;

// The ids of the tool popups the side toolbar opens, and closes when it goes.
inline constexpr const char* kSideToolPopups[] = {"stima", "simulazione", "analizza_forme"};

// Where the measure panel's top goes in the column: level with the measure row, but inside
// the column's available height `available` scrolled by `scroll`.
double measurePanelTop(double scroll, double available);
// Where the measure panel goes so that no open popup hides it: up out of the way of one it
// meets, else to its left; where it was when neither stays inside `bounds`.
QRect measurePanelClearOf(const QRect& panel, const std::vector<QRect>& popups, const QRect& bounds);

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
  // The buttons' tooltips in the language of the nearest string table (after a new language).
  void _rinnovaTesti();
  double top() const;
  double dragOffset() const { return _dragOffset; }
  ToolbarButton* button(const QString& objectName) const;
  QWidget* measurePanel() const { return measurePanel_.data(); }
  // The part of the measure panel shown now, in the toolbar, while it slides open or shut.
  QRect measurePanelShown() const;
  // The share of the measure panel's width shown; 0 before the ruler was ever on.
  double _measureWidthFactor() const { return _measureCtrl ? _measureCtrl->factor() : 0; }
  QScrollArea* buttonScroll() const { return scroll_; }

  void _onDrag(double dy);
  void _chiudiStrumenti();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void buildColumn();
  void layoutChrome();
  // The open movable popups of this window, in the toolbar's coordinates.
  std::vector<QRect> openPopupRects();
  void openPopup(const std::function<void()>& command);
  void onTextTap();
  void apriChiudiStrumento(const QString& id, const QString& titleKey, const WidgetKey& anchor);
  void apriChiudiAnalizzaForme();
  void updateMeasurePanel();
  void runMeasurePanel(bool on, bool firstBuild);
  void wire();

  ToolbarServices services_;
  Callbacks callbacks_;
  double _dragOffset = 0;
  DoppioTocco _doubleTap;
  WidgetKey aiToolsKey_;
  WidgetKey simulationKey_;
  WidgetKey shapeAnalysisKey_;
  QWidget* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<ToolbarButton*> buttons_;
  QPointer<QWidget> measurePanel_;
  // Clips the measure panel to the width it has slid open to, from the toolbar leftwards.
  QWidget* measureClip_ = nullptr;
  // Made the first time the ruler is on; at 1 when the toolbar comes with the ruler on.
  std::unique_ptr<PanelSlide> _measureCtrl;
  // Whether the ruler was on at the last build.
  std::optional<bool> measureWasOn_;
  std::vector<ProviderSubscription> watches_;
  ListenerSubscription popupsSubscription_;
};

}  // namespace orv::ui
