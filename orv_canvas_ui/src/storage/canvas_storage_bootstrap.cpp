#include "orv_canvas_ui/src/storage/canvas_storage_bootstrap.h"

#include <coroutine>
#include <exception>
#include <vector>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"

namespace orv::ui {
namespace {

// One run's result, awaited by every caller that joined it.
struct Round {
  std::optional<CanvasStorageState> result;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;

  bool done() const { return result || error; }
  void finish() {
    const std::vector<std::coroutine_handle<>> ready = std::move(waiters);
    for (const std::coroutine_handle<> waiter : ready) waiter.resume();
  }
};

struct RoundAwaiter {
  std::shared_ptr<Round> round;
  bool await_ready() const { return round->done(); }
  void await_suspend(std::coroutine_handle<> waiter) { round->waiters.push_back(waiter); }
  CanvasStorageState await_resume() const {
    if (round->error) std::rethrow_exception(round->error);
    return *round->result;
  }
};

struct Bootstrap {
  CanvasStorageState stato;
  ValueNotifier<CanvasStorageState> revision;
  quint64 generazione = 0;
  std::shared_ptr<Round> giroInCorso;
};

Bootstrap& boot() {
  static Bootstrap instance;
  return instance;
}

void pubblica(CanvasStorageState state) {
  boot().stato = state;
  boot().revision.setValue(std::move(state));
}

CanvasStorageState inCorso() {
  CanvasStorageState state;
  state.stage = CanvasStorageStage::inCorso;
  return state;
}

// Compares its generation after the wait: an outdated run publishes and uninstalls nothing.
QCoro::Task<> giro(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs, quint64 g,
                   std::shared_ptr<Round> round) {
  CanvasStorageState answer;
  try {
    // Named locals, not temporaries of the co_await expression: g++ 12 destroys those twice.
    CanvasPrincipalResolver resolver(api, prefs);
    const CanvasPrincipal principal = co_await resolver.resolve();
    if (g == boot().generazione) {
      PortfolioNamespace::install(principal.tenancy());
      pubblica(CanvasStorageState::ready(principal.tenancy()));
    }
    answer = boot().stato;
  } catch (const CanvasPrincipalException& error) {
    if (g == boot().generazione) {
      PortfolioNamespace::clear();
      pubblica(CanvasStorageState::failed(error));
    }
    answer = boot().stato;
  } catch (...) {
    round->error = std::current_exception();
  }
  if (g == boot().generazione) boot().giroInCorso.reset();
  if (!round->error) round->result = answer;
  round->finish();
}

}  // namespace

QCoro::Task<CanvasStorageState> CanvasStorageBootstrap::resolve(std::shared_ptr<CanvasApi> api, bool forza,
                                                                std::shared_ptr<Preferences> prefs) {
  Bootstrap& b = boot();
  if (!forza && b.stato.stage == CanvasStorageStage::pronto) co_return b.stato;
  if (!forza && b.giroInCorso) {
    RoundAwaiter joined{b.giroInCorso};
    co_return co_await joined;
  }
  const quint64 g = ++b.generazione;
  auto round = std::make_shared<Round>();
  b.giroInCorso = round;
  pubblica(inCorso());
  giro(std::move(api), std::move(prefs), g, round);
  RoundAwaiter own{round};
  co_return co_await own;
}

void CanvasStorageBootstrap::reset() {
  Bootstrap& b = boot();
  ++b.generazione;
  PortfolioNamespace::clear();
  b.giroInCorso.reset();
  pubblica(CanvasStorageState{});
}

const CanvasStorageState& CanvasStorageBootstrap::state() {
  return boot().stato;
}

ValueNotifier<CanvasStorageState>& CanvasStorageBootstrap::revision() {
  return boot().revision;
}

}  // namespace orv::ui
