#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(GeneraOpzioni, TheFieldsOfARunSendTheCreativityOnlyAwayFromNeutralRoundedToTwoDecimals) {
  const struct {
    double fantasia;
    const char* want;
  } table[] = {
      {0.5, R"({"n":4,"image_n":4})"},
      {0.509, R"({"n":4,"image_n":4})"},
      {0.49, R"({"n":4,"image_n":4})"},
      {0.512, R"({"n":4,"image_n":4,"genera_fantasia":0.51})"},
      {0.0, R"({"n":4,"image_n":4,"genera_fantasia":0.0})"},
      {0.876, R"({"n":4,"image_n":4,"genera_fantasia":0.88})"},
      {1.0, R"({"n":4,"image_n":4,"genera_fantasia":1.0})"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(GeneraOpzioni{.fantasia = row.fantasia}.campi().dump(), row.want) << row.fantasia;
  }
}

TEST(GeneraOpzioni, CopyWithKeepsWhatIsNotGiven) {
  const GeneraOpzioni start;
  EXPECT_EQ(start, (GeneraOpzioni{0.5, true}));
  EXPECT_EQ(start.copyWith(0.8), (GeneraOpzioni{0.8, true}));
  EXPECT_EQ(start.copyWith(std::nullopt, false), (GeneraOpzioni{0.5, false}));
  EXPECT_NE(start.copyWith(0.8), start);
}

}  // namespace
}  // namespace orv::ui
