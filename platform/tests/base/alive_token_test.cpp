#include "platform/src/base/alive_token.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

TEST(AliveToken, FollowsItsFlagThroughKillAndDestruction) {
  auto flag = std::make_unique<AliveFlag>();
  const AliveToken early = flag->token();
  EXPECT_TRUE(early.isAlive());
  EXPECT_TRUE(static_cast<bool>(early));

  flag->kill();
  EXPECT_FALSE(early.isAlive());
  EXPECT_FALSE(flag->token().isAlive());  // a token taken after kill is dead too

  auto other = std::make_unique<AliveFlag>();
  const AliveToken copy = [&] {
    AliveToken t = other->token();
    return t;
  }();
  other.reset();
  EXPECT_FALSE(copy.isAlive());
  EXPECT_FALSE(AliveToken().isAlive());
}

}  // namespace
}  // namespace orv
