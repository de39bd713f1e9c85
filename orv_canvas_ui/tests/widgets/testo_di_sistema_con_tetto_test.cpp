#include "orv_canvas_ui/src/widgets/testo_di_sistema_con_tetto.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace orv::ui {
namespace {

TEST(TestoDiSistemaConTettoTest, TheSystemScaleIsCappedAtOnePointThree) {
  const std::vector<std::pair<std::optional<double>, double>> cases = {
      {2.0, 1.3}, {1.2, 1.2}, {0.9, 0.9}, {1.3, 1.3}, {std::nullopt, 1.0}, {0.0, 1.0}};
  for (const auto& [system, capped] : cases) {
    EXPECT_DOUBLE_EQ(scalaTestoConTetto(system), capped) << system.value_or(-1);
  }
}

TEST(TestoDiSistemaConTettoTest, TheTextBelowGrowsByTheCappedFactorOnly) {
  const double base = QApplication::font().pointSizeF();
  ASSERT_GT(base, 0);
  for (const auto& [system, expected] :
       std::vector<std::pair<std::optional<double>, double>>{{2.0, 1.3}, {0.9, 0.9}, {std::nullopt, 1.0}}) {
    auto* text = new QLabel(QStringLiteral("testo"));
    TestoDiSistemaConTetto cap(text, system, 1.0);
    EXPECT_NEAR(text->font().pointSizeF(), base * expected, 0.01) << system.value_or(-1);
  }
}

// Where the screen already draws every window at the desktop's text scale (GNOME on X11),
// the text ends at the capped scale all the same: a bigger screen scale is taken back in the
// fonts, a smaller one is left as the screen draws it.
TEST(TestoDiSistemaConTettoTest, AScaleTheScreenAlreadyDrawsEndsAtTheCapToo) {
  const double base = QApplication::font().pointSizeF();
  ASSERT_GT(base, 0);
  struct Caso {
    std::optional<double> system;
    double onScreen;
    double fonts;  // over the application's font
  } casi[] = {{2.0, 2.0, 0.65}, {1.5, 1.5, 1.3 / 1.5}, {1.2, 1.2, 1.0}, {0.9, 0.9, 1.0}, {2.0, 1.0, 1.3}};
  for (const Caso& c : casi) {
    auto* text = new QLabel(QStringLiteral("testo"));
    TestoDiSistemaConTetto cap(text, c.system, c.onScreen);
    EXPECT_NEAR(cap.fattore(), c.fonts, 1e-9) << *c.system << " on screen " << c.onScreen;
    EXPECT_NEAR(text->font().pointSizeF(), base * c.fonts, 0.01) << *c.system << " on screen " << c.onScreen;
    // What a reader sees: the screen's scale times the fonts', never above the cap.
    EXPECT_NEAR(c.onScreen * cap.fattore(), scalaTestoConTetto(c.system), 1e-9);
  }
}

}  // namespace
}  // namespace orv::ui
