#include "orv_design_core/src/mannequin/mannequin_rig.h"

namespace orv {

MannequinPose MannequinRig::defaultHumanPose() {
  using J = MannequinJointId;
  return _poseMap({
      {J::lShoulder, {0.12, 0.42, 0}},
      {J::lElbow, {0, 0.62, 0}},
      {J::rShoulder, {-0.12, 0.42, 0}},
      {J::rElbow, {0, 0.62, 0}},
      {J::lHip, {0.06, 0, 0}},
      {J::rHip, {-0.06, 0, 0}},
  });
}

MannequinPose MannequinRig::_poseMap(const std::map<MannequinJointId, MannequinJointAngles>& partial) {
  MannequinPose pose;
  for (int i = 0; i <= static_cast<int>(MannequinJointId::rAnkle); ++i) {
    const auto joint = static_cast<MannequinJointId>(i);
    const auto found = partial.find(joint);
    pose.joints[joint] = found == partial.end() ? MannequinJointAngles{} : found->second;
  }
  return pose;
}

}  // namespace orv
