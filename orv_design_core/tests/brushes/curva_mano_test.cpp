#include "orv_design_core/src/brushes/curva_mano.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

void expectCurve(const CurvaMano& c, double x1, double y1, double x2, double y2) {
  EXPECT_DOUBLE_EQ(c.x1, x1);
  EXPECT_DOUBLE_EQ(c.y1, y1);
  EXPECT_DOUBLE_EQ(c.x2, x2);
  EXPECT_DOUBLE_EQ(c.y2, y2);
}

TEST(CurvaMano, NormalisingKeepsThePointsApartAndTheCurveRising) {
  expectCurve(CurvaMano{0, 0.5, 1, 0.5}.sistemata(), 0.05, 0.5, 0.95, 0.5);
  expectCurve(CurvaMano{0.95, 0.9, 0.2, 0.1}.sistemata(), 0.9, 0.9, 0.95, 0.9);
  expectCurve(CurvaMano{0.3, -1, 0.6, 2}.sistemata(), 0.3, 0, 0.6, 1);
  EXPECT_DOUBLE_EQ(CurvaMano::tra(0.3, 0.95, 0.95), 0.95)
      << "a low bound not below the high one gives the high";
  EXPECT_DOUBLE_EQ(CurvaMano::tra(0.3, 0.96, 0.95), 0.95);
}

TEST(CurvaMano, StraightMeansBothPointsWithinAHundredthOfTheDiagonal) {
  EXPECT_TRUE((CurvaMano{0.3, 0.3, 0.6, 0.6}.eDritta()));
  EXPECT_TRUE((CurvaMano{0.3, 0.3099, 0.6, 0.5901}.eDritta()));
  EXPECT_FALSE((CurvaMano{0.3, 0.311, 0.6, 0.6}.eDritta()));
  EXPECT_FALSE((CurvaMano{0.3, 0.3, 0.6, 0.589}.eDritta()));
}

TEST(CurvaMano, OnlyAListOfFourFiniteNumbersReadsAsACurve) {
  const std::optional<CurvaMano> read = CurvaMano::daLista(Json::parse("[0, 0.5, 1, 0.5]"));
  ASSERT_TRUE(read);
  expectCurve(*read, 0.05, 0.5, 0.95, 0.5);
  Json infinite = Json::array({0.2, 0.3, 0.6, 0.7});
  infinite[2] = std::numeric_limits<double>::infinity();
  for (const Json& bad :
       {Json::parse(R"([0.2, "0.3", 0.6, 0.7])"), infinite, Json::parse("[0.2, 0.3, 0.6]"),
        Json::parse("[0.2, 0.3, 0.6, 0.7, 0.8]"), Json::parse(R"({"x1": 0.2})"), Json(nullptr)})
    EXPECT_FALSE(CurvaMano::daLista(bad)) << bad.dump();
}

TEST(CurvaMano, TheSplineRunsFromZeroToOneAndNeverFalls) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-0.2, 1.2);
  for (int n = 0; n < 200; ++n) {
    const CurvaMano c = CurvaMano{unit(random), unit(random), unit(random), unit(random)}.sistemata();
    EXPECT_DOUBLE_EQ(c.valuta(0), 0) << c.toString().toStdString();
    EXPECT_DOUBLE_EQ(c.valuta(1), 1) << c.toString().toStdString();
    double last = 0;
    for (int i = 0; i <= 200; ++i) {
      const double y = c.valuta(i / 200.0);
      ASSERT_GE(y, last - 1e-12) << c.toString().toStdString() << " at " << i;
      ASSERT_LE(y, 1.0);
      last = y;
    }
    EXPECT_NEAR(c.valuta(c.x1), c.y1, 1e-12) << "it passes through its points";
    EXPECT_NEAR(c.valuta(c.x2), c.y2, 1e-12);
  }
  const CurvaMano straight;
  EXPECT_NEAR(straight.valuta(0.42), 0.42, 1e-12);
  EXPECT_DOUBLE_EQ(straight.valuta(-3), 0) << "inputs are clamped";
  EXPECT_DOUBLE_EQ(straight.valuta(7), 1);
}

TEST(CurvaMano, TheGeneralCurveShapesEveryBrushAndAStraightOneIsStoredAsNone) {
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  int heard = 0, saved = 0;
  const ChangeNotifier::ListenerId listener = base.addListener([&heard] { ++heard; });
  base.installaSalvataggio([&saved] { ++saved; });
  base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  ASSERT_TRUE(base.curvaGenerale());
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("vector.classic"), 0.3), 0.6, 1e-12);
  EXPECT_NEAR(base.pressioneDelPennello(std::nullopt, 0.6), 0.9, 1e-12);
  base.impostaCurvaGenerale(CurvaMano{0, 0, 1, 1});
  ASSERT_TRUE(base.curvaGenerale()) << "normalised to 0.05, 0, 0.95, 1, which is not straight";
  expectCurve(*base.curvaGenerale(), 0.05, 0, 0.95, 1);
  base.impostaCurvaGenerale(CurvaMano{0.3, 0.305, 0.6, 0.6});
  EXPECT_FALSE(base.curvaGenerale());
  EXPECT_DOUBLE_EQ(base.pressioneDelPennello(std::nullopt, 0.37), 0.37);
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(saved, 3);
  base.removeListener(listener);
  base.installaSalvataggio({});
}

}  // namespace
}  // namespace orv
