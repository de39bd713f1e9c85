#pragma once

// The tool column at the left edge of the workspace: brush, eraser and select with their
// second-tap popups and hints, symmetry, the AI slot with its badge, the layer strip and
// the section chips. It acts only through the bridge's commands and the callbacks it is
// given, and shows what the bridge last published.

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"
#include "platform/src/base/change_notifier.h"

class QScrollArea;

namespace orv::ui {

struct DesignScreenBridge;
class ToolbarButton;
class SpiegazioneAlToccoLungo;

enum class _LeftExpandSlot { none, ai, select, symmetry, sections };

class UnifiedLeftToolbar : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  static constexpr double kBaseTop = 48;
  static constexpr int kRows = 8;

  struct Callbacks {
    std::function<void(const QString& mode)> onSelectMode;
    std::function<void(WorkspaceMegaSection)> onSection;
  };

  UnifiedLeftToolbar(ToolbarServices services, Callbacks callbacks, QWidget* parent = nullptr);
  ~UnifiedLeftToolbar() override;

  // Reads the bridge again and shows it.
  void refresh();
  // The buttons' tooltips in the language of the nearest string table (after a new language).
  void _rinnovaTesti();

  _LeftExpandSlot expanded() const { return _expanded; }
  double dragOffset() const { return _dragOffset; }
  const QString& lastSymmetryMode() const { return _lastSymmetryMode; }
  bool layerStripShown() const { return _showLayerStrip.value(); }
  double top() const;
  ToolbarButton* button(const QString& objectName) const;
  QWidget* expandCard() const { return expandCard_.data(); }
  // The share of the expand card's width shown while it slides open or shut.
  double _widthFactor() const { return _ctrl.factor(); }
  // The part of the expand card shown now, in the toolbar.
  QRect expandCardShown() const;
  QWidget* layerStrip() const { return layerStrip_.data(); }
  BrushSecondTapHint& brushHint() { return _brushHint; }
  BrushSecondTapHint& eraserHint() { return _eraserHint; }
  BrushSecondTapHint& selectHint() { return _selectHint; }
  bool tapWindowsIdle() const;

  void _toggle(_LeftExpandSlot slot);
  void _collapse();
  void _onDrag(double dy);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void buildColumn();
  void layoutChrome();
  void openSlotPanel(_LeftExpandSlot slot);
  void openPopup(const std::function<void()>& command);
  void buildExpandCard();
  void buildLayerStrip();
  void updateExpandHighlights();
  bool symmetryOn() const;
  // Back and Escape close the open card or strip, newest first, before the workspace's own
  // back; the entry goes as the card or strip closes another way.
  void closeOnBack(CanvasBackController::Step& release, bool open, CanvasBackController::Step close);
  struct ToolTap {
    TimerHandle& timer;
    BrushSecondTapHint& hint;
    bool active;
    QString tool;
    const WidgetKey* anchor;
    std::function<void()> popup;
    bool selectOnSecondTap;
  };
  void toolTap(const ToolTap& tap);
  void onBrushTap();
  void onEraserTap();
  void onSelectTap();
  void onSymmetryTap();
  void livelloLibero();
  void dropBrushPuck(QPoint faceTopLeft, double pathLength);

  ToolbarServices services_;
  Callbacks callbacks_;
  _LeftExpandSlot _expanded = _LeftExpandSlot::none;
  double _dragOffset = 0;
  QString _lastSymmetryMode = QStringLiteral("sym_v");
  TimerHandle _brushTapTimer;
  TimerHandle _eraserTapTimer;
  TimerHandle _selectTapTimer;
  BrushSecondTapHint _brushHint;
  BrushSecondTapHint _eraserHint;
  BrushSecondTapHint _selectHint;
  WidgetKey _selectKey;
  DoppioTocco _doubleTap;
  ValueNotifier<bool> _showLayerStrip{false};
  ListenerSubscription stripSubscription_;
  PanelSlide _ctrl;
  CanvasBackController::Step releaseExpandBack_;
  CanvasBackController::Step releaseStripBack_;

  QWidget* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  // Clips the expand card to the width it has slid open to.
  QWidget* expandClip_ = nullptr;
  std::vector<ToolbarButton*> buttons_;
  QPointer<QWidget> expandCard_;
  QPointer<QWidget> layerStrip_;
  std::vector<std::pair<ToolbarButton*, std::function<bool(const DesignScreenBridge&)>>> expandHighlights_;
  QPointer<QWidget> axisStepper_;
  std::vector<ProviderSubscription> watches_;
};

}  // namespace orv::ui
