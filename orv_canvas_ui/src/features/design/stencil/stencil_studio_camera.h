#pragma once

// The camera behind the full-screen stencil camera: one handle of the platform's camera
// service, opened within time budgets so a slow, busy or still-prompting camera never
// hangs the screen. A busy camera is released and tried once more; overlapping openings
// carry a generation number and only the newest one is adopted. Also the small records the
// camera screen keeps: exposure limits, manual settings and the settings panel's state.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/src/apertura_camera.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class TimerService;
}

namespace orv::ui {

enum class StencilCameraResolution { max, veryHigh, high };
enum class StencilCameraAccessResult { granted, denied, permanentlyDenied, unavailable, busy, timeout };

// "StencilCameraAccessResult." and the value's name.
QString stencilCameraAccessResultText(StencilCameraAccessResult result);
// "max", "veryHigh" or "high", as the preference stores it; anything else reads as max.
QString stencilCameraResolutionName(StencilCameraResolution resolution);
StencilCameraResolution stencilCameraResolutionFromName(const QString& name);

struct StencilExposureLimits {
  double minIso = 20;
  double maxIso = 2000;
  double minShutter = 0.000125;
  double maxShutter = 1;
  double currentIso = 100;
  double currentShutter = 1.0 / 60;
  bool supportsCustom = false;

  // A key missing or not a number keeps its default; custom only for the boolean true.
  static StencilExposureLimits fromMap(const Json& map);
};

struct StencilCameraManualState {
  bool autoFocus = true;
  double exposure = 0;
  double expMin = -2;
  double expMax = 2;
  double iso = 100;
  double isoMin = 20;
  double isoMax = 2000;
  double shutter = 1.0 / 60;
  double shutterMin = 0.000125;
  double shutterMax = 1;
  bool manualExposure = false;
  bool exposureSupported = true;
  // The photo look: black point 0..1 (used up to 0.9), brightness -1..1; blur 0..1.
  double blackPoint = 0;
  double brightness = 0;
  double bokeh = 0;

  friend bool operator==(const StencilCameraManualState&, const StencilCameraManualState&) = default;
};

struct FotocameraRegolazioniStato {
  StencilCameraManualState manuale{};
  StencilCameraResolution risoluzione = StencilCameraResolution::max;
  // The mode takes final or social photos, so the photo settings apply.
  bool fotoFinale = false;

  friend bool operator==(const FotocameraRegolazioniStato&, const FotocameraRegolazioniStato&) = default;
};

class StencilStudioCamera : public std::enable_shared_from_this<StencilStudioCamera> {
 public:
  using OnDiagnosi = std::function<void(StencilCameraAccessResult)>;
  // The opening hosts the system's permission prompt: the caller widens its own watchdog
  // to the given microseconds.
  using OnTetto = std::function<void(std::int64_t)>;

  static constexpr std::int64_t kSecondo = 1'000'000;
  static constexpr std::int64_t kTettoPermesso = 82 * kSecondo;

  // Both outlive the camera; the timers measure every budget.
  StencilStudioCamera(std::shared_ptr<AperturaCamera> apertura, TimerService& timers);

  // The pending opening when one runs and `forza` is off; else a new generation.
  QCoro::Task<StencilCameraAccessResult> open(StencilCameraResolution preset, bool forza = false,
                                              std::optional<CameraLensFacing> lens = std::nullopt,
                                              OnDiagnosi onDiagnosi = {}, OnTetto onTetto = {});
  QCoro::Task<StencilCameraAccessResult> flip();
  bool isReady() const;
  // None without an initialised handle or while a picture is being taken.
  QCoro::Task<std::optional<QByteArray>> takePicture();
  QCoro::Task<> startVideo();
  // The clip's path; none without a recording.
  QCoro::Task<std::optional<QString>> stopVideo();
  QCoro::Task<> setTorch(bool on);
  QCoro::Task<> setAutoFocus(bool on);
  QCoro::Task<> setFocusPoint(QPointF point);
  QCoro::Task<> setExposureOffset(double offset);
  QCoro::Task<std::optional<std::pair<double, double>>> exposureRange();
  QCoro::Task<std::optional<StencilExposureLimits>> exposureLimits();
  QCoro::Task<> setManualExposure(std::optional<double> iso, std::optional<double> shutterSeconds);
  QCoro::Task<> dispose();

  bool torchOn() const { return torchOn_; }
  CameraLensFacing lens() const { return lens_; }
  StencilCameraResolution preset() const { return preset_; }
  const std::shared_ptr<CameraHandle>& controller() const { return controller_; }
  int generation() const { return generation_; }

 private:
  struct Apertura;
  struct Tentativo {
    std::shared_ptr<CameraHandle> controller;
    StencilCameraAccessResult result = StencilCameraAccessResult::unavailable;
  };

  static QCoro::Task<> _avvia(std::shared_ptr<StencilStudioCamera> self, std::shared_ptr<Apertura> opening,
                              int generation, std::optional<CameraLensFacing> lens, OnDiagnosi onDiagnosi,
                              OnTetto onTetto, StencilCameraResolution preset);
  QCoro::Task<StencilCameraAccessResult> _apri(int generation, std::optional<CameraLensFacing> lens,
                                               OnDiagnosi onDiagnosi, OnTetto onTetto,
                                               StencilCameraResolution preset);
  QCoro::Task<Tentativo> _inizializzaEntroIlBudget(CameraDescription camera, StencilCameraResolution preset,
                                                   std::int64_t budget);
  QCoro::Task<StatoPermessoCamera> _statoPermesso();
  void _chiudiController();
  bool _inizializzato() const;

  std::shared_ptr<AperturaCamera> apertura_;
  TimerService& timers_;
  std::shared_ptr<CameraHandle> controller_;
  bool ready_ = false;
  CameraLensFacing lens_ = CameraLensFacing::back;
  StencilCameraResolution preset_ = StencilCameraResolution::max;
  bool torchOn_ = false;
  std::shared_ptr<Apertura> pendingOpen_;
  int generation_ = 0;
  bool disposed_ = false;
};

}  // namespace orv::ui
