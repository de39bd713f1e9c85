#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_secchiello.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <vector>

namespace orv::ui {
namespace {

TEST(PannelloSecchielloTest, PillsChooseTheGuideAndTheSwitchReportsTheOtherState) {
  std::vector<std::optional<QString>> guides;
  std::vector<bool> gaps;
  const QString longName = QStringLiteral("Linee del braccio sinistro con tutte le ombre ripassate a mano");
  PannelloSecchiello panel(
      {.livelli = {{QStringLiteral("a"), longName}, {QStringLiteral("b"), QStringLiteral("Sfondo")}},
       .guida = QStringLiteral("b"),
       .chiudiBuchi = true,
       .onGuida = [&](std::optional<QString> id) { guides.push_back(id); },
       .onChiudiBuchi = [&](bool on) { gaps.push_back(on); }});
  panel.resize(300, 220);
  const auto pill = [&](const char* key) { return panel.findChild<QPushButton*>(QString::fromLatin1(key)); };
  EXPECT_FALSE(pill("secchiello_guida_questo")->isChecked());
  EXPECT_FALSE(pill("secchiello_guida_a")->isChecked());
  EXPECT_TRUE(pill("secchiello_guida_b")->isChecked());
  EXPECT_NE(pill("secchiello_guida_a")->text(), longName) << "a long name is cut on one line";
  EXPECT_FALSE(pill("secchiello_guida_a")->text().contains(QLatin1Char('\n')));
  QTest::mouseClick(pill("secchiello_guida_a"), Qt::LeftButton);
  QTest::mouseClick(pill("secchiello_guida_questo"), Qt::LeftButton);
  EXPECT_EQ(guides, (std::vector<std::optional<QString>>{QStringLiteral("a"), std::nullopt}));
  EXPECT_TRUE(pill("secchiello_guida_b")->isChecked()) << "the panel shows what it is given until rebuilt";
  auto* toggle = panel.findChild<InterruttoreSecchiello*>(QStringLiteral("secchiello_chiudi_buchi"));
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->acceso());
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_EQ(gaps, std::vector<bool>{false});
}

}  // namespace
}  // namespace orv::ui
