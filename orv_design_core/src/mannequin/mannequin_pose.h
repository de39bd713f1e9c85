#pragma once

// A mannequin pose: the angles of each joint that has its own.

#include <map>

namespace orv {

// The joints of the mannequin, in the order poses are read and filled.
enum class MannequinJointId {
  head,
  neck,
  chest,
  spine,
  pelvis,
  lShoulder,
  lElbow,
  lWrist,
  rShoulder,
  rElbow,
  rWrist,
  lHip,
  lKnee,
  lAnkle,
  rHip,
  rKnee,
  rAnkle,
};

struct MannequinJointAngles {
  double yaw = 0;
  double pitch = 0;
  double roll = 0;
  friend bool operator==(const MannequinJointAngles&, const MannequinJointAngles&) = default;
};

struct MannequinPose {
  // Keyed by joint, so the joints always list in their fixed order; a joint that is not
  // here has no angles of its own.
  std::map<MannequinJointId, MannequinJointAngles> joints;
  friend bool operator==(const MannequinPose&, const MannequinPose&) = default;
};

}  // namespace orv
