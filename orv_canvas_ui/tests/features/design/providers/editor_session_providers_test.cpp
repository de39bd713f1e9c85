#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {
namespace {

struct Container {
  ManualFrameScheduler frames;
  ProviderContainer container{{frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
};

TEST(EditorSessionProviders, WatchersSeeOnePublishAfterABusyFrame) {
  Container c;
  auto screen = std::make_shared<int>(1);
  auto session = c.container.notifier(toolStateProvider)->attach(screen);
  std::vector<ToolState> seen;
  auto watch = c.container.watch(toolStateProvider, [&](const ToolState& s) { seen.push_back(s); });
  auto build = c.frames.addPersistentFrameCallback([&] {
    session->write(session->value().copyWith({.tool = DrawTool::pen}));
    session->write(session->value().copyWith({.tool = DrawTool::eraser}));
  });
  c.frames.pumpFrame();
  build.reset();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tool, DrawTool::eraser);
  EXPECT_EQ(c.container.read(toolStateProvider).tool, DrawTool::eraser);
}

TEST(EditorSessionProviders, RemountedEditorStartsFresh) {
  Container c;
  auto first = std::make_shared<int>(1);
  auto tool = c.container.notifier(toolStateProvider)->attach(first);
  auto chrome = c.container.notifier(chromeStateProvider)->attach(first);
  auto view = c.container.read(viewportControllerProvider)->attach(first);
  tool->write(tool->value().copyWith({.tool = DrawTool::machine}));
  chrome->write(chrome->value().copyWith({.navSection = DesignNavSection::mannequin}));

  auto second = std::make_shared<int>(2);
  c.container.notifier(toolStateProvider)->attach(second);
  c.container.notifier(chromeStateProvider)->attach(second);
  EXPECT_EQ(c.container.read(toolStateProvider), ToolState::initial());
  EXPECT_EQ(c.container.read(chromeStateProvider), ChromeState::initial());
  EXPECT_NE(c.container.read(viewportControllerProvider)->attach(second), view);
}

TEST(EditorSessionProviders, DisposingTheContainerDisposesTheViewport) {
  Container c;
  auto view = c.container.read(viewportControllerProvider)->attach(std::make_shared<int>(1));
  c.container.dispose();
  EXPECT_TRUE(view->isDisposed());
}

}  // namespace
}  // namespace orv::ui
