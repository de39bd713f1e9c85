#pragma once

// The full-screen stencil camera. It runs one StencilStudioCamera and turns its pictures
// into one product per mode: AI guide lines over a body photo, final photos with the
// manual look, shots for the social photo workspace, 3D body scans and clips. Its header,
// bottom bar, scan guide and popups show the state held here.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_camera.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

namespace orv {
class Haptics;
class ProviderContainer;
}  // namespace orv

namespace orv::ui {

class FotocameraAnteprima;
class StencilScanGuideOverlay;
enum class ModoScansione;

// The trimmed name of a mode; anything else is guides.
StencilArToolMode _modeFromPreferred(const QString& text);

struct StencilCameraOverlayServices {
  ProviderContainer& container;
  TimerService& timers;
  Haptics& haptics;
};

class StencilPhotoCameraOverlay final : public QWidget {
  Q_OBJECT
 public:
  StencilPhotoCameraOverlay(StencilCameraOverlayServices services, std::function<void()> onClose,
                            QWidget* parent = nullptr);
  ~StencilPhotoCameraOverlay() override;

  QCoro::Task<> _bootCamera(bool forzato = false);
  void _selectMode(StencilArToolMode mode);
  QCoro::Task<> _onShutter();
  QCoro::Task<> _setResolution(StencilCameraResolution choice);
  QCoro::Task<> _toggleTorch();
  QCoro::Task<> _flipCamera();
  void _onPreviewTap(QPointF position, QSizeF area);
  void _openGallery();
  void _apriRegolazioni();
  QCoro::Task<> _esposizioneAuto();
  // Scans and clips.
  QCoro::Task<> _startScanFlow();
  QCoro::Task<> _captureScanPhoto();
  void _finishScanPhotos();
  // A scan's photos to the gallery and the mesh job; the camera closes.
  void _handOnScan(const std::vector<QByteArray>& photos);
  QCoro::Task<> _recordScanVideo();
  QCoro::Task<> _toggleFinalVideo();

  StencilArToolMode mode() const { return _mode; }
  bool busy() const { return _busy; }
  bool booting() const { return _booting; }
  bool scanning() const { return _scanning; }
  bool recording() const { return _recording; }
  const std::optional<QString>& error() const { return _error; }
  const std::vector<QByteArray>& scanShots() const { return _scanShots; }
  const FotocameraRegolazioniStato& settings() const { return _settings.value(); }
  ValueNotifier<FotocameraRegolazioniStato>& settingsHolder() { return _settings; }
  std::int64_t watchdogBudget() const { return _watchdogBudget; }
  const std::shared_ptr<StencilStudioCamera>& studio() const { return _studio; }
  // Whether the preview is drawn through the live look, and that look on one pixel value.
  bool _livePreviewFilter() const;
  static int _lookValue(int value, double blackPoint, double brightness);
  // The scan method the overlay asks for next (tests answer instead of the popup).
  std::function<QCoro::Task<std::optional<ModoScansione>>()> _chooseCaptureMethodForTest;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _build();
  void _refresh();
  void _armaWatchdog();
  void _showError(StencilCameraAccessResult result);
  QString _errorText(StencilCameraAccessResult result) const;
  QString _nomeModo() const;
  QString _fraseCorta() const;
  bool _adjustRequested() const;
  StencilCameraManualState _manual() const { return _settings.value().manuale; }
  void _setManual(const StencilCameraManualState& manual);
  QCoro::Task<> _finishFinalPhoto(QString id, QByteArray picture, bool look);
  QCoro::Task<> _openLocalEditorAdjusted(QByteArray picture);
  void _openLocalEditor(const QByteArray& picture);
  QCoro::Task<std::optional<ModoScansione>> _chooseCaptureMethod();
  // Takes a picture with busy set meanwhile.
  QCoro::Task<std::optional<QByteArray>> _takePicture();
  // Stops the recording (busy meanwhile) and answers the clip's path.
  QCoro::Task<std::optional<QString>> _stopRecording();
  QCoro::Task<> _attachVideoThumb(QString id, QString path);
  void _snack(const QString& key);
  void _snackWithEdit(const QString& key, const QString& action, std::function<void()> onAction);
  void _onFrame(const QImage& frame);

  StencilCameraOverlayServices services_;
  std::function<void()> onClose_;
  AliveFlag alive_;
  std::shared_ptr<StencilStudioCamera> _studio;
  StencilArToolMode _mode = StencilArToolMode::guides;
  bool _busy = false;
  std::optional<QString> _error;
  bool _booting = false;
  int _bootGeneration = 0;
  TimerHandle _watchdog;
  bool _bootAnswered = false;
  std::int64_t _watchdogBudget = 30 * StencilStudioCamera::kSecondo;
  ValueNotifier<FotocameraRegolazioniStato> _settings{FotocameraRegolazioniStato{}};
  std::optional<QPointF> _focusMarker;
  TimerHandle _focusTimer;
  TimerHandle _start;
  std::vector<QByteArray> _scanShots;
  bool _scanning = false;
  bool _recording = false;
  bool _torchOn = false;
  std::shared_ptr<CameraHandle> _framesFrom;
  QImage lastFrame_;
  ProviderSubscription galleryWatch_;

  FotocameraAnteprima* preview_ = nullptr;
  FotocameraTestata* header_ = nullptr;
  StencilCameraBottomBar* bottom_ = nullptr;
  StencilScanGuideOverlay* scanGuide_ = nullptr;
  QWidget* settingsAnchor_ = nullptr;
};

}  // namespace orv::ui
