#include "orv_canvas_ui/src/features/design/tool/editor_session.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/chrome/chrome_controller.h"
#include "orv_canvas_ui/src/features/design/tool/tool_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_controller.h"

namespace orv::ui {
namespace {

struct Watched {
  ManualFrameScheduler frames;
  std::shared_ptr<ToolController> tools = std::make_shared<ToolController>(&frames);
  std::vector<ToolState> published;
  Watched() {
    tools->build();
    tools->addListener([this] { published.push_back(tools->state()); });
  }
};

TEST(EditorSession, WritesOutsideAFramePublishAtOnce) {
  Watched w;
  auto screen = std::make_shared<int>(1);
  auto session = w.tools->attach(screen);
  session->write(session->value().copyWith({.tool = DrawTool::pen}));
  ASSERT_EQ(w.published.size(), 1u);
  EXPECT_EQ(w.tools->state().tool, DrawTool::pen);
}

TEST(EditorSession, WritesDuringABuildPublishTheLastOnceAfterTheFrame) {
  Watched w;
  auto session = w.tools->attach(std::make_shared<int>(1));
  auto build = w.frames.addPersistentFrameCallback([&] {
    if (!w.frames.isBuilding()) return;
    for (double width : {3.0, 4.0, 5.0}) session->write(session->value().copyWith({.penWidth = width}));
    // The editor reads its own writes at once; watchers do not see them yet.
    EXPECT_DOUBLE_EQ(session->value().penWidth, 5.0);
    EXPECT_DOUBLE_EQ(w.tools->state().penWidth, 2.5);
  });
  w.frames.pumpFrame();
  ASSERT_EQ(w.published.size(), 1u);
  EXPECT_DOUBLE_EQ(w.published[0].penWidth, 5.0);
  EXPECT_FALSE(w.tools->isPublishScheduled());
}

TEST(EditorSession, SecondScreenGetsInitialStateAndOldWritesAreDropped) {
  Watched w;
  auto first = std::make_shared<int>(1);
  auto oldSession = w.tools->attach(first);
  oldSession->write(oldSession->value().copyWith({.tool = DrawTool::machine}));
  EXPECT_EQ(w.tools->attach(first), oldSession);

  auto second = std::make_shared<int>(2);
  auto fresh = w.tools->attach(second);
  EXPECT_NE(fresh, oldSession);
  EXPECT_EQ(w.tools->state(), ToolState::initial());
  EXPECT_EQ(w.tools->state().brushId, QStringLiteral("pen.tip.rl7"));
  const std::size_t before = w.published.size();
  oldSession->write(oldSession->value().copyWith({.tool = DrawTool::text}));
  EXPECT_EQ(w.published.size(), before);
  EXPECT_EQ(w.tools->state().tool, DrawTool::pan);
}

TEST(EditorSession, ANewScreenAtAReusedAddressIsStillANewScreen) {
  Watched w;
  auto first = std::make_shared<int>(1);
  auto session = w.tools->attach(first);
  session->write(session->value().copyWith({.tool = DrawTool::pen}));
  first.reset();
  auto second = std::make_shared<int>(2);  // may take the freed address
  EXPECT_NE(w.tools->attach(second), session);
}

TEST(EditorSession, DisposedNotifierDropsPendingPublish) {
  Watched w;
  auto session = w.tools->attach(std::make_shared<int>(1));
  auto build = w.frames.addPersistentFrameCallback([&] {
    if (w.frames.isBuilding()) {
      session->write(session->value().copyWith({.penWidth = 9.0}));
      w.tools->markDisposed();
    }
  });
  w.frames.pumpFrame();
  EXPECT_TRUE(w.published.empty());
  EXPECT_DOUBLE_EQ(session->value().penWidth, 9.0);
}

TEST(ChromeController, StartsFromInitialChrome) {
  ChromeController chrome(nullptr);
  EXPECT_EQ(chrome.build(), ChromeState::initial());
  auto session = chrome.attach(std::make_shared<int>(1));
  session->write(session->value().copyWith({.eyedropperActive = true}));
  EXPECT_TRUE(chrome.state().eyedropperActive);
}

TEST(ViewportController, FreshSessionPerScreen) {
  ViewportController controller;
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
  auto first = controller.attach(a);
  EXPECT_EQ(controller.attach(a), first);
  auto second = controller.attach(b);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->isDisposed());
  EXPECT_DOUBLE_EQ(second->scale(), 1.0);
  EXPECT_EQ(second->transformEpoch().value(), 0);
}

}  // namespace
}  // namespace orv::ui
