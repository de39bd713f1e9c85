#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_camera.h"

#include <algorithm>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr std::int64_t kSecondo = StencilStudioCamera::kSecondo;

class BudgetScaduto : public std::runtime_error {
 public:
  explicit BudgetScaduto(std::int64_t budget)
      : std::runtime_error("timeout after " + std::to_string(budget / kSecondo) + " s") {}
};

void log(const QString& line) {
  Logger::instance().print(QStringLiteral("StencilStudioCamera: ") + line);
}

QString testoDi(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("?");
  }
}

// An operation raced against a timer: whichever ends first settles it; the other's end is
// dropped.
template <typename T>
struct Gara {
  bool finita = false;
  std::optional<T> valore;
  std::exception_ptr errore;
  std::coroutine_handle<> attesa;
  TimerHandle timer;

  void chiudi() {
    finita = true;
    timer.cancel();
    if (const std::coroutine_handle<> waiting = std::exchange(attesa, {})) waiting.resume();
  }
};

template <typename T>
struct AttendiGara {
  std::shared_ptr<Gara<T>> gara;
  bool await_ready() const noexcept { return gara->finita; }
  void await_suspend(std::coroutine_handle<> waiting) { gara->attesa = waiting; }
  T await_resume() const {
    if (gara->errore) std::rethrow_exception(gara->errore);
    return std::move(*gara->valore);
  }
};

template <typename T>
QCoro::Task<> corri(std::shared_ptr<Gara<T>> gara, QCoro::Task<T> op) {
  try {
    T value = co_await std::move(op);
    if (gara->finita) co_return;
    gara->valore.emplace(std::move(value));
  } catch (...) {
    if (gara->finita) co_return;
    gara->errore = std::current_exception();
  }
  gara->chiudi();
}

// Fails with BudgetScaduto when `op` has not ended within the budget; `op` runs on.
template <typename T>
QCoro::Task<T> _conBudget(TimerService& timers, std::int64_t budget, QCoro::Task<T> op) {
  auto gara = std::make_shared<Gara<T>>();
  const std::weak_ptr<Gara<T>> weak = gara;
  gara->timer = timers.oneShot(budget, [weak, budget] {
    const std::shared_ptr<Gara<T>> held = weak.lock();
    if (!held || held->finita) return;
    held->errore = std::make_exception_ptr(BudgetScaduto(budget));
    held->chiudi();
  });
  startUnawaited(u"ZR Design: ", corri(gara, std::move(op)));
  // Named: a temporary built inside a co_await expression is destroyed twice by g++ 12.
  AttendiGara<T> waiting{gara};
  co_return co_await waiting;
}

QCoro::Task<bool> comeEsito(QCoro::Task<> op) {
  co_await std::move(op);
  co_return true;
}

QCoro::Task<bool> impostaBase(std::shared_ptr<CameraHandle> handle) {
  co_await handle->setFocusMode(CameraFocusMode::automatic);
  co_await handle->setExposureModeAuto();
  co_await handle->setFlashMode(CameraFlashMode::off);
  co_return true;
}

QCoro::Task<std::pair<double, double>> intervallo(std::shared_ptr<CameraHandle> handle) {
  const double low = co_await handle->minExposureOffset();
  const double high = co_await handle->maxExposureOffset();
  co_return std::pair(low, high);
}

void disponiInSottofondo(const std::shared_ptr<CameraHandle>& handle) {
  if (!handle) return;
  startUnawaited(u"ZR Design: ", comeEsito(handle->dispose()));
}

StencilCameraAccessResult esitoDi(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const BudgetScaduto&) {
    return StencilCameraAccessResult::busy;
  } catch (const CameraException& e) {
    if (e.code() == QStringLiteral("CameraAccessDenied")) return StencilCameraAccessResult::denied;
    if (e.code() == QStringLiteral("CameraAccessDeniedWithoutPrompt") ||
        e.code() == QStringLiteral("CameraAccessRestricted"))
      return StencilCameraAccessResult::permanentlyDenied;
  } catch (...) {
    // Any other failure reads as a camera that is not there: the answer below.
  }
  return StencilCameraAccessResult::unavailable;
}

double numero(const Json& map, const char* key, double fallback) {
  if (!map.is_object()) return fallback;
  const auto found = map.find(key);
  if (found == map.end() || !found->is_number()) return fallback;
  return found->get<double>();
}

}  // namespace

struct StencilStudioCamera::Apertura {
  bool finita = false;
  StencilCameraAccessResult result = StencilCameraAccessResult::unavailable;
  std::exception_ptr errore;
  std::vector<std::coroutine_handle<>> attese;

