#include "orv_canvas_ui/src/services/maniglia_lavoro.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

constexpr std::int64_t kMin = 60'000'000;

TEST(ManigliaLavoro, AHandleTooOldOrFromTooFarAheadIsDropped) {
  const std::int64_t now = 1'800'000'000'000'000;
  struct Row {
    std::int64_t startedAgo;
    bool dropped;
  };
  for (const Row row : {Row{24 * 60 * kMin, true}, Row{(24 * 60 - 1) * kMin, false}, Row{-31 * kMin, true},
                        Row{-30 * kMin, false}, Row{0, false}}) {
    const ManigliaLavoro handle{
        QStringLiteral("t"), TipoLavoro::meshImmagine, now - row.startedAgo, std::nullopt, {}};
    EXPECT_EQ(handle.troppoVecchiaA(now), row.dropped) << row.startedAgo / kMin;
  }
  const ManigliaLavoro future{
      QStringLiteral("t"), TipoLavoro::meshTesto, now + kMin, FaseLavoro::preview, {}};
  EXPECT_EQ(future.etaA(now), 0) << "a start ahead of now is no age";
  const ManigliaLavoro refine = future.ripartita(now, QStringLiteral("t2"));
  EXPECT_EQ(refine.fase, FaseLavoro::refine);
  EXPECT_EQ(refine.startedAt, now);
  EXPECT_EQ(refine.toString(), QStringLiteral("ManigliaLavoro(t2, meshTesto, refine)"));
}

TEST(ManiglieInCorso, AnIdIsHeldOnceAndTheEmptyIdNever) {
  ManiglieInCorso held;
  EXPECT_FALSE(held.prendi(QString()));
  EXPECT_TRUE(held.prendi(QStringLiteral("a")));
  EXPECT_FALSE(held.prendi(QStringLiteral("a")));
  held.rilascia(QStringLiteral("a"));
  EXPECT_FALSE(held.contiene(QStringLiteral("a")));
  EXPECT_TRUE(held.prendi(QStringLiteral("a")));
}

}  // namespace
}  // namespace orv::ui
