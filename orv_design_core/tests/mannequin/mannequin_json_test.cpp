#include "orv_design_core/src/mannequin/mannequin_json.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/mannequin/mannequin_rig.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

using J = MannequinJointId;

TEST(MannequinJson, APoseWithNoReadableJointIsTheDefaultHumanPose) {
  for (const char* text : {R"({})", R"({"joints": {}})", R"({"joints": null})", R"({"joints": {"tail": {}}})",
                           R"({"joints": {"head": 3}})"}) {
    const std::optional<MannequinPose> pose = mannequinPoseFromJson(Json::parse(text));
    ASSERT_TRUE(pose) << text;
    EXPECT_EQ(*pose, MannequinRig::defaultHumanPose()) << text;
  }
  const std::optional<MannequinPose> elbow =
      mannequinPoseFromJson(Json::parse(R"({"joints": {"lElbow": {"pitch": 1}}})"));
  ASSERT_TRUE(elbow);
  ASSERT_EQ(elbow->joints.size(), 1u);
  EXPECT_EQ(elbow->joints.at(J::lElbow), (MannequinJointAngles{0, 1.0, 0}));

  const Json written = mannequinPoseToJson(MannequinRig::defaultHumanPose());
  EXPECT_EQ(written["joints"].begin().key(), "head");
  EXPECT_TRUE(written["joints"]["lShoulder"]["pitch"].is_number_float());
  EXPECT_EQ(mannequinPoseFromJson(written), MannequinRig::defaultHumanPose());
}

TEST(MannequinJson, ShapeAndCameraFillTheirMissingKeysAndRefuseTheWrongType) {
  EXPECT_EQ(mannequinBodyShapeFromJson(Json::object()), (MannequinBodyShape{1, 1, 1, 1, 1}));
  for (const char* text : {"null", "{}"}) {
    const std::optional<MannequinCamera> camera = mannequinCameraFromJson(Json::parse(text));
    ASSERT_TRUE(camera) << text;
    EXPECT_EQ(*camera, (MannequinCamera{0.42, 0.18, 2.6})) << text;
  }
  EXPECT_EQ(mannequinCameraFromJson(Json::parse(R"({"distance": 4})")), (MannequinCamera{0.42, 0.18, 4.0}));
  EXPECT_FALSE(mannequinCameraFromJson(Json::parse(R"({"azimuth": "0.4"})")));
  EXPECT_FALSE(mannequinBodyShapeFromJson(Json::parse(R"({"hipScale": true})")));
  EXPECT_FALSE(mannequinPoseFromJson(Json::parse(R"({"joints": [1]})")));
  EXPECT_FALSE(mannequinPoseFromJson(Json::parse(R"({"joints": {"head": {"yaw": "x"}}})")));
}

TEST(MannequinJson, JointsAndDisplayModesHaveTheirTypeNameBeforeTheValueName) {
  EXPECT_EQ(mannequinJointIdText(J::head), QStringLiteral("MannequinJointId.head"));
  EXPECT_EQ(mannequinJointIdText(J::rAnkle), QStringLiteral("MannequinJointId.rAnkle"));
  EXPECT_EQ(mannequinDisplayModeText(MannequinDisplayMode::human),
            QStringLiteral("MannequinDisplayMode.human"));
  EXPECT_EQ(mannequinDisplayModeText(MannequinDisplayMode::statue),
            QStringLiteral("MannequinDisplayMode.statue"));
}

}  // namespace
}  // namespace orv