  void chiudi() {
    finita = true;
    const std::vector<std::coroutine_handle<>> waiting = std::exchange(attese, {});
    for (const std::coroutine_handle<> handle : waiting) handle.resume();
  }
};

namespace {

template <typename A>
struct AttendiApertura {
  std::shared_ptr<A> apertura;
  bool await_ready() const noexcept { return apertura->finita; }
  void await_suspend(std::coroutine_handle<> waiting) { apertura->attese.push_back(waiting); }
  StencilCameraAccessResult await_resume() const {
    if (apertura->errore) std::rethrow_exception(apertura->errore);
    return apertura->result;
  }
};

}  // namespace

QString stencilCameraAccessResultText(StencilCameraAccessResult result) {
  static const char* const names[] = {"granted",     "denied", "permanentlyDenied",
                                      "unavailable", "busy",   "timeout"};
  return QStringLiteral("StencilCameraAccessResult.") + QLatin1String(names[static_cast<int>(result)]);
}

QString stencilCameraResolutionName(StencilCameraResolution resolution) {
  switch (resolution) {
    case StencilCameraResolution::veryHigh:
      return QStringLiteral("veryHigh");
    case StencilCameraResolution::high:
      return QStringLiteral("high");
    case StencilCameraResolution::max:
      break;
  }
  return QStringLiteral("max");
}

StencilCameraResolution stencilCameraResolutionFromName(const QString& name) {
  if (name == QStringLiteral("veryHigh")) return StencilCameraResolution::veryHigh;
  if (name == QStringLiteral("high")) return StencilCameraResolution::high;
  return StencilCameraResolution::max;
}

StencilExposureLimits StencilExposureLimits::fromMap(const Json& map) {
  StencilExposureLimits out;
  out.minIso = numero(map, "minIso", out.minIso);
  out.maxIso = numero(map, "maxIso", out.maxIso);
  out.minShutter = numero(map, "minShutter", out.minShutter);
  out.maxShutter = numero(map, "maxShutter", out.maxShutter);
  out.currentIso = numero(map, "currentIso", out.currentIso);
  out.currentShutter = numero(map, "currentShutter", out.currentShutter);
  const auto custom = map.is_object() ? map.find("supportsCustom") : map.end();
  out.supportsCustom = map.is_object() && custom != map.end() && custom->is_boolean() && custom->get<bool>();
  return out;
}

StencilStudioCamera::StencilStudioCamera(std::shared_ptr<AperturaCamera> apertura, TimerService& timers)
    : apertura_(std::move(apertura)), timers_(timers) {}

QCoro::Task<StencilCameraAccessResult> StencilStudioCamera::open(StencilCameraResolution preset, bool forza,
                                                                 std::optional<CameraLensFacing> lens,
                                                                 OnDiagnosi onDiagnosi, OnTetto onTetto) {
  if (disposed_) co_return StencilCameraAccessResult::unavailable;
  if (pendingOpen_ && !forza) {
    AttendiApertura<Apertura> shared{pendingOpen_};
    co_return co_await shared;
  }
  const int generation = ++generation_;
  auto opening = std::make_shared<Apertura>();
  pendingOpen_ = opening;
  startUnawaited(u"ZR Design: ", _avvia(shared_from_this(), opening, generation, lens, std::move(onDiagnosi),
                                        std::move(onTetto), preset));
  AttendiApertura<Apertura> waiting{opening};
  co_return co_await waiting;
}

QCoro::Task<> StencilStudioCamera::_avvia(std::shared_ptr<StencilStudioCamera> self,
                                          std::shared_ptr<Apertura> opening, int generation,
                                          std::optional<CameraLensFacing> lens, OnDiagnosi onDiagnosi,
                                          OnTetto onTetto, StencilCameraResolution preset) {
  try {
    opening->result =
        co_await self->_apri(generation, lens, std::move(onDiagnosi), std::move(onTetto), preset);
  } catch (...) {
    opening->errore = std::current_exception();
  }
  if (self->pendingOpen_ == opening) self->pendingOpen_.reset();
  opening->chiudi();
}

QCoro::Task<StencilCameraAccessResult> StencilStudioCamera::flip() {
  const CameraLensFacing other =
      lens_ == CameraLensFacing::back ? CameraLensFacing::front : CameraLensFacing::back;
  co_return co_await open(preset_, false, other);
}

