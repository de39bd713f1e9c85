#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"

#include <coroutine>
#include <exception>
#include <vector>

#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrent>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"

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
  TimerService* timers = nullptr;
};

Bootstrap& boot() {
  static Bootstrap instance;
  return instance;
}

constexpr std::int64_t kDataRootWaitMicros = 3'000'000;

TimerService& timers() {
  static QtTimerService system;
  return boot().timers ? *boot().timers : system;
}

void logBootstrap(const QString& text) {
  logLine(u"CanvasStorageBootstrap: ", text);
}

QString whatOfBootstrap(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    // Not a std::exception: it has no text, and the words below say so.
  }
  return QStringLiteral("errore sconosciuto");
}

// Whichever comes first, the data root or the time-out, resumes the run once.
struct DataRootRace {
  std::coroutine_handle<> waiting;
  bool finished = false;
  bool timedOut = false;
  std::exception_ptr error;
  TimerHandle timeout;
  void finish(bool byTimeout, std::exception_ptr failure = {}) {
    if (finished) return;
    finished = true;
    timedOut = byTimeout;
    error = std::move(failure);
    timeout.cancel();
    if (waiting) waiting.resume();
  }
};

struct DataRootAwaiter {
  std::shared_ptr<DataRootRace> race;
  bool await_ready() const { return race->finished; }
  void await_suspend(std::coroutine_handle<> waiter) { race->waiting = waiter; }
  void await_resume() const {}
};

// The provider's data root, given at most 3 seconds: a slow or failing one only logs.
QCoro::Task<> scaldaDataRoot() {
  auto race = std::make_shared<DataRootRace>();
  race->timeout = timers().oneShot(kDataRootWaitMicros, [race] { race->finish(true); });
  auto ask = [] { Cloud::instance().dataRoot(); };
  QFuture<void> warm = QtConcurrent::run(std::move(ask));
  warm.then(QCoreApplication::instance(), [race] { race->finish(false); })
      .onFailed(QCoreApplication::instance(), [race](const std::exception& error) {
        race->finish(false, std::make_exception_ptr(std::runtime_error(error.what())));
      });
  DataRootAwaiter wait{race};
  co_await wait;
  if (race->timedOut) logBootstrap(QStringLiteral("dataRoot non pronta: tempo scaduto dopo 3 s"));
  if (race->error) logBootstrap(QStringLiteral("dataRoot non pronta: ") + whatOfBootstrap(race->error));
}

QCoro::Task<> riprendiMigrazione() {
  std::optional<NamespaceMigrationJournal> journal;
  try {
    journal = NamespaceMigration::giornale();
  } catch (const std::exception& error) {
    logBootstrap(QStringLiteral("giornale non leggibile: ") + QString::fromUtf8(error.what()));
    co_return;
  }
  if (!journal || journal->state == NamespaceMigrationState::done) co_return;
  CanvasRecupero::ripresa().setValue(true);
  try {
    auto resume = NamespaceMigration::esegui(journal->from, journal->to);
    co_await std::move(resume);
  } catch (const std::exception& error) {
    logBootstrap(QStringLiteral("ripresa migrazione non riuscita: ") + QString::fromUtf8(error.what()));
  }
  CanvasRecupero::ripresa().setValue(false);
}

QCoro::Task<> cercaRecupero(CanvasTenancy tenancy, quint64 g) {
  try {
    auto search = CanvasRecupero::cerca(tenancy.namespaceName());
    co_await std::move(search);
  } catch (const std::exception& error) {
    logBootstrap(QStringLiteral("ricerca recupero non riuscita: ") + QString::fromUtf8(error.what()));
  }
  if (g != boot().generazione) CanvasRecupero::reset();
}

QCoro::Task<> usciteDalNostroServer() {
  try {
    auto leave = CloudProviderRegistry::instance().uscitaDaOrvCloud();
    co_await std::move(leave);
  } catch (const std::exception& error) {
    logBootstrap(QStringLiteral("uscita dal nostro server rinviata: ") + QString::fromUtf8(error.what()));
  }
}

// After every ready state, one after the other; none of them changes the published state.
QCoro::Task<> dopoPronto(CanvasTenancy tenancy, quint64 g) {
  auto resume = riprendiMigrazione();
  co_await std::move(resume);
  auto search = cercaRecupero(tenancy, g);
  co_await std::move(search);
  auto leave = usciteDalNostroServer();
  co_await std::move(leave);
}

// Why the installed namespace holds no library any more, when its seals (loaded here, before
// a store reads it) send it on to another: published as ready, every store would refuse it.
std::optional<QString> libreriaSpostataDa() {
  NamespaceMigration::caricaSigilli();
  try {
    (void)PortfolioNamespace::current();
  } catch (const NamespaceSealedError& sealed) {
    return QString::fromUtf8(sealed.what());
  }
  return std::nullopt;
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
      const CanvasTenancy tenancy = principal.tenancy();
      PortfolioNamespace::install(tenancy);
      if (prefs) NamespaceMigration::usaPreferenze(prefs);
      CloudProviderRegistry::instance().collegaApi(api, prefs);
      auto warm = scaldaDataRoot();
      co_await std::move(warm);
      if (g == boot().generazione) {
        if (const std::optional<QString> moved = libreriaSpostataDa()) {
          PortfolioNamespace::clear();
          pubblica(CanvasStorageState::failed(
              CanvasPrincipalException(CanvasPrincipalFailure::libreriaSpostata, moved)));
        } else {
          if (tenancy.kind == CanvasPrincipalKind::device)
            NamespaceMigration::registraPossesso(tenancy.namespaceName());
          pubblica(CanvasStorageState::ready(tenancy));
          dopoPronto(tenancy, g);
        }
      }
    }
    answer = boot().stato;
  } catch (const CanvasPrincipalException& error) {
    if (g == boot().generazione) {
      PortfolioNamespace::clear();
      pubblica(CanvasStorageState::failed(error));
    }
    answer = boot().stato;
  } catch (...) {
    // Published as an error of no known kind: a gate must never wait for ever.
    const QString detail = whatOfBootstrap(std::current_exception());
    logBootstrap(QStringLiteral("avvio non riuscito: ") + detail);
    if (g == boot().generazione) {
      PortfolioNamespace::clear();
      CanvasStorageState failed;
      failed.stage = CanvasStorageStage::errore;
      failed.detail = detail;
      pubblica(failed);
    }
    answer = boot().stato;
  }
  if (g == boot().generazione) boot().giroInCorso.reset();
  round->result = answer;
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
  CanvasRecupero::reset();
  b.giroInCorso.reset();
  pubblica(CanvasStorageState{});
}

void CanvasStorageBootstrap::usaTimer(TimerService* timerService) {
  boot().timers = timerService;
}

void CanvasStorageBootstrap::_pubblica(CanvasStorageState state) {
  pubblica(std::move(state));
}

const CanvasStorageState& CanvasStorageBootstrap::state() {
  return boot().stato;
}

ValueNotifier<CanvasStorageState>& CanvasStorageBootstrap::revision() {
  return boot().revision;
}

}  // namespace orv::ui
