#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(ManichinoToolbarFrame, EntriesStackInFortyOnePixelRowsWithADividerBetweenEveryTwo) {
  ManichinoToolbarFrame frame;
  auto* grip = new ManichinoToolbarGrip(&frame);
  auto* second = new QWidget(&frame);
  second->setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
  auto* third = new QWidget(&frame);
  third->setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
  for (QWidget* entry : {static_cast<QWidget*>(grip), second, third}) frame.addEntry(entry);
  frame.adjustSize();
  EXPECT_EQ(frame.findChildren<ManichinoToolbarDivider*>().size(), 2);
  EXPECT_EQ(grip->size(), QSize(40, 40)) << "an 18 px icon with 11 px above and below";
  EXPECT_EQ(second->y(), kManichinoToolbarRow);
  EXPECT_EQ(third->y(), 2 * kManichinoToolbarRow);
  EXPECT_EQ(frame.height(), 3 * kManichinoToolbarRow - 1);
}

}  // namespace
}  // namespace orv::ui
