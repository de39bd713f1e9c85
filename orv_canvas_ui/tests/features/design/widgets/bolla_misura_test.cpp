#include "orv_canvas_ui/src/features/design/widgets/bolla_misura.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(BollaMisuraTest, ThePaperIsFoundInEitherOrientationWithinASideOfOneAndAHalfMillimetres) {
  struct Case {
    double w, h;
    const char* name;
  } const cases[] = {{297, 210, "A4"},    {211.4, 297, "A4"}, {211.5, 297, nullptr}, {148, 209, "A5"},
                     {250, 350, nullptr}, {420, 594, "A2"},   {NAN, 297, nullptr}};
  for (const Case& c : cases) {
    const std::optional<QString> name = nomeDelFoglio(c.w, c.h);
    if (c.name)
      EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.w << " x " << c.h;
    else
      EXPECT_FALSE(name) << c.w << " x " << c.h;
  }
}

TEST(BollaMisuraTest, TheNearestLinerWithinAQuarterNamesTheWidth) {
  EXPECT_EQ(linerVicino(0.8), 3);
  EXPECT_EQ(linerVicino(1.155), 7);
  EXPECT_FALSE(linerVicino(3)) << "RL 14 is 43 % away";
  EXPECT_FALSE(linerVicino(0));
  EXPECT_FALSE(linerVicino(NAN));
}

TEST(BollaMisuraTest, TheBubbleShowsTheDotTheMillimetresAndItsNotes) {
  const std::shared_ptr<const S> before = S::current();
  S::makeCurrent(std::make_shared<S>(
      QStringLiteral("it"),
      Json{{"design", {{"bolla_sul_foglio", "Foglio {foglio}"}, {"bolla_come_ago", "come un {ago}"}}}},
      std::vector<Json>{}));
  BollaMisura full({0.8, 200, Qt::red, QStringLiteral("A4")});
  EXPECT_DOUBLE_EQ(full.diametroPunto(), 96);
  EXPECT_EQ(full.rigaPrincipale(), QStringLiteral("0,8 mm"));
  EXPECT_EQ(full.note(), QStringLiteral("Foglio A4 · come un RL 3"));
  EXPECT_TRUE(full.findChild<QLabel*>(QStringLiteral("bolla-note")));
  BollaMisura plain({3, 0.2, Qt::red, std::nullopt});
  EXPECT_DOUBLE_EQ(plain.diametroPunto(), 1);
  EXPECT_EQ(plain.findChild<QWidget*>(QStringLiteral("bolla-punta"))->size(), QSize(18, 18));
  EXPECT_FALSE(plain.note());
  EXPECT_FALSE(plain.findChild<QLabel*>(QStringLiteral("bolla-note")));
  S::makeCurrent(before);
}

}  // namespace
}  // namespace orv::ui
