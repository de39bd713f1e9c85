#include "orv_canvas_ui/src/features/design/screen/images/image_cmd_state.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

CanvasCommandPtr command() {
  return std::make_shared<const CanvasCommand>(CanvasCommandKind::imageRaster, std::nullopt, Json::object());
}

TEST(ImageCmdState, ThePersistableTailStartsAfterTheNewestFailedCommand) {
  const std::vector<CanvasCommandPtr> tail = {command(), command(), command(), command()};
  const CanvasCommandPtr outside = command();
  struct Case {
    std::vector<CanvasCommandPtr> failed;
    size_t kept;
  };
  const std::vector<Case> cases = {
      {{}, 4},                  // nothing failed: the whole tail
      {{outside}, 4},           // a failure the tail no longer holds
      {{tail[1]}, 2},           // only what is newer than the failed command
      {{tail[2], tail[0]}, 1},  // the newest failure counts, whatever order they failed in
      {{tail[3]}, 0},           // the newest command failed: nothing
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ImageCmdState state;
    state.failedCommands = cases[i].failed;
    const std::vector<CanvasCommandPtr> kept = state.persistableTail(tail);
    ASSERT_EQ(kept.size(), cases[i].kept) << i;
    for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(kept[k], tail[tail.size() - kept.size() + k]) << i;
  }
}

}  // namespace
}  // namespace orv::ui
