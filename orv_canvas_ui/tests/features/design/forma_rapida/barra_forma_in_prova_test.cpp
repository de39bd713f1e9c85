#include "orv_canvas_ui/src/features/design/forma_rapida/barra_forma_in_prova.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <limits>

namespace orv::ui {
namespace {

TEST(BarraFormaInProva, SliderShowsTheKeptFluidityAndButtonsCallBack) {
  for (const auto& [fluidity, shown] : {std::pair{1.3, 1000}, std::pair{-0.2, 0}, std::pair{0.25, 250},
                                        std::pair{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_EQ(BarraFormaInProva::sliderValue(fluidity), shown) << fluidity;
  }
  double changed = -1;
  int applied = 0, cancelled = 0;
  BarraFormaInProva bar(
      1.3, [&](double v) { changed = v; }, [&] { ++applied; }, [&] { ++cancelled; },
      [](const QString& key) { return key; });
  EXPECT_EQ(bar.objectName(), QStringLiteral("barra-forma-in-prova"));
  auto* slider = bar.findChild<QSlider*>(QStringLiteral("forma-fluidita"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->value(), slider->maximum());
  slider->setValue(400);
  EXPECT_DOUBLE_EQ(changed, 0.4);
  QTest::mouseClick(bar.findChild<QPushButton*>(QStringLiteral("forma-applica")), Qt::LeftButton);
  QTest::mouseClick(bar.findChild<QToolButton*>(QStringLiteral("forma-annulla")), Qt::LeftButton);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("forma-annulla"))->toolTip(),
            QStringLiteral("design.quick_shape_annulla"));
}

}  // namespace
}  // namespace orv::ui