QCoro::Task<StencilCameraAccessResult> StencilStudioCamera::_apri(int generation,
                                                                  std::optional<CameraLensFacing> lens,
                                                                  OnDiagnosi onDiagnosi, OnTetto onTetto,
                                                                  StencilCameraResolution preset) {
  const std::shared_ptr<StencilStudioCamera> self = shared_from_this();
  std::vector<CameraDescription> cameras;
  try {
    cameras = co_await _conBudget(timers_, 5 * kSecondo, apertura_->elenca());
  } catch (const BudgetScaduto&) {
    log(QStringLiteral("elenco camere oltre %1 s").arg(5));
    co_return StencilCameraAccessResult::unavailable;
  } catch (const std::exception& error) {
    log(QStringLiteral("elenco camere fallito: ") + QString::fromUtf8(error.what()));
    co_return StencilCameraAccessResult::unavailable;
  }
  if (cameras.empty()) co_return StencilCameraAccessResult::unavailable;
  const CameraLensFacing wanted = lens.value_or(lens_);
  const auto found = std::find_if(cameras.begin(), cameras.end(),
                                  [&](const CameraDescription& c) { return c.lensFacing == wanted; });
  const CameraDescription camera = found == cameras.end() ? cameras.front() : *found;
  _chiudiController();

  std::int64_t budget = 8 * kSecondo;
  if (co_await _statoPermesso() == StatoPermessoCamera::daChiedere) {
    budget = 60 * kSecondo;
    log(QStringLiteral(
            "permesso ancora da chiedere — il primo initialize() ospita l'avviso di sistema, budget %1 s")
            .arg(budget / kSecondo));
    if (onTetto) onTetto(kTettoPermesso);
  }
  Tentativo attempt = co_await _inizializzaEntroIlBudget(camera, preset, budget);
  if (!attempt.controller && attempt.result != StencilCameraAccessResult::busy) co_return attempt.result;
  if (!attempt.controller) {
    if (onDiagnosi) onDiagnosi(StencilCameraAccessResult::busy);
    try {
      co_await _conBudget(timers_, 3 * kSecondo, comeEsito(apertura_->liberaSessioneNativa()));
    } catch (const std::exception& error) {
      log(QStringLiteral("liberazione oltre %1 s o fallita: ").arg(3) + QString::fromUtf8(error.what()));
    }
    attempt = co_await _inizializzaEntroIlBudget(camera, preset, 8 * kSecondo);
    if (!attempt.controller)
      co_return attempt.result == StencilCameraAccessResult::busy ? StencilCameraAccessResult::timeout
                                                                  : attempt.result;
  }
  const std::shared_ptr<CameraHandle> handle = attempt.controller;
  if (disposed_ || generation != generation_) {
    log(QStringLiteral("apertura superata (gen %1 di %2, smontato: %3) — controller scartato")
            .arg(generation)
            .arg(generation_)
            .arg(disposed_ ? QStringLiteral("true") : QStringLiteral("false")));
    disponiInSottofondo(handle);
    co_return StencilCameraAccessResult::unavailable;
  }
  try {
    co_await _conBudget(timers_, 2 * kSecondo, impostaBase(handle));
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("base settings not applied"));
  }
  if (disposed_ || generation != generation_) {
    disponiInSottofondo(handle);
    co_return StencilCameraAccessResult::unavailable;
  }
  controller_ = handle;
  lens_ = camera.lensFacing;
  preset_ = preset;
  torchOn_ = false;
  ready_ = true;
  co_return StencilCameraAccessResult::granted;
}

QCoro::Task<StencilStudioCamera::Tentativo> StencilStudioCamera::_inizializzaEntroIlBudget(
    CameraDescription camera, StencilCameraResolution preset, std::int64_t budget) {
  const std::shared_ptr<StencilStudioCamera> self = shared_from_this();
  const auto cameraPreset = static_cast<CameraResolutionPreset>(static_cast<int>(preset));
  std::shared_ptr<CameraHandle> handle = apertura_->crea(camera, cameraPreset);
  std::exception_ptr failure;
  try {
    co_await _conBudget(timers_, budget, comeEsito(handle->initialize()));
    co_return Tentativo{handle, StencilCameraAccessResult::granted};
  } catch (...) {
    failure = std::current_exception();
  }
  log(QStringLiteral("initialize fallito o scaduto: ") + testoDi(failure));
  disponiInSottofondo(handle);
  co_return Tentativo{nullptr, esitoDi(failure)};
}

