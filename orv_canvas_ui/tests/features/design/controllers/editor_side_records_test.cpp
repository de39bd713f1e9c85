#include "orv_canvas_ui/src/features/design/controllers/editor_side_records.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::ui {
namespace {

struct Counts {
  int value = 0;
};
struct Marks {
  int value = 0;
};

TEST(EditorSideRecords, OneRecordOfEachTypeForOneEditorAndFreshOnesForAnother) {
  auto first = std::make_unique<EditorSideRecords>();
  first->get<Counts>()->value = 3;
  EXPECT_EQ(first->get<Counts>()->value, 3);
  EXPECT_EQ(first->get<Counts>(), first->get<Counts>());
  EXPECT_EQ(first->get<Marks>()->value, 0);

  EditorSideRecords second;
  EXPECT_EQ(second.get<Counts>()->value, 0);

  // A holder keeps its record past the editor; the next editor starts afresh.
  std::shared_ptr<Counts> kept = first->get<Counts>();
  first.reset();
  EXPECT_EQ(kept->value, 3);
  auto next = std::make_unique<EditorSideRecords>();
  EXPECT_EQ(next->get<Counts>()->value, 0);
}

}  // namespace
}  // namespace orv::ui
