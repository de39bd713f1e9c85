#include "orv_canvas_ui/src/features/design/ai/style_vision_rules.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(StyleVisionRules, AccuracyGrowsToFullAtEightImagesAndIsColouredByItsBand) {
  constexpr QRgb kPrimary = 0xFF111111;
  constexpr QRgb kRed = 0xFFDC2626;
  constexpr QRgb kGreen = 0xFF16A34A;
  const struct {
    qsizetype images;
    double accuracy;
    QRgb colour;
  } cases[] = {{0, 0, kRed},      {3, 0.375, kRed}, {4, 0.5, kPrimary},
               {6, 0.75, kGreen}, {8, 1.0, kGreen}, {14, 1.0, kGreen}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(styleAccuracyFor(c.images), c.accuracy) << c.images;
    EXPECT_EQ(styleAccuracyColor(styleAccuracyFor(c.images), kPrimary), c.colour) << c.images;
  }
  EXPECT_EQ(styleAccuracyColor(0.4, kPrimary), kPrimary) << "the primary band starts at 0.4";
  EXPECT_EQ(styleAccuracyColor(0.3999, kPrimary), kRed);
}

TEST(StyleVisionRules, AnyStyleIdNamesOneFolderInsideTheVisionFolder) {
  const struct {
    const char* id;
    const char* folder;
  } cases[] = {{"fineline", "fineline"},
               {"old-school_2", "old-school_2"},
               {"a/b", "a_b"},
               {"a\\b", "a_b"},
               {".", "_"},
               {"..", "__"},
               {"", "_"},
               {"x y.z", "x_y_z"},
               {"caf\u00e9", "caf_"}};
  for (const auto& c : cases)
    EXPECT_EQ(styleVisionFolderName(QString::fromUtf8(c.id)), QString::fromLatin1(c.folder)) << c.id;
}

}  // namespace
}  // namespace orv::ui
