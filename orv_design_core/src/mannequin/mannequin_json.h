#pragma once

// The JSON forms of the mannequin's pose, body shape and camera, as the project keeps
// them. Writers write every key; readers take a missing or null key as its default and
// fail on a value of the wrong type.

#include <QString>
#include <optional>

#include "orv_design_core/src/mannequin/mannequin_body_shape.h"
#include "orv_design_core/src/mannequin/mannequin_camera.h"
#include "orv_design_core/src/mannequin/mannequin_display_mode.h"
#include "orv_design_core/src/mannequin/mannequin_pose.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

QString mannequinJointName(MannequinJointId joint);
// The text forms, as "MannequinJointId.head" and "MannequinDisplayMode.statue".
QString mannequinJointIdText(MannequinJointId joint);
QString mannequinDisplayModeText(MannequinDisplayMode mode);

Json mannequinPoseToJson(const MannequinPose& pose);
// A pose with no readable joint is the default human pose.
std::optional<MannequinPose> mannequinPoseFromJson(const Json& value);

Json mannequinBodyShapeToJson(const MannequinBodyShape& shape);
std::optional<MannequinBodyShape> mannequinBodyShapeFromJson(const Json& value);

Json mannequinCameraToJson(const MannequinCamera& camera);
// None (a null value) gives the default camera.
std::optional<MannequinCamera> mannequinCameraFromJson(const Json& value);

}  // namespace orv
