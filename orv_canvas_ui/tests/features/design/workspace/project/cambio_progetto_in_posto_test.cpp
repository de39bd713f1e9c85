#include "orv_canvas_ui/src/features/design/workspace/project/cambio_progetto_in_posto.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <stdexcept>

#include "platform/src/async.h"

namespace orv::ui {
namespace {

// A switcher over recorded steps, with hand-driven frames and timers.
struct Switch {
  ManualFrameScheduler frames;
  ManualTimerService timers{1'000'000};
  std::vector<QString> steps;
  Status flushOutcome = Status::success();
  bool flushThrows = false;
  bool mountThrows = false;
  bool alive = true;
  ProgettoMontato mounted{.bozza = QStringLiteral("A"), .generazione = 1};
  CambioProgettoInPosto cambio{passi()};

  PassiCambioProgetto passi() {
    PassiCambioProgetto p;
    p.flush = [this]() -> QCoro::Task<Status> {
      steps.push_back(QStringLiteral("flush"));
      if (flushThrows) throw std::runtime_error("disk");
      co_return flushOutcome;
    };
    p.smonta = [this] {
      steps.push_back(QStringLiteral("smonta"));
      const ProgettoMontato before = mounted;
      mounted = mounted.inSmontaggio();
      return before;
    };
    p.attendiFrame = [this] { return CambioProgettoInPosto::attendiFineFrame(frames, timers); };
    p.teardown = [this] { steps.push_back(QStringLiteral("teardown")); };
    p.monta = [this](const RichiestaAperturaProgetto& r) {
      if (mountThrows) throw std::runtime_error("mount");
      steps.push_back(QStringLiteral("monta"));
      mounted = mounted.applica(r);
    };
    p.rimonta = [this](const ProgettoMontato& before) {
      steps.push_back(QStringLiteral("rimonta"));
      mounted = mounted.applica({.portfolio = before.portfolio, .bozza = before.bozza});
    };
    p.montato = [this] { return alive; };
    return p;
  }
};

// Starts a switch and hands back where its answer will land.
std::shared_ptr<std::optional<EsitoCambioProgetto>> start(Switch& s, RichiestaAperturaProgetto r,
                                                          std::shared_ptr<std::exception_ptr> error = {}) {
  auto answer = std::make_shared<std::optional<EsitoCambioProgetto>>();
  [](Switch& s, RichiestaAperturaProgetto r, std::shared_ptr<std::optional<EsitoCambioProgetto>> answer,
     std::shared_ptr<std::exception_ptr> error) -> QCoro::Task<> {
    try {
      auto run = s.cambio.esegui(std::move(r));
      *answer = co_await std::move(run);
    } catch (...) {
      if (error) *error = std::current_exception();
    }
  }(s, std::move(r), answer, error);
  return answer;
}

TEST(CambioProgettoInPosto, FlushUnmountOneFrameTeardownMountInThatOrder) {
  Switch s;
  auto answer = start(s, {.bozza = QStringLiteral("B")});
  EXPECT_TRUE(s.mounted.inCorso) << "the placeholder shows while the frame is awaited";
  EXPECT_EQ(start(s, {})->value_or(EsitoCambioProgetto::completato), EsitoCambioProgetto::giaInCorso)
      << "a second open during the frame wait is refused at once";
  s.frames.pumpFrame();
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, EsitoCambioProgetto::completato);
  EXPECT_EQ(s.steps, (std::vector<QString>{"flush", "smonta", "teardown", "monta"}));
  EXPECT_EQ(s.mounted.bozza, QStringLiteral("B"));
  EXPECT_EQ(s.mounted.generazione, 2);
  EXPECT_FALSE(s.cambio.inEsecuzione());
}

TEST(CambioProgettoInPosto, WithoutAFrameTheSwitchStillCompletesAfterThreeSeconds) {
  Switch s;
  auto answer = start(s, {});
  s.timers.advance(2'999'999);
  EXPECT_FALSE(answer->has_value());
  s.timers.advance(1);
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, EsitoCambioProgetto::completato);
  EXPECT_FALSE(s.mounted.inCorso);
}

TEST(CambioProgettoInPosto, AFailedSaveStopsBeforeAnythingIsTakenDown) {
  for (const bool throws : {false, true}) {
    Switch s;
    s.flushOutcome = Status::failure(QStringLiteral("disk full"));
    s.flushThrows = throws;
    auto answer = start(s, {.bozza = QStringLiteral("B")});
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, EsitoCambioProgetto::salvataggioFallito);
    EXPECT_EQ(s.steps, (std::vector<QString>{"flush"}));
    EXPECT_EQ(s.mounted.bozza, QStringLiteral("A"));
    EXPECT_FALSE(s.mounted.inCorso);
    EXPECT_FALSE(s.cambio.inEsecuzione()) << "a later switch can run";
  }
}

TEST(CambioProgettoInPosto, AnErrorAfterTheUnmountPutsThePreviousProjectBack) {
  Switch s;
  s.mountThrows = true;
  auto error = std::make_shared<std::exception_ptr>();
  auto answer = start(s, {.bozza = QStringLiteral("B")}, error);
  s.frames.pumpFrame();
  EXPECT_TRUE(*error) << "the caller hears of the error";
  EXPECT_FALSE(answer->has_value());
  EXPECT_EQ(s.mounted.bozza, QStringLiteral("A"));
  EXPECT_FALSE(s.mounted.inCorso) << "no placeholder left behind";
  EXPECT_FALSE(s.cambio.inEsecuzione());
}

TEST(CambioProgettoInPosto, AWorkspaceGoneMeanwhileMountsNothing) {
  Switch s;
  auto answer = start(s, {});
  s.alive = false;
  s.frames.pumpFrame();
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, EsitoCambioProgetto::smontato);
  EXPECT_EQ(s.steps, (std::vector<QString>{"flush", "smonta"}));
}

}  // namespace
}  // namespace orv::ui
