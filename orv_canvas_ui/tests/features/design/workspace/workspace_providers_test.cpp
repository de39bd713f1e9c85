#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_section_state.h"

namespace orv::ui {
namespace {

TEST(WorkspaceSectionState, CopiesKeepTheSectionAndHideTheChips) {
  const WorkspaceSectionState shown{.active = WorkspaceMegaSection::stencil, .navVisible = true};
  EXPECT_EQ(shown.copyWith(), (WorkspaceSectionState{WorkspaceMegaSection::stencil, false}));
  EXPECT_EQ(shown.copyWith(WorkspaceMegaSection::portfolio),
            (WorkspaceSectionState{WorkspaceMegaSection::portfolio, false}));
  WorkspaceSectionNotifier notifier;
  EXPECT_EQ(notifier.state().active, WorkspaceMegaSection::editor);
  EXPECT_EQ(notifier.select(WorkspaceMegaSection::manichino).active, WorkspaceMegaSection::manichino);
  EXPECT_EQ(notifier.hideNav().active, WorkspaceMegaSection::manichino);
}

TEST(CanvasBackController, OverlaysCloseNewestFirstAndRemoversTakeOnlyTheirOwn) {
  CanvasBackController back;
  std::vector<int> closed;
  auto removeFirst = back.registerOverlay([&] { closed.push_back(1); });
  back.registerOverlay([&] { closed.push_back(2); });
  back.registerOverlay([&] { closed.push_back(3); });
  removeFirst();
  removeFirst();  // twice is harmless
  EXPECT_TRUE(back._closeTopOverlay());
  EXPECT_TRUE(back._closeTopOverlay());
  EXPECT_FALSE(back._closeTopOverlay());
  EXPECT_EQ(closed, (std::vector<int>{3, 2}));

  CanvasBackController::Step late;
  {
    CanvasBackController gone;
    late = gone.registerOverlay([] {});
  }
  late();  // the controller is gone: nothing to remove
}

}  // namespace
}  // namespace orv::ui
