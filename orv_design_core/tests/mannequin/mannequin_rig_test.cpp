#include <gtest/gtest.h>

#include "orv_design_core/src/mannequin/mannequin_rig.h"

namespace orv {
namespace {

using J = MannequinJointId;

TEST(MannequinRig, DefaultHumanPoseHoldsEveryJointInOrder) {
  const MannequinPose pose = MannequinRig::defaultHumanPose();
  ASSERT_EQ(pose.joints.size(), 17u);
  int expected = 0;
  for (const auto& [joint, angles] : pose.joints) EXPECT_EQ(static_cast<int>(joint), expected++);

  const std::map<J, MannequinJointAngles> raised = {
      {J::lShoulder, {0.12, 0.42, 0}}, {J::lElbow, {0, 0.62, 0}}, {J::rShoulder, {-0.12, 0.42, 0}},
      {J::rElbow, {0, 0.62, 0}},       {J::lHip, {0.06, 0, 0}},   {J::rHip, {-0.06, 0, 0}},
  };
  for (const auto& [joint, angles] : pose.joints) {
    const auto found = raised.find(joint);
    EXPECT_EQ(angles, found == raised.end() ? MannequinJointAngles{} : found->second)
        << static_cast<int>(joint);
  }
}

TEST(MannequinRig, PoseMapFillsTheMissingJointsWithZeroAngles) {
  const MannequinPose pose = MannequinRig::_poseMap({{J::rAnkle, {1, 2, 3}}});
  ASSERT_EQ(pose.joints.size(), 17u);
  EXPECT_EQ(pose.joints.at(J::rAnkle), (MannequinJointAngles{1, 2, 3}));
  EXPECT_EQ(pose.joints.at(J::head), MannequinJointAngles{});
}

}  // namespace
}  // namespace orv
