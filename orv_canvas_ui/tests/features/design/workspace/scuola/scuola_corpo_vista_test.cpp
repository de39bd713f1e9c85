#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_vista.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

TEST(TavolaDimensione, TheSliderRunsFromTodayToTwentyYearsInFourSteps) {
  TavolaDimensione plate(0xFF2563EB);
  plate.resize(640, 460);
  plate.show();
  const std::shared_ptr<const S> strings = S::current();
  EXPECT_EQ(plate.testo()->text(), strings->t(QStringLiteral("scuola_libro.dimensione_oggi")));
  EXPECT_EQ(plate.cursore()->maximum() - plate.cursore()->minimum(), 4);
  plate.cursore()->setValue(plate.cursore()->maximum());
  EXPECT_EQ(plate.anni().value(), 20);
  EXPECT_EQ(plate.testo()->text(), strings->t(QStringLiteral("scuola_libro.dimensione_anni"),
                                              {{QStringLiteral("anni"), QStringLiteral("20")}}));
  plate.cursore()->setValue(1);
  EXPECT_EQ(plate.anni().value(), 5);
  EXPECT_EQ(plate.objectName(), QStringLiteral("libro:tavola.dimensione"));
  EXPECT_EQ(plate.disegno()->heightForWidth(1600), 900) << "a 16:9 drawing";
}

}  // namespace
}  // namespace orv::ui
