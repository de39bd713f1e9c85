#include "orv_canvas_ui/src/features/design/records/body_part.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orv::ui {
namespace {

TEST(BodyPart, TwelvePartsInTheSectionsOrder) {
  QStringList ids;
  for (const BodyPart& p : BodyPart::all()) ids << p.id;
  EXPECT_EQ(ids, (QStringList{"neck", "shoulder", "upper_arm", "forearm", "hand", "chest", "back", "ribs",
                              "thigh", "calf", "ankle", "foot"}));
}

TEST(BodyPart, LabelKeyFollowsTheId) {
  EXPECT_EQ(BodyPart::all().front().labelKey(), QStringLiteral("design.body_neck"));
  EXPECT_EQ(BodyPart{QStringLiteral("upper_arm")}.labelKey(), QStringLiteral("design.body_upper_arm"));
}

TEST(BodyPart, ByIdFindsOnlyAnExactId) {
  ASSERT_TRUE(BodyPart::byId(QStringLiteral("ribs")));
  EXPECT_EQ(BodyPart::byId(QStringLiteral("ribs"))->id, QStringLiteral("ribs"));
  for (const char* id : {"", "Ribs", "ribs ", "knee"})
    EXPECT_FALSE(BodyPart::byId(QString::fromLatin1(id))) << id;
}

}  // namespace
}  // namespace orv::ui
