#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva.h"

namespace orv::ui {
namespace {

TEST(GuideProspettiva, CopiesKeepTheModeAndReplaceOnlyWhatIsGiven) {
  const GuideProspettiva guide(ModoProspettiva::duePunti, {QPointF(7, 37), QPointF(93, 37)}, true);

  const GuideProspettiva moved = guide.copyWith(std::vector<QPointF>{QPointF(1, 2), QPointF(3, 4)});
  EXPECT_EQ(moved.modo(), ModoProspettiva::duePunti);
  EXPECT_EQ(moved.punti(), (std::vector<QPointF>{QPointF(1, 2), QPointF(3, 4)}));
  EXPECT_TRUE(moved.aggancia());

  const GuideProspettiva loose = guide.copyWith(std::nullopt, false);
  EXPECT_EQ(loose.punti(), guide.punti());
  EXPECT_FALSE(loose.aggancia());
  EXPECT_EQ(guide.copyWith(), guide);
}

}  // namespace
}  // namespace orv::ui
