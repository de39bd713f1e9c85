#include "orv_design_core/src/mannequin/mannequin_json.h"

#include <array>

#include "orv_design_core/src/mannequin/mannequin_rig.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

constexpr std::array<const char*, 17> kJointNames{
    "head",   "neck",   "chest", "spine", "pelvis", "lShoulder", "lElbow", "lWrist", "rShoulder",
    "rElbow", "rWrist", "lHip",  "lKnee", "lAnkle", "rHip",      "rKnee",  "rAnkle",
};

// The number under the key, the fallback when it is missing or null, none when it is
// something else.
std::optional<double> numberOr(const Json& object, const char* key, double fallback) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Reads every key of a record of doubles in one go; none when any of them is of the
// wrong type.
template <typename Record, std::size_t N>
std::optional<Record> readDoubles(const Json& value, Record record,
                                  const std::array<std::pair<const char*, double Record::*>, N>& keys) {
  if (!value.is_object()) return std::nullopt;
  for (const auto& [key, member] : keys) {
    const std::optional<double> number = numberOr(value, key, record.*member);
    if (!number) return std::nullopt;
    record.*member = *number;
  }
  return record;
}

template <typename Record, std::size_t N>
Json writeDoubles(const Record& record, const std::array<std::pair<const char*, double Record::*>, N>& keys) {
  Json out = Json::object();
  for (const auto& [key, member] : keys) out[key] = static_cast<double>(record.*member);
  return out;
}

const std::array<std::pair<const char*, double MannequinJointAngles::*>, 3> kAngleKeys{{
    {"yaw", &MannequinJointAngles::yaw},
    {"pitch", &MannequinJointAngles::pitch},
    {"roll", &MannequinJointAngles::roll},
}};

const std::array<std::pair<const char*, double MannequinBodyShape::*>, 5> kShapeKeys{{
    {"heightScale", &MannequinBodyShape::heightScale},
    {"shoulderScale", &MannequinBodyShape::shoulderScale},
    {"hipScale", &MannequinBodyShape::hipScale},
    {"limbThickness", &MannequinBodyShape::limbThickness},
    {"torsoLength", &MannequinBodyShape::torsoLength},
}};

const std::array<std::pair<const char*, double MannequinCamera::*>, 3> kCameraKeys{{
    {"azimuth", &MannequinCamera::azimuth},
    {"elevation", &MannequinCamera::elevation},
    {"distance", &MannequinCamera::distance},
}};

}  // namespace

QString mannequinJointName(MannequinJointId joint) {
  return QString::fromLatin1(kJointNames[static_cast<std::size_t>(joint)]);
}

QString mannequinJointIdText(MannequinJointId joint) {
  return QStringLiteral("MannequinJointId.") + mannequinJointName(joint);
}

QString mannequinDisplayModeText(MannequinDisplayMode mode) {
  return mode == MannequinDisplayMode::statue ? QStringLiteral("MannequinDisplayMode.statue")
                                              : QStringLiteral("MannequinDisplayMode.human");
}

Json mannequinPoseToJson(const MannequinPose& pose) {
  Json joints = Json::object();
  for (const auto& [joint, angles] : pose.joints) {
    joints[kJointNames[static_cast<std::size_t>(joint)]] = writeDoubles(angles, kAngleKeys);
  }
  Json out = Json::object();
  out["joints"] = std::move(joints);
  return out;
}

std::optional<MannequinPose> mannequinPoseFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  static const Json kEmpty = Json::object();
  const auto it = value.find("joints");
  const Json& joints = it == value.end() || it->is_null() ? kEmpty : *it;
  if (!joints.is_object()) return std::nullopt;
  MannequinPose pose;
  for (std::size_t i = 0; i < kJointNames.size(); ++i) {
    const auto entry = joints.find(kJointNames[i]);
    if (entry == joints.end() || !entry->is_object()) continue;
    const std::optional<MannequinJointAngles> angles =
        readDoubles(*entry, MannequinJointAngles{0, 0, 0}, kAngleKeys);
    if (!angles) return std::nullopt;
    pose.joints[static_cast<MannequinJointId>(i)] = *angles;
  }
  if (pose.joints.empty()) return MannequinRig::defaultHumanPose();
  return pose;
}

Json mannequinBodyShapeToJson(const MannequinBodyShape& shape) {
  return writeDoubles(shape, kShapeKeys);
}

std::optional<MannequinBodyShape> mannequinBodyShapeFromJson(const Json& value) {
  return readDoubles(value, MannequinBodyShape{}, kShapeKeys);
}

Json mannequinCameraToJson(const MannequinCamera& camera) {
  return writeDoubles(camera, kCameraKeys);
}

std::optional<MannequinCamera> mannequinCameraFromJson(const Json& value) {
  if (value.is_null()) return MannequinCamera{};
  return readDoubles(value, MannequinCamera{}, kCameraKeys);
}

}  // namespace orv
