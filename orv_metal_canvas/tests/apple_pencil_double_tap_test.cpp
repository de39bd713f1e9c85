#include "orv_metal_canvas/src/apple_pencil_double_tap.h"

#include <gtest/gtest.h>

#include <vector>

#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

using P = PencilTapPreference;

TEST(ApplePencilDoubleTap, DoubleTapsReachEveryRegistrationWithTheParsedAction) {
  std::vector<P> seen;
  const auto f = [&](P p) { seen.push_back(p); };
  const auto a = ApplePencilDoubleTap::addListener(f);
  const auto b = ApplePencilDoubleTap::addListener(f);
  EXPECT_TRUE(ApplePencilDoubleTap::handlerInstalled());
  struct Case {
    Json args;
    P want;
  };
  for (const Case& c : {Case{Json{{"action", "switchEraser"}}, P::switchEraser},
                        Case{Json{{"action", "SwitchEraser"}}, P::other}, Case{Json::object(), P::other},
                        Case{Json(3), P::other}, Case{Json{{"action", 1}}, P::other}}) {
    seen.clear();
    EXPECT_EQ(ApplePencilDoubleTap::handleCall({"doubleTap", c.args}), nullptr);
    EXPECT_EQ(seen, (std::vector<P>{c.want, c.want})) << c.args.dump();
  }
  ApplePencilDoubleTap::removeListener(a);
  seen.clear();
  ApplePencilDoubleTap::handleCall({"doubleTap", Json{{"action", "ignore"}}});
  EXPECT_EQ(seen, std::vector<P>{P::ignore});
  ApplePencilDoubleTap::removeListener(b);
}

TEST(ApplePencilDoubleTap, SqueezeGivesThePointOnlyWhenBothNumbersArePresent) {
  std::vector<std::optional<QPointF>> seen;
  ApplePencilDoubleTap::Id self = 0;
  self = ApplePencilDoubleTap::addSqueezeListener([&](std::optional<QPointF> p) {
    seen.push_back(p);
    ApplePencilDoubleTap::removeSqueezeListener(self);  // removing itself while called
  });
  const auto other =
      ApplePencilDoubleTap::addSqueezeListener([&](std::optional<QPointF> p) { seen.push_back(p); });
  ApplePencilDoubleTap::handleCall({"squeeze", Json{{"x", 10}, {"y", "5"}}});
  EXPECT_EQ(seen, (std::vector<std::optional<QPointF>>{std::nullopt, std::nullopt}));
  seen.clear();
  ApplePencilDoubleTap::handleCall({"squeeze", Json{{"x", 10}, {"y", 5.5}}});
  EXPECT_EQ(seen, (std::vector<std::optional<QPointF>>{QPointF(10, 5.5)}));
  EXPECT_EQ(ApplePencilDoubleTap::handleCall({"other", nullptr}), nullptr);
  ApplePencilDoubleTap::removeSqueezeListener(other);
}

}  // namespace
}  // namespace orv::metal
