#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pillola_attesa_ai.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kNow = 1'766'100'000'000'000;
constexpr std::int64_t kSecond = 1'000'000;

AttesaAi draft(int progress, std::int64_t ageSeconds) {
  return {progress, kNow - ageSeconds * kSecond, 24};
}

TEST(AttesaAiTest, TheBarAndTheSecondsLeftFollowTheProgressOrTheTime) {
  const struct {
    AttesaAi wait;
    std::optional<double> avanti;
    std::optional<int> mancano;
  } cases[] = {
      {draft(0, 6), 0.25, 18},
      {draft(0, 30), 0.95, std::nullopt},
      {draft(40, 30), 0.4, std::nullopt},
      {draft(150, 1), 1.0, 23},
      {AttesaAi{0, kNow, std::nullopt}, std::nullopt, std::nullopt},
      {AttesaAi{0, std::nullopt, 24}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.wait.avanti(kNow), c.avanti) << c.wait.progresso;
    EXPECT_EQ(c.wait.mancano(kNow), c.mancano) << c.wait.progresso;
  }

  // The pill talks of the job that ends last, unless one cannot tell its time.
  const AttesaAi ten{0, kNow - 14 * kSecond, 24};
  const AttesaAi seventy{0, kNow - 20 * kSecond, 90};
  EXPECT_EQ(ultimoAFinire({ten, seventy}, kNow), seventy);
  const AttesaAi stencil{30, kNow, std::nullopt};
  EXPECT_EQ(ultimoAFinire({ten, seventy, stencil}, kNow), stencil);
  EXPECT_EQ(ultimoAFinire({}, kNow), std::nullopt);
  const AttesaAi twin{0, kNow - 20 * kSecond, 90};
  EXPECT_EQ(ultimoAFinire({seventy, twin}, kNow)->avviataAlle, seventy.avviataAlle) << "the earlier on a tie";
}

TEST(AttesaAiTest, OnlyJobsAtWorkWithoutAResultWait) {
  DesignScreenBridge b;
  AiJobBridgeItem running;
  running.progress = 10;
  running.startedAt = kNow;
  running.expectedSeconds = 24;
  AiJobBridgeItem ready = running;
  ready.imageUrl = QStringLiteral("https://x/1.png");
  AiJobBridgeItem failed = running;
  failed.tile = AiBarStatoTessera::fallito;
  b.projectRunningJobs = {running, ready, failed};
  AiJobBridgeItem paused = running;
  paused.tile = AiBarStatoTessera::sospeso;
  b.personalRunningJobs = {paused, running};
  StencilJobBridgeItem stencil;
  stencil.progress = 50;
  stencil.startedAt = kNow;
  b.stencilRunningJobs = {stencil};
  EXPECT_EQ(attesePerLaPillola(b),
            (std::vector<AttesaAi>{{10, kNow, 24}, {10, kNow, 24}, {50, kNow, std::nullopt}}));
}

TEST(AttesaAiTest, ThePillSitsBelowAndLeftOfTheCornerInsideTheArea) {
  const QSizeF area(1280, 800);
  const QSizeF pill(200, 40);
  EXPECT_EQ(posizioneNellAngolo(area, pill, QPointF(1000, 100)), QPointF(784, 116));
  EXPECT_EQ(posizioneNellAngolo(area, pill, std::nullopt), QPointF(1000, 16));
  EXPECT_EQ(posizioneNellAngolo(area, pill, QPointF(150, 780)), QPointF(16, 744));
  EXPECT_EQ(posizioneNellAngolo(QSizeF(100, 30), pill, QPointF(50, 0)), QPointF(16, 16))
      << "too small an area";
}

TEST(AttesaAiTest, TheOverlayCountsDownEachSecondAndHidesWithoutWaits) {
  ManualTimerService timers{kNow};
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  const auto b = container.read(designScreenBridgeProvider);
  AiJobBridgeItem job;
  job.startedAt = kNow - 6 * kSecond;
  job.expectedSeconds = 24;
  b->projectRunningJobs = {job};
  // The pill's layer 30 px down in its window, as below the window's own bar.
  QWidget window;
  window.resize(1280, 830);
  PillolaAttesaAiOverlay overlay(container, timers, &window);
  overlay.setGeometry(0, 30, 1280, 800);
  window.show();
  const auto* title = overlay.findChild<QLabel*>(QStringLiteral("pillola-attesa-titolo"));
  const auto* bar = overlay.findChild<QProgressBar*>(QStringLiteral("pillola-attesa-barra"));
  const auto about = [](int sec) {
    return S::current()->t(QStringLiteral("pillola_attesa.generando_circa"),
                           {{QStringLiteral("sec"), QString::number(sec)}});
  };
  EXPECT_EQ(title->text(), about(18));
  EXPECT_EQ(bar->value(), 250);
  EXPECT_FALSE(overlay.pillola()->isHidden());
  EXPECT_EQ(overlay.pillola()->x() + overlay.pillola()->width(), 1280 - 64 - 16);
  timers.advance(6 * kSecond);
  EXPECT_EQ(title->text(), about(12));
  EXPECT_EQ(bar->value(), 500) << "the tick rebuilt the bar at the new time";

  // The corner comes in the window's coordinates: 130 there is 100 in the layer.
  b->aiWaitPillPosition->setValue(QPointF(1000, 130));
  EXPECT_EQ(overlay.pillola()->pos(), QPoint(1000 - 16 - overlay.pillola()->width(), 116));

  b->projectRunningJobs.clear();
  const auto epoch = container.notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  EXPECT_TRUE(overlay.pillola()->isHidden());
  EXPECT_EQ(timers.pendingCount(), 0) << "no tick without waits";
}

}  // namespace
}  // namespace orv::ui
