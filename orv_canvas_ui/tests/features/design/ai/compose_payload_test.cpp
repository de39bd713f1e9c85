#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

TEST(CostruisciPayloadCompose, WritesEveryFieldInItsOrderThenTheTierFields) {
  const Json tier{{"image_model", "m"}, {"image_size", "1024x1024"}, {"prompt", "tier wins"}};
  const Json all = costruisciPayloadCompose(tier, {{"subject", "Edit", "AAA"}, {"detail", "Ref", "BBB"}}, "p",
                                            {.style = "fineline",
                                             .sessionId = "s1",
                                             .useRefs = {"r1", "r2"},
                                             .baseResult = "https://x/1.png",
                                             .maskBase64 = "MMM",
                                             .markupBase64 = "KKK"});
  EXPECT_EQ(keys(all), (std::vector<std::string>{"mode", "prompt", "style", "session_id", "images",
                                                 "use_refs", "base_result", "mask_base64", "markup_base64",
                                                 "image_model", "image_size"}));
  EXPECT_EQ(all["mode"], "compose");
  EXPECT_EQ(all["prompt"], "tier wins") << "a tier field overwrites a key of its name";
  EXPECT_EQ(all["images"][1], (Json{{"role", "detail"}, {"name", "Ref"}, {"image_base64", "BBB"}}));
  EXPECT_EQ(keys(all["images"][0]), (std::vector<std::string>{"role", "name", "image_base64"}));

  const Json bare = costruisciPayloadCompose(Json::object(), {}, "p", {.useRefs = {"r1"}});
  EXPECT_EQ(keys(bare), (std::vector<std::string>{"mode", "prompt"})) << "no use_refs without a session";
}

TEST(CostruisciPayloadCompose, RolesCarryTheirWireTextAndLabelKey) {
  EXPECT_EQ(aiComposeRoleWire(AiComposeRole::soggetto), "subject");
  EXPECT_EQ(aiComposeRoleWire(AiComposeRole::geometria), "geometry");
  EXPECT_EQ(aiComposeRoleLabelKey(AiComposeRole::stile), "design.componi_ruolo_stile");
  EXPECT_EQ(_codiceErrore("Exception: job_failed"), "job_failed");
  EXPECT_EQ(_codiceErrore("no Exception: here"), "no Exception: here");
}

}  // namespace
}  // namespace orv::ui
