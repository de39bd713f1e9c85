#pragma once

// The built-in human mannequin's poses.

#include "orv_design_core/src/mannequin/mannequin_pose.h"

namespace orv {

class MannequinRig {
 public:
  // All 17 joints, at rest but for slightly raised arms and parted hips.
  static MannequinPose defaultHumanPose();
  // Every joint in order: its angles from the given map, zero for the missing ones.
  static MannequinPose _poseMap(const std::map<MannequinJointId, MannequinJointAngles>& partial);
};

}  // namespace orv
