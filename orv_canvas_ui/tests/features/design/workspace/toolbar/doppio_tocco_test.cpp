#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orv::ui {
namespace {

// Taps by (button id, microseconds after the previous tap); what ran, in order.
QStringList tap(const std::vector<std::pair<QString, std::int64_t>>& taps, bool active = false) {
  ManualTimerService timers;
  DoppioTocco detector(timers);
  QStringList ran;
  for (const auto& [id, gap] : taps) {
    timers.advance(gap);
    detector.tocca(
        id, active, [&ran, id = id] { ran << id + QStringLiteral(":double"); },
        [&ran, id = id] { ran << id + QStringLiteral(":single"); });
  }
  return ran;
}

TEST(DoppioTocco, TellsDoubleFromSingleTapsAroundTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, std::int64_t>> taps;
    QStringList ran;
  } const cases[] = {
      {"299 ms apart", {{"simmetria", 0}, {"simmetria", 299'000}}, {"simmetria:single", "simmetria:double"}},
      {"301 ms apart", {{"simmetria", 0}, {"simmetria", 301'000}}, {"simmetria:single", "simmetria:single"}},
      {"two buttons never pair",
       {{"simmetria", 0}, {"testo", 100'000}},
       {"simmetria:single", "testo:single"}},
      {"a third tap opens a new window",
       {{"testo", 0}, {"testo", 100'000}, {"testo", 100'000}},
       {"testo:single", "testo:double", "testo:single"}},
      {"another button's tap closes the window",
       {{"testo", 0}, {"simmetria", 50'000}, {"testo", 50'000}},
       {"testo:single", "simmetria:single", "testo:single"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tap(c.taps), c.ran) << c.name;
}

TEST(DoppioTocco, ATapThatOnlyClosedItsPopupDoesNothingAndClosesTheWindow) {
  ManualTimerService timers;
  DoppioTocco detector(timers);
  int singles = 0, doubles = 0;
  const auto onDouble = [&] { ++doubles; };
  const auto onSingle = [&] { ++singles; };
  detector.tocca(QStringLiteral("testo"), true, onDouble, onSingle);
  timers.advance(100'000);
  detector.tocca(QStringLiteral("testo"), true, onDouble, onSingle, /*closedPopupThroughVeil=*/true);
  EXPECT_EQ(singles, 1);
  EXPECT_EQ(doubles, 0);
  EXPECT_FALSE(detector.windowOpen());
  // An inactive button's tap is a tap, veil or not.
  detector.tocca(QStringLiteral("testo"), false, onDouble, onSingle, true);
  EXPECT_EQ(singles, 2);
}

TEST(DoppioTocco, DisposeCancelsTheWindow) {
  ManualTimerService timers;
  DoppioTocco detector(timers);
  detector.tocca(QStringLiteral("testo"), false, {}, {});
  EXPECT_EQ(timers.pendingCount(), 1);
  detector.dispose();
  EXPECT_EQ(timers.pendingCount(), 0);
}

}  // namespace
}  // namespace orv::ui
