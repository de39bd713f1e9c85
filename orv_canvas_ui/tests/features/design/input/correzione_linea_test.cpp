#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(CorrezioneLinea, TauAndStringLength) {
  EXPECT_DOUBLE_EQ(correzioneLineaTauMs(0.95), 45.0);
  EXPECT_DOUBLE_EQ(correzioneLineaTauMs(2.0), 45.0);
  EXPECT_NEAR(correzioneLineaTauMs(0.5), 6.5607, 1e-4);
  EXPECT_DOUBLE_EQ(correzioneLineaTauMs(kNan), 0.0);
  EXPECT_DOUBLE_EQ(CorrezioneLinea::_tau(2, 0.95), 112.5);
  EXPECT_DOUBLE_EQ(CorrezioneLinea::_tau(7, 0.95), 45.0);
  EXPECT_DOUBLE_EQ(correzioneLineaFilo(0.95, 2), 30.0);
  EXPECT_DOUBLE_EQ(correzioneLineaFilo(0.95, kNan), 60.0);
  EXPECT_DOUBLE_EQ(correzioneLineaFilo(kNan, 1), 0.0);
}

TEST(CorrezioneLinea, AmountZeroFollowsThePen) {
  for (int mode : {0, 1, 2}) {
    CorrezioneLinea c;
    c.parti({0, 0});
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(c.avanza(QPointF(i * 3.0, i), 8.0, mode, 0.0), QPointF(i * 3.0, i)) << mode;
    }
    EXPECT_EQ(c.filoOra, 0.0);
  }
}

TEST(CorrezioneLinea, SmoothingLagsAndConverges) {
  CorrezioneLinea c;
  c.parti({0, 0});
  const QPointF first = c.avanza({10, 0}, 8.0, 0, 0.95);
  EXPECT_GT(first.x(), 0.0);
  EXPECT_LT(first.x(), 10.0);
  EXPECT_GT(c.primoStadio.x(), first.x());
  EXPECT_EQ(c.penna, QPointF(10, 0));
  // A missing, non-finite or non-positive time step is 8 ms.
  for (std::optional<double> dt :
       {std::optional<double>(), std::optional<double>(kNan), std::optional<double>(0.0)}) {
    CorrezioneLinea d;
    d.parti({0, 0});
    EXPECT_EQ(d.avanza({10, 0}, dt, 0, 0.95), first);
  }
  for (int i = 0; i < 200; ++i) c.avanza({10, 0}, 8.0, 0, 0.95);
  EXPECT_NEAR(c.punta.x(), 10.0, 1e-6);
}

TEST(CorrezioneLinea, PulledStringTrailsAndReelsIn) {
  CorrezioneLinea c;
  c.parti({0, 0});
  for (int x = 1; x <= 100; ++x) c.avanza(QPointF(x, 0), 8.0, 1, 0.95, 2.0);
  EXPECT_DOUBLE_EQ(c.filoOra, 30.0);
  EXPECT_NEAR(c.punta.x(), 70.0, 1e-9);
  EXPECT_NEAR(c.indietro(), 30.0, 1e-9);
  EXPECT_EQ(c.primoStadio, c.punta);
  double elapsed = 0.0;
  while (c.indietro() > 0.0 && elapsed < 1000.0) {
    c.avanza({100, 0}, 8.0, 1, 0.95, 2.0);
    elapsed += 8.0;
  }
  EXPECT_EQ(c.indietro(), 0.0);
  EXPECT_NEAR(elapsed, 70.0 * std::log(100.0), 8.0);
}

TEST(CorrezioneLinea, TailOffKeepsInkPoint) {
  CorrezioneLinea c;
  c.parti({0, 0});
  c.avanza({20, 0}, 8.0, 0, 0.95);
  const QPointF punta = c.punta;
  EXPECT_TRUE(c.arriva({30, 0}, false, 0, 0.95).empty());
  EXPECT_EQ(c.punta, punta);
  EXPECT_EQ(c.penna, QPointF(30, 0));
}

TEST(CorrezioneLinea, StraightTailOfTheString) {
  CorrezioneLinea c;
  c.parti({0, 0});
  c.punta = {0, 0};
  c.penna = {10, 0};
  const auto tail = c.arriva({10, 0}, true, 1, 0.95, 1.0);
  ASSERT_EQ(tail.size(), 10u);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(tail[i].x(), i + 1.0, 1e-12);
  EXPECT_EQ(tail.back(), QPointF(10, 0));
  EXPECT_EQ(c.punta, QPointF(10, 0));
  EXPECT_EQ(c.filoOra, 0.0);

  CorrezioneLinea at;
  at.parti({5, 5});
  EXPECT_TRUE(at.arriva({5, 5}, true, 1, 0.95).empty());
}

TEST(CorrezioneLinea, SmoothedTailEndsAtTheLift) {
  for (int mode : {0, 2}) {
    CorrezioneLinea c;
    c.parti({0, 0});
    for (int x = 1; x <= 40; ++x) c.avanza(QPointF(x, 0), 8.0, mode, 0.95);
    const auto tail = c.arriva({40, 0}, true, mode, 0.95, 1.0);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back(), QPointF(40, 0));
    for (size_t i = 1; i + 1 < tail.size(); ++i) EXPECT_GE(tail[i].x(), tail[i - 1].x());
    EXPECT_EQ(c.punta, QPointF(40, 0));

    CorrezioneLinea still;
    still.parti({3, 3});
    EXPECT_TRUE(still.arriva({3, 3}, true, mode, 0.95).empty());
  }
}

TEST(CorrezioneLinea, TailIsBounded) {
  CorrezioneLinea c;
  c.parti({0, 0});
  EXPECT_EQ(c.arriva({1e9, 0}, true, 1, 0.95, 1.0).size(), 4000u);
  c.parti({0, 0});
  EXPECT_LE(c.arriva({1e9, 0}, true, 0, 0.95, 1e-9).size(), 401u);
}

TEST(CorrezioneLinea, PressureSmoothing) {
  EXPECT_NEAR(pressioneLiscia(0, 1, 30), 1 - std::exp(-1.0), 1e-12);
  EXPECT_DOUBLE_EQ(pressioneLiscia(0, 1, 0), pressioneLiscia(0, 1, 8));
  EXPECT_DOUBLE_EQ(pressioneLiscia(0, 1, kNan), pressioneLiscia(0, 1));
}

}  // namespace
}  // namespace orv::ui