QCoro::Task<StatoPermessoCamera> StencilStudioCamera::_statoPermesso() {
  try {
    co_return co_await _conBudget(timers_, 2 * kSecondo, apertura_->statoPermesso());
  } catch (const std::exception& error) {
    log(QStringLiteral("stato permesso non risponde: ") + QString::fromUtf8(error.what()));
  }
  co_return StatoPermessoCamera::sconosciuto;
}

void StencilStudioCamera::_chiudiController() {
  ready_ = false;
  disponiInSottofondo(std::exchange(controller_, nullptr));
}

bool StencilStudioCamera::_inizializzato() const {
  return controller_ && controller_->isInitialized();
}

bool StencilStudioCamera::isReady() const {
  return ready_ && _inizializzato();
}

QCoro::Task<std::optional<QByteArray>> StencilStudioCamera::takePicture() {
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato() || handle->isTakingPicture()) co_return std::nullopt;
  co_return co_await handle->takePicture();
}

QCoro::Task<> StencilStudioCamera::startVideo() {
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato() || handle->isRecordingVideo()) co_return;
  co_await handle->startVideoRecording();
}

QCoro::Task<std::optional<QString>> StencilStudioCamera::stopVideo() {
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato() || !handle->isRecordingVideo()) co_return std::nullopt;
  const QString path = co_await handle->stopVideoRecording();
  if (path.isEmpty()) co_return std::nullopt;
  co_return path;
}

QCoro::Task<> StencilStudioCamera::setTorch(bool on) {
  const std::shared_ptr<StencilStudioCamera> self = shared_from_this();
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato()) co_return;
  try {
    co_await handle->setFlashMode(on ? CameraFlashMode::torch : CameraFlashMode::off);
    torchOn_ = on;
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("torch not switched"));
  }
}

QCoro::Task<> StencilStudioCamera::setAutoFocus(bool on) {
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato()) co_return;
  try {
    co_await handle->setFocusMode(on ? CameraFocusMode::automatic : CameraFocusMode::locked);
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("focus mode not set"));
  }
}

QCoro::Task<> StencilStudioCamera::setFocusPoint(QPointF point) {
  const QPointF clamped(std::clamp(point.x(), 0.0, 1.0), std::clamp(point.y(), 0.0, 1.0));
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato()) co_return;
  try {
    co_await handle->setFocusPoint(clamped);
    co_await handle->setExposurePoint(clamped);
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("focus point not set"));
  }
}

QCoro::Task<> StencilStudioCamera::setExposureOffset(double offset) {
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato()) co_return;
  try {
    const double low = co_await handle->minExposureOffset();
    const double high = co_await handle->maxExposureOffset();
    co_await handle->setExposureOffset(std::min(std::max(offset, low), high));
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("exposure offset not set"));
  }
}

QCoro::Task<std::optional<std::pair<double, double>>> StencilStudioCamera::exposureRange() {
  const std::shared_ptr<StencilStudioCamera> self = shared_from_this();
  const std::shared_ptr<CameraHandle> handle = controller_;
  if (!_inizializzato()) co_return std::nullopt;
  try {
    co_return co_await _conBudget(timers_, 2 * kSecondo, intervallo(handle));
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("exposure range not read"));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<StencilExposureLimits>> StencilStudioCamera::exposureLimits() {
  const std::shared_ptr<StencilStudioCamera> self = shared_from_this();
  try {
    const Json answer = co_await _conBudget(
        timers_, 2 * kSecondo, apertura_->invocaVisione(QStringLiteral("getExposureLimits"), Json::object()));
    if (answer.is_object()) co_return StencilExposureLimits::fromMap(answer);
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("exposure limits not read"));
  }
  co_return std::nullopt;
}

QCoro::Task<> StencilStudioCamera::setManualExposure(std::optional<double> iso,
                                                     std::optional<double> shutterSeconds) {
  Json arguments = Json::object();
  arguments["iso"] = iso ? Json(*iso) : Json();
  arguments["shutterSeconds"] = shutterSeconds ? Json(*shutterSeconds) : Json();
  try {
    co_await apertura_->invocaVisione(QStringLiteral("setManualExposure"), std::move(arguments));
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("manual exposure not set"));
  }
}

QCoro::Task<> StencilStudioCamera::dispose() {
  disposed_ = true;
  ++generation_;
  ready_ = false;
  const std::shared_ptr<CameraHandle> handle = std::exchange(controller_, nullptr);
  if (!handle) co_return;
  try {
    co_await handle->dispose();
  } catch (const std::exception&) {
    logCaught(u"StencilStudioCamera: ", QStringLiteral("camera not released"));
  }
}

}  // namespace orv::ui
