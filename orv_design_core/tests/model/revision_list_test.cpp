#include "orv_design_core/src/model/revision_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct Contato {
  int n = 0;
  RevisionList<int> list{std::make_shared<std::vector<int>>(std::vector<int>{3, 1, 2}), [this] { ++n; }};
};

TEST(RevisionList, EveryChangeReportsOnceEvenWhenNothingChanged) {
  Contato c;
  c.list.add(4);
  c.list.addAll({5, 6});
  c.list.insert(0, 0);
  EXPECT_TRUE(c.list.remove(5));
  EXPECT_FALSE(c.list.remove(42));
  EXPECT_EQ(c.list.removeAt(0), 0);
  EXPECT_EQ(c.list.removeLast(), 6);
  c.list.set(0, 9);
  c.list.removeWhere([](const int& v) { return v == 100; });
  c.list.sort();
  c.list.fillRange(0, 1, 7);
  c.list.setRange(1, 3, {8, 8, 8}, 1);
  c.list.removeRange(0, 0);
  c.list.setLength(3);
  EXPECT_EQ(c.n, 14);
  EXPECT_EQ(c.list.items(), (std::vector<int>{7, 8, 8}));
  c.list.clear();
  c.list.clear();
  EXPECT_EQ(c.n, 16);
  // Reading reports nothing.
  (void)c.list.length();
  for (int v : c.list) (void)v;
  EXPECT_EQ(c.n, 16);
}

TEST(RevisionList, FailingOperationsThrowBeforeReporting) {
  Contato c;
  EXPECT_THROW(c.list.removeAt(3), std::out_of_range);
  EXPECT_THROW(c.list.insert(4, 0), std::out_of_range);
  EXPECT_THROW(c.list.set(3, 0), std::out_of_range);
  EXPECT_THROW(c.list.removeRange(2, 1), std::out_of_range);
  EXPECT_THROW(c.list.setRange(0, 3, {1}), std::out_of_range);
  EXPECT_THROW(c.list.setLength(4), std::out_of_range);
  EXPECT_THROW(c.list[3], std::out_of_range);
  RevisionList<int> vuota(nullptr, [&] { ++c.n; });
  EXPECT_THROW(vuota.removeLast(), std::out_of_range);
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.list.items(), (std::vector<int>{3, 1, 2}));
}

TEST(RevisionList, WrappersNeverNest) {
  Contato c;
  RevisionList<int> altro(c.list, {});
  EXPECT_EQ(altro.inner(), c.list.inner());
  EXPECT_FALSE(altro.reportsChanges());
  RevisionList<int> terzo(std::make_shared<std::vector<int>>(std::vector<int>{1}), {});
  c.list.rebind(terzo);
  EXPECT_EQ(c.list.inner(), terzo.inner());
  EXPECT_EQ(c.n, 1);
  terzo.add(2);
  EXPECT_EQ(c.list.length(), 2u);
  EXPECT_EQ(c.n, 1);
}

}  // namespace
}  // namespace orv
