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
    TestoDiSistemaConTetto cap(text, system);
    EXPECT_NEAR(text->font().pointSizeF(), base * expected, 0.01) << system.value_or(-1);
  }
}

}  // namespace
}  // namespace orv::ui
