#pragma once

// A window with the container, timers, plain preferences and haptics the workspace
// toolbars are built with, and a bridge whose commands record their calls.

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"

namespace orv::ui::testing {

struct ToolbarFixture {
  ManualTimerService timers{1'000'000};
  MemoryPreferences prefs;
  RecordingHaptics haptics;
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  QWidget window;
  QStringList calls;
  ToolState tool = ToolState::initial();

  ToolbarFixture() { window.resize(1000, 700); }

  ToolbarServices services() { return {container, timers, prefs, haptics}; }
  std::shared_ptr<DesignScreenBridge> bridge() { return container.read(designScreenBridgeProvider); }
  // An editor's commands: each records its name and argument; the tool ones change `tool`.
  void registerEditor() {
    const auto b = bridge();
    b->readTool = [this] { return tool; };
    b->selectCraftTool = [this](const QString& name) {
      calls << QStringLiteral("selectCraftTool:") + name;
      if (name == QLatin1String("brush")) tool.tool = DrawTool::pen;
      if (name == QLatin1String("eraser")) tool.tool = DrawTool::eraser;
      if (name == QLatin1String("pan")) tool.tool = DrawTool::pan;
      if (name == QLatin1String("text")) tool.tool = DrawTool::text;
      publish();
    };
    b->toggleBrushPopup = [this] { calls << QStringLiteral("toggleBrushPopup"); };
    b->toggleEraserPopup = [this] { calls << QStringLiteral("toggleEraserPopup"); };
    b->clearSymmetry = [this] { calls << QStringLiteral("clearSymmetry"); };
    b->stepSymmetryAxes = [this](int d) { calls << QStringLiteral("stepSymmetryAxes:%1").arg(d); };
    b->enterLayerFrameDrawMode = [this] { calls << QStringLiteral("enterLayerFrameDrawMode"); };
    for (auto* key : {&b->brushButtonKey, &b->eraserButtonKey, &b->colorButtonKey, &b->textButtonKey})
      *key = std::make_shared<WidgetKey>();
    publish();
  }
  void publish() {
    const auto epoch = container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
  }
  void show() {
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

}  // namespace orv::ui::testing
