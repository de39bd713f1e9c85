#include "orv_canvas_ui/src/features/design/ai/genera_payload.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/json_keys.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::keysOf;

TEST(GeneraPayload, TheTattooPromptSendsBothSpellingsInItsOrder) {
  const Json fields = _tattooPromptFields(QStringLiteral("fineline"), QStringLiteral("  una rosa \n"));
  ASSERT_EQ(keysOf(fields), std::vector<std::string>{"tattoo_prompt"});
  const Json& prompt = fields["tattoo_prompt"];
  EXPECT_EQ(keysOf(prompt),
            (std::vector<std::string>{"style", "placement", "mood", "lineweight", "line_weight", "subject",
                                      "colors", "skinTone", "skin_tone"}));
  EXPECT_EQ(prompt["style"], "fineline");
  EXPECT_EQ(prompt["subject"], "una rosa");
  EXPECT_EQ(prompt["lineweight"], 0.5);
  EXPECT_EQ(prompt["line_weight"], 0.5);
  EXPECT_EQ(prompt["skin_tone"], "");
}

TEST(GeneraPayload, ThePromptJoinsTheStylePromptFirstAndDropsEmptyParts) {
  const struct {
    const char* prompt;
    std::optional<QString> style;
    const char* expected;
  } cases[] = {
      {"rosa", QStringLiteral(" linee sottili "), "linee sottili, rosa"},
      {"  ", QStringLiteral("linee sottili"), "linee sottili"},
      {"rosa", std::nullopt, "rosa"},
      {" ", QStringLiteral(" "), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testoGenera(QString::fromUtf8(c.prompt), c.style), QString::fromUtf8(c.expected)) << c.prompt;
}

TEST(GeneraPayload, ThePayloadKeepsItsOrderAndTheOptionFieldsWinOverTheTierFields) {
  Json extra = imageGenFieldsForTier(ImageGenChoices{}, ImageGenTier::draft);
  Json options = Json::object();
  options["n"] = 4;
  options["image_n"] = 4;
  for (const auto& [key, value] : options.items()) extra[key] = value;
  const Json tattoo = _tattooPromptFields(QStringLiteral("blackwork"), QStringLiteral("koi"));
  const Json payload =
      payloadGenera(tattoo, extra, QStringLiteral("koi"), std::nullopt,
                    QStringLiteral("data:image/png;base64,AAAA"), QStringLiteral("blackwork"));
  EXPECT_EQ(keysOf(payload), (std::vector<std::string>{"mode", "style", "tattoo_prompt", "prompt",
                                                       "reference_image_base64", "image_model", "image_size",
                                                       "image_quality", "image_style", "image_n", "n"}));
  EXPECT_EQ(payload["mode"], "generate");
  EXPECT_EQ(payload["image_n"], 4) << "the tier's 1 is overridden";
  EXPECT_EQ(payload["n"], 4);

  const Json bare = payloadGenera(tattoo, Json::object(), QStringLiteral(" "), QStringLiteral(""),
                                  QStringLiteral(""), QStringLiteral("blackwork"));
  EXPECT_FALSE(bare.contains("prompt")) << "both prompts empty";
  EXPECT_FALSE(bare.contains("reference_image_base64")) << "an empty reference";
}

TEST(GeneraPayload, TheTierFieldsOfADraftAndOfAFinalDrawing) {
  ImageGenChoices choices;
  choices.model = QStringLiteral("m2");
  choices.size = QStringLiteral("1792x1024");
  choices.style = QStringLiteral("natural");
  const Json draft = imageGenFieldsForTier(choices, ImageGenTier::draft);
  const Json final = imageGenFieldsForTier(choices, ImageGenTier::finalDrawing);
  EXPECT_EQ(keysOf(draft), (std::vector<std::string>{"image_model", "image_size", "image_quality",
                                                     "image_style", "image_n"}));
  EXPECT_EQ(draft["image_size"], "1024x1024");
  EXPECT_EQ(draft["image_quality"], "low");
  EXPECT_EQ(final["image_size"], "1792x1024");
  EXPECT_EQ(final["image_quality"], "high");
  EXPECT_EQ(final["image_model"], "m2");
  EXPECT_EQ(final["image_style"], "natural");
  EXPECT_EQ(final["image_n"], 1);
}

}  // namespace
}  // namespace orv::ui
