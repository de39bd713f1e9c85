#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/widgets/corpo3d_pillola.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_allarga.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_riferimento.h"
#include "orv_canvas_ui/src/theme/app_theme.h"

namespace orv::ui {
namespace {

TEST(PillolaAllarga, TheBarIsHeldWithinZeroAndOneWhileTheTextShowsTheAmount) {
  struct Case {
    double amount;
    double fraction;
    const char* text;
  };
  for (const Case& c : {Case{130, 1.0, "130%"}, Case{-5, 0.0, "-5%"}, Case{42.6, 0.426, "43%"}}) {
    QWidget host;
    auto* pill = new PillolaAllarga(c.amount, &host);
    EXPECT_EQ(host.findChild<PillolaAllarga*>(QStringLiteral("secchiello_allarga")), pill);
    EXPECT_DOUBLE_EQ(pill->barFraction(), c.fraction) << c.amount;
    EXPECT_EQ(pill->amountText(), QString::fromLatin1(c.text));
    EXPECT_TRUE(pill->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
}

TEST(PillolaRiferimento, ATapClicksAndOpensAndNoColourGivesTheAccent) {
  QWidget host;
  RecordingHaptics haptics;
  int opened = 0;
  auto* pill = new PillolaRiferimento(
      std::nullopt, [&] { ++opened; }, haptics, &host);
  EXPECT_EQ(host.findChild<PillolaRiferimento*>(QStringLiteral("riferimento_pillola")), pill);
  EXPECT_EQ(pill->swatchColour(), orvPalette(ThemeBrightness::light).accent);
  QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(haptics.impacts.size(), 1u);
  EXPECT_EQ(PillolaRiferimento(QColor(Qt::red), {}, haptics).swatchColour(), QColor(Qt::red));
}

TEST(Corpo3dPillola, ThePillsOverTheBodyFollowTheLockAndTapRunsTheAction) {
  std::vector<QString> free;
  for (const Corpo3dVoce& v : vociCorpo3d(false)) free.push_back(v.key);
  EXPECT_EQ(free,
            (std::vector<QString>{"corpo3d-gira", "corpo3d-misure", "corpo3d-blocca", "corpo3d-stendi"}));
  EXPECT_EQ(vociCorpo3d(true), (std::vector<Corpo3dVoce>{{"corpo3d-sblocca", "design.corpo3d_sblocca"},
                                                         {"corpo3d-stendi", "design.corpo3d_stendi"}}));
  QWidget host;
  int taps = 0;
  auto* pill = new Corpo3dPillola([&] { ++taps; }, QStringLiteral("corpo3d-gira"), QIcon(),
                                  QStringLiteral("design.corpo3d_gira"), &host);
  EXPECT_EQ(host.findChild<Corpo3dPillola*>(QStringLiteral("corpo3d-gira")), pill);
  QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace orv::ui
