#include "platform/src/json/json_box.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/src/json/json.h"

namespace orv {
namespace {

TEST(JsonBox, CopiesAreDeepAndCompareByValue) {
  JsonBox a(Json{{"k", 1}});
  JsonBox b = a;
  (*b)["k"] = 2;
  EXPECT_EQ((*a)["k"], 1);
  EXPECT_FALSE(a == b);
  b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(dumpJson(*b), R"({"k":1})");
}

TEST(JsonBox, EmptyAndMovedFromBoxesReadAsNull) {
  JsonBox empty;
  EXPECT_TRUE(empty->is_null());
  EXPECT_TRUE(empty == JsonBox(Json()));
  EXPECT_FALSE(empty == JsonBox::object());
  JsonBox from(Json::array({1, 2}));
  JsonBox to = std::move(from);
  EXPECT_TRUE(from->is_null());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(to->size(), 2u);
  *from = "again";
  EXPECT_EQ(*from, "again");
}

TEST(JsonBox, WritesAsTheValueItHolds) {
  const JsonBox box(Json{{"a", Json::array({1})}});
  const Json list = std::vector<JsonBox>{box, JsonBox()};
  EXPECT_EQ(dumpJson(list), R"([{"a":[1]},null])");
  Json out = Json::object();
  out["held"] = box;
  EXPECT_TRUE(box == out["held"]);
  EXPECT_TRUE(box == (Json{{"a", Json::array({1})}}));
  EXPECT_TRUE((Json{{"a", Json::array({1})}}) == box);
}

}  // namespace
}  // namespace orv
