#include "orv_canvas_ui/src/features/design/gpu/misura_fotogrammi_tratto.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Feeds frames whose intervals are the given milliseconds and closes the probe.
std::optional<EsitoFotogrammi> misura(double hz, const std::vector<double>& intervalliMs) {
  MisuraFotogrammiTratto m([hz] { return hz; });
  m.fotogramma(0);  // ignored: not measuring yet
  m.inizia();
  std::int64_t t = 1'000'000;
  m.fotogramma(t);
  for (const double ms : intervalliMs) m.fotogramma(t += std::llround(ms * 1000));
  return m.chiudi();
}

TEST(MisuraFotogrammiTratto, SummarisesAStrokeThatMissedFrames) {
  const auto e = misura(60, {16.7, 16.6, 16.8, 33.4});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->intervalli, 4);
  EXPECT_NEAR(e->medio_ms, 20.875, 1e-9);
  EXPECT_DOUBLE_EQ(e->p95_ms, 33.4);
  EXPECT_DOUBLE_EQ(e->peggiore_ms, 33.4);
  EXPECT_EQ(e->hz, 60);
  EXPECT_EQ(e->lenti, 1);
  EXPECT_FALSE(e->regge());
  EXPECT_EQ(e->riga(),
            QStringLiteral("60 Hz NO · medio 20.9 ms · p95 33.4 ms · peggiore 33.4 ms · lenti 1/4"));
  EXPECT_EQ(e->campi(), (Json{{"intervalli", 4},
                              {"lenti", 1},
                              {"medio_ms", 20.9},
                              {"p95_ms", 33.4},
                              {"peggiore_ms", 33.4},
                              {"hz", 60},
                              {"regge", false}}));
}

TEST(MisuraFotogrammiTratto, JudgesAgainstTheRateTheFramesShow) {
  struct Case {
    double reported;
    std::vector<double> ms;
    double hz;
    bool held;
  };
  const Case cases[] = {
      {0, std::vector<double>(20, 8.3), 120, true},
      {144, std::vector<double>(10, 16.7), 144, false},
      {59, std::vector<double>(10, 16.7), 60, true},
      {60, {17}, 60, true},
  };
  for (const Case& c : cases) {
    const auto e = misura(c.reported, c.ms);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->hz, c.hz) << c.reported;
    EXPECT_EQ(e->regge(), c.held) << c.reported;
  }
  const auto one = misura(60, {17});
  EXPECT_EQ(one->p95_ms, 17);
  EXPECT_EQ(one->peggiore_ms, 17);
  EXPECT_EQ(one->riga(),
            QStringLiteral("60 Hz OK · medio 17.0 ms · p95 17.0 ms · peggiore 17.0 ms · lenti 0/1"));
}

TEST(MisuraFotogrammiTratto, EqualStampsAndShortStrokesAddNothing) {
  MisuraFotogrammiTratto m([] { return 60.0; });
  m.inizia();
  m.fotogramma(5);
  m.fotogramma(5);
  EXPECT_FALSE(m.chiudi());
  EXPECT_FALSE(m.attiva());
  // A second begin restarts the measurement.
  m.inizia();
  m.fotogramma(0);
  m.fotogramma(16'000);
  m.inizia();
  m.fotogramma(100'000);
  m.fotogramma(110'000);
  const auto e = m.chiudi();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->intervalli, 1);
  EXPECT_EQ(e->peggiore_ms, 10);
}

}  // namespace
}  // namespace orv::ui
