#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_camera_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <coroutine>

#include "orv_canvas_ui/src/features/design/stencil/stencil_photo_look.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/instagram_foto_gallery.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_pannelli.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_ai_gallery_sheet.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/haptics.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {

namespace {

constexpr std::int64_t kS = StencilStudioCamera::kSecondo;
const QString kPrefRisoluzione = QStringLiteral("orv_camera_resolution");
const QString kPopupRegolazioni = QStringLiteral("fotocamera_regolazioni");
const QString kPopupGalleria = QStringLiteral("fotocamera_galleria");
const QString kPopupScanner = QStringLiteral("fotocamera_scanner");

QString tOverlay(const QString& key) {
  return S::current()->t(key);
}

void chiudiPopup(const QString& name) {
  if (const auto open = ManicoPopupSpostabile::apertoPer(name)) open->chiudi();
}

// The method chosen in the scan popup: the first answer counts.
struct SceltaScansione {
  bool finita = false;
  std::optional<ModoScansione> modo;
  std::coroutine_handle<> attesa;
  void chiudi(std::optional<ModoScansione> chosen) {
    if (finita) return;
    finita = true;
    modo = chosen;
    if (const std::coroutine_handle<> waiting = std::exchange(attesa, {})) waiting.resume();
  }
};

struct AttendiScelta {
  std::shared_ptr<SceltaScansione> scelta;
  bool await_ready() const noexcept { return scelta->finita; }
  void await_suspend(std::coroutine_handle<> waiting) { scelta->attesa = waiting; }
  std::optional<ModoScansione> await_resume() const { return scelta->modo; }
};

}  // namespace

// The live picture scaled to cover the area, through the live look; the spinner, or the
// error with its retry, while there is no camera; the focus square where it was tapped.
class FotocameraAnteprima final : public QWidget {
 public:
  explicit FotocameraAnteprima(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fotocamera-anteprima"));
    retry_ = new QPushButton(tOverlay(QStringLiteral("design.camera_retry")), this);
    retry_->setObjectName(QStringLiteral("fotocamera-riprova"));
    retry_->setFlat(true);
    retry_->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; }"));
    retry_->hide();
  }
  std::function<void()> onRetry;
  std::function<void(QPointF)> onTap;

  void mostra(const QImage& frame, bool ready, std::optional<QString> error, std::optional<QPointF> marker,
              std::optional<std::pair<double, double>> look) {
    frame_ = frame;
    ready_ = ready;
    error_ = std::move(error);
    marker_ = marker;
    look_ = look;
    retry_->setVisible(bool(error_) && !ready_);
    if (retry_->isVisible()) {
      retry_->adjustSize();
      retry_->move((width() - retry_->width()) / 2, height() / 2 + 24);
    }
    disconnect(retry_, nullptr, nullptr, nullptr);
    connect(retry_, &QPushButton::clicked, this, [this] {
      if (onRetry) onRetry();
    });
    update();
  }
  QPushButton* retry() const { return retry_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!ready_ || frame_.isNull()) {
      p.setPen(Qt::white);
      p.drawText(rect().adjusted(24, 0, -24, -20), Qt::AlignCenter | Qt::TextWordWrap,
                 error_ ? *error_ : QStringLiteral("\u25CC"));
      return;
    }
    QImage shown = frame_;
    if (look_) {
      shown = shown.convertToFormat(QImage::Format_RGB32);
      std::array<int, 256> table{};
      for (int v = 0; v < 256; ++v)
        table[std::size_t(v)] = StencilPhotoCameraOverlay::_lookValue(v, look_->first, look_->second);
      for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
          const QRgb c = line[x];
          line[x] =
              qRgb(table[std::size_t(qRed(c))], table[std::size_t(qGreen(c))], table[std::size_t(qBlue(c))]);
        }
      }
    }
    const QSize cover = shown.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(
        QRect((width() - cover.width()) / 2, (height() - cover.height()) / 2, cover.width(), cover.height()),
        shown);
    if (marker_) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(kFotocameraBlu, 1.5));
      p.drawRoundedRect(QRectF(marker_->x() - 28, marker_->y() - 28, 56, 56), 8, 8);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap) onTap(event->position());
  }
  void resizeEvent(QResizeEvent*) override {
    retry_->adjustSize();
    retry_->move((width() - retry_->width()) / 2, height() / 2 + 24);
  }

 private:
  QImage frame_;
  bool ready_ = false;
  std::optional<QString> error_;
  std::optional<QPointF> marker_;
  std::optional<std::pair<double, double>> look_;
  QPushButton* retry_ = nullptr;
};

StencilArToolMode _modeFromPreferred(const QString& text) {
  const QString name = text.trimmed();
  if (name == QStringLiteral("finalPhoto")) return StencilArToolMode::finalPhoto;
  if (name == QStringLiteral("instagramShot")) return StencilArToolMode::instagramShot;
  if (name == QStringLiteral("scan3d")) return StencilArToolMode::scan3d;
  if (name == QStringLiteral("tattooLive")) return StencilArToolMode::tattooLive;
  return StencilArToolMode::guides;
}

int StencilPhotoCameraOverlay::_lookValue(int value, double blackPoint, double brightness) {
  const double b = std::clamp(blackPoint, 0.0, 0.9);
  const double o = std::clamp(brightness, -1.0, 1.0) * 0.18;
  const double s = 1 / (1 - b);
  // The black point, clamped, then the brightness, as the stored photo has them.
  const double crushed = std::clamp(value / 255.0 * s - b * s, 0.0, 1.0);
  return int(std::lround(std::clamp(crushed + o, 0.0, 1.0) * 255));
}

StencilPhotoCameraOverlay::StencilPhotoCameraOverlay(StencilCameraOverlayServices services,
                                                     std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), services_(services), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("fotocamera-overlay"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#fotocamera-overlay { background: black; }"));
  _studio = std::make_shared<StencilStudioCamera>(services_.container.read(aperturaCameraProvider),
                                                  services_.timers);
  _build();
  galleryWatch_ = services_.container.watch(stencilPhotoAiGalleryProvider,
                                            [this](const std::vector<StencilPhotoAiItem>&) { _refresh(); });
  const AliveToken alive = alive_.token();
  // After the first frame: the preferred mode, then the camera.
  _start = services_.timers.oneShot(0, [this, alive] {
    if (!alive.isAlive()) return;
    auto preferred = services_.container.notifier(preferredStencilCameraModeProvider);
    if (const std::optional<QString> mode = preferred->state(); mode && !mode->isEmpty()) {
      preferred->setState(std::nullopt);
      _mode = _modeFromPreferred(*mode);
      FotocameraRegolazioniStato next = _settings.value();
      next.fotoFinale = _mode == StencilArToolMode::finalPhoto || _mode == StencilArToolMode::instagramShot;
      _settings.setValue(next);
    }
    startUnawaited(u"ZR Design: ", _bootCamera());
    _refresh();
  });
  _refresh();
}

StencilPhotoCameraOverlay::~StencilPhotoCameraOverlay() {
  _watchdog.cancel();
  chiudiPopup(kPopupRegolazioni);
  chiudiPopup(kPopupGalleria);
  chiudiPopup(kPopupScanner);
  if (_framesFrom) _framesFrom->setFrameListener({});
  startUnawaited(u"ZR Design: ", _studio->dispose());
}

void StencilPhotoCameraOverlay::_build() {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  preview_ = new FotocameraAnteprima(this);
  stack->addWidget(preview_);
  preview_->onRetry = [this] { startUnawaited(u"ZR Design: ", _bootCamera(true)); };
  preview_->onTap = [this](QPointF at) { _onPreviewTap(at, preview_->size()); };
  header_ = new FotocameraTestata(this);
  settingsAnchor_ = new QWidget(this);
  settingsAnchor_->setObjectName(QStringLiteral("fotocamera-ancora-regolazioni"));
  settingsAnchor_->setFixedSize(40, 1);
  scanGuide_ = new StencilScanGuideOverlay(this);
  scanGuide_->hide();
  bottom_ = new StencilCameraBottomBar(services_.haptics, this);
}

void StencilPhotoCameraOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  header_->setGeometry(12, 10, width() - 24, 44);
  settingsAnchor_->move(width() - 12 - 40, 62);
  const int barHeight = bottom_->sizeHint().height();
  bottom_->setGeometry(0, height() - barHeight, width(), barHeight);
  scanGuide_->setGeometry(rect());
}

QString StencilPhotoCameraOverlay::_errorText(StencilCameraAccessResult result) const {
  switch (result) {
    case StencilCameraAccessResult::denied:
      return tOverlay(QStringLiteral("design.stencil_camera_denied"));
    case StencilCameraAccessResult::permanentlyDenied:
      return tOverlay(QStringLiteral("design.camera_denied_forever"));
    case StencilCameraAccessResult::unavailable:
      return tOverlay(QStringLiteral("design.camera_unavailable"));
    case StencilCameraAccessResult::busy:
      return tOverlay(QStringLiteral("design.camera_busy"));
    default:
      return tOverlay(QStringLiteral("design.camera_timeout"));
  }
}

void StencilPhotoCameraOverlay::_showError(StencilCameraAccessResult result) {
  if (result == StencilCameraAccessResult::granted) {
    _error.reset();
  } else {
    _error = _errorText(result);
  }
  _refresh();
}

namespace {

// The strip's mode name and the short sentence under it, as keys, for each kind of mode.
struct TestiDelModo {
  const char* nome;
  const char* frase;
};

TestiDelModo testiDelModo(StencilArToolMode mode) {
  switch (mode) {
    case StencilArToolMode::scan3d:
      return {"design.stencil_camera_strip_scan", "design.fotocamera_frase_scanner"};
    case StencilArToolMode::finalPhoto:
    case StencilArToolMode::instagramShot:
      return {"design.stencil_camera_strip_final", "design.fotocamera_frase_finale"};
    default:
      return {"design.stencil_camera_strip_guides", "design.fotocamera_frase_stencil"};
  }
}

}  // namespace

QString StencilPhotoCameraOverlay::_nomeModo() const {
  return tOverlay(QString::fromLatin1(testiDelModo(_mode).nome));
}

QString StencilPhotoCameraOverlay::_fraseCorta() const {
  if (_recording) return tOverlay(QStringLiteral("design.fotocamera_frase_registra"));
  return tOverlay(QString::fromLatin1(testiDelModo(_mode).frase));
}

bool StencilPhotoCameraOverlay::_adjustRequested() const {
  return _manual().brightness != 0 || _manual().blackPoint != 0;
}

bool StencilPhotoCameraOverlay::_livePreviewFilter() const {
  if (_mode != StencilArToolMode::finalPhoto && _mode != StencilArToolMode::instagramShot) return false;
  return std::clamp(_manual().blackPoint, 0.0, 0.9) != 0 || std::clamp(_manual().brightness, -1.0, 1.0) != 0;
}

void StencilPhotoCameraOverlay::_setManual(const StencilCameraManualState& manual) {
  FotocameraRegolazioniStato next = _settings.value();
  next.manuale = manual;
  _settings.setValue(next);
  _refresh();
}

void StencilPhotoCameraOverlay::_refresh() {
  const std::vector<StencilPhotoAiItem>& items = services_.container.read(stencilPhotoAiGalleryProvider);
  const auto gallery = services_.container.notifier(stencilPhotoAiGalleryProvider);
  const bool noError = !_error;
  header_->mostra({.modeName = _nomeModo(),
                   .phrase = _fraseCorta(),
                   .onClose =
                       [this] {
                         if (onClose_) onClose_();
                       },
                   .torchOn = _torchOn,
                   .onTorch = _booting || _busy ? std::function<void()>()
                                                : [this] { startUnawaited(u"ZR Design: ", _toggleTorch()); },
                   .onSettings = [this] { _apriRegolazioni(); },
                   .showControls = noError});
  std::optional<QByteArray> newest;
  for (const StencilPhotoAiItem& item : items) {
    if (!item.originalBytes.isEmpty()) {
      newest = item.originalBytes;
      break;
    }
  }
  bottom_->mostra({.mode = _mode,
                   .onMode = [this](StencilArToolMode mode) { _selectMode(mode); },
                   .onShutter = [this] { startUnawaited(u"ZR Design: ", _onShutter()); },
                   .onGallery = [this] { _openGallery(); },
                   .galleryCount = int(items.size()),
                   .processingCount = gallery->processingCount(),
                   .bottomInset = 0,
                   .onFlip = _booting || _busy ? std::function<void()>()
                                               : [this] { startUnawaited(u"ZR Design: ", _flipCamera()); },
                   .showFlip = noError,
                   .newestPicture = newest,
                   .busy = _busy,
                   .recording = _recording,
                   .scanning = _scanning,
                   .onVideo = _mode == StencilArToolMode::finalPhoto ? std::function<void()>([this] {
                     startUnawaited(u"ZR Design: ", _toggleFinalVideo());
                   })
                                                                     : std::function<void()>()});
  const bool guide = _mode == StencilArToolMode::scan3d && _scanning;
  scanGuide_->setVisible(guide);
  if (guide) {
    scanGuide_->mostra(
        int(_scanShots.size()), [this] { _finishScanPhotos(); }, 56, 150);
    scanGuide_->raise();
    bottom_->raise();
    header_->raise();
  }
  const std::optional<std::pair<double, double>> look =
      _livePreviewFilter() ? std::optional(std::pair(_manual().blackPoint, _manual().brightness))
                           : std::nullopt;
  preview_->mostra(lastFrame_, _studio->isReady(), _error, _focusMarker, look);
  if (const std::shared_ptr<CameraHandle>& handle = _studio->controller(); handle && handle != _framesFrom) {
    if (_framesFrom) _framesFrom->setFrameListener({});
    _framesFrom = handle;
    const AliveToken alive = alive_.token();
    handle->setFrameListener([this, alive](const QImage& frame) {
      if (alive.isAlive()) _onFrame(frame);
    });
  }
}

void StencilPhotoCameraOverlay::_onFrame(const QImage& frame) {
  lastFrame_ = frame;
  const std::optional<std::pair<double, double>> look =
      _livePreviewFilter() ? std::optional(std::pair(_manual().blackPoint, _manual().brightness))
                           : std::nullopt;
  preview_->mostra(lastFrame_, _studio->isReady(), _error, _focusMarker, look);
}

void StencilPhotoCameraOverlay::_armaWatchdog() {
  const AliveToken alive = alive_.token();
  _watchdog = services_.timers.oneShot(_watchdogBudget + kS, [this, alive] {
    if (!alive.isAlive() || _bootAnswered) return;
    _showError(StencilCameraAccessResult::timeout);
  });
}

QCoro::Task<> StencilPhotoCameraOverlay::_bootCamera(bool forzato) {
  if (_booting && !forzato) co_return;
  const AliveToken alive = alive_.token();
  const int generation = ++_bootGeneration;
  _booting = true;
  _bootAnswered = false;
  _watchdogBudget = 30 * kS;
  _error.reset();
  _armaWatchdog();
  _refresh();
  const std::shared_ptr<Preferences> prefs = services_.container.read(preferencesProvider);
  FotocameraRegolazioniStato settings = _settings.value();
  settings.risoluzione = stencilCameraResolutionFromName(
      prefs ? prefs->getString(kPrefRisoluzione).value_or(QString()) : QString());
  _settings.setValue(settings);
  const auto current = [this, alive, generation] { return alive.isAlive() && generation == _bootGeneration; };
  try {
    // Named: closures made inside a co_await expression are destroyed twice by g++ 12.
    StencilStudioCamera::OnDiagnosi onDiagnosi = [this, current](StencilCameraAccessResult diagnosis) {
      if (current()) _showError(diagnosis);
    };
    StencilStudioCamera::OnTetto onTetto = [this, current](std::int64_t budget) {
      if (!current()) return;
      _watchdogBudget = budget;
      _armaWatchdog();
    };
    const StencilCameraAccessResult result = co_await _studio->open(
        settings.risoluzione, forzato, std::nullopt, std::move(onDiagnosi), std::move(onTetto));
    if (!current()) co_return;
    _bootAnswered = true;
    if (result != StencilCameraAccessResult::granted) {
      _showError(result);
    } else {
      _error.reset();
      const std::optional<std::pair<double, double>> range = co_await _studio->exposureRange();
      if (!current()) co_return;
      const std::optional<StencilExposureLimits> limits = co_await _studio->exposureLimits();
      if (!current()) co_return;
      StencilCameraManualState manual = _manual();
      if (range) {
        manual.expMin = range->first;
        manual.expMax = range->second;
        manual.exposure = 0;
      }
      if (limits) {
        manual.isoMin = limits->minIso;
        manual.isoMax = limits->maxIso;
        manual.iso = std::min(std::max(limits->currentIso, manual.isoMin), manual.isoMax);
        manual.shutterMin = limits->minShutter;
        manual.shutterMax = limits->maxShutter;
        manual.shutter = std::min(std::max(limits->currentShutter, manual.shutterMin), manual.shutterMax);
        manual.exposureSupported = limits->supportsCustom;
      }
      _setManual(manual);
    }
  } catch (const std::exception& error) {
    if (!current()) co_return;
    _bootAnswered = true;
    _error = QString::fromUtf8(error.what());
  }
  if (!current()) co_return;
  _watchdog.cancel();
  _booting = false;
  _refresh();
}

void StencilPhotoCameraOverlay::_selectMode(StencilArToolMode mode) {
  _mode = mode;
  _scanning = false;
  _scanShots.clear();
  FotocameraRegolazioniStato next = _settings.value();
  next.fotoFinale = mode == StencilArToolMode::finalPhoto || mode == StencilArToolMode::instagramShot;
  if (!next.fotoFinale) {
    next.manuale.autoFocus = true;
    next.manuale.exposure = 0;
    next.manuale.bokeh = 0;
    next.manuale.blackPoint = 0;
    next.manuale.brightness = 0;
    next.manuale.manualExposure = false;
  }
  _settings.setValue(next);
  if (!next.fotoFinale) {
    startUnawaited(u"ZR Design: ", _studio->setAutoFocus(true));
    startUnawaited(u"ZR Design: ", _studio->setExposureOffset(0));
    startUnawaited(u"ZR Design: ", _studio->setManualExposure(std::nullopt, std::nullopt));
  }
  _refresh();
  if (mode == StencilArToolMode::scan3d) startUnawaited(u"ZR Design: ", _startScanFlow());
}

QCoro::Task<> StencilPhotoCameraOverlay::_onShutter() {
  if (_busy || !_studio->isReady()) co_return;
  if (_mode == StencilArToolMode::scan3d) {
    if (_scanning) {
      co_await _captureScanPhoto();
    } else {
      co_await _startScanFlow();
    }
    co_return;
  }
  const AliveToken alive = alive_.token();
  const std::optional<QByteArray> picture = co_await _takePicture();
  if (!alive.isAlive()) co_return;
  _refresh();
  if (!picture) co_return;
  services_.haptics.impact(HapticImpact::medium);
  const auto gallery = services_.container.notifier(stencilPhotoAiGalleryProvider);
  switch (_mode) {
    case StencilArToolMode::guides: {
      startUnawaited(u"ZR Design: ", gallery->submitGuides(*picture));
      _snack(QStringLiteral("design.stencil_photo_guides_queued"));
      break;
    }
    case StencilArToolMode::finalPhoto: {
      const bool look = _adjustRequested();
      const QString id = gallery->addFinalPhoto(*picture, look, _manual().bokeh);
      const QByteArray taken = *picture;
      _snackWithEdit(QStringLiteral("design.stencil_photo_final_saved"),
                     QStringLiteral("design.stencil_camera_edit"), [this, alive, taken] {
                       if (alive.isAlive()) _openLocalEditor(taken);
                     });
      startUnawaited(u"ZR Design: ", _finishFinalPhoto(id, taken, look));
      break;
    }
    case StencilArToolMode::instagramShot:
      co_await _openLocalEditorAdjusted(*picture);
      break;
    default:
      break;
  }
}

QCoro::Task<std::optional<QByteArray>> StencilPhotoCameraOverlay::_takePicture() {
  const AliveToken alive = alive_.token();
  _busy = true;
  _refresh();
  try {
    std::optional<QByteArray> picture = co_await _studio->takePicture();
    if (alive.isAlive()) _busy = false;
    co_return picture;
  } catch (...) {
    // A failed picture clears busy and shows nothing; the failure goes on.
    if (alive.isAlive()) {
      _busy = false;
      _refresh();
    }
    throw;
  }
}

QCoro::Task<> StencilPhotoCameraOverlay::_finishFinalPhoto(QString id, QByteArray picture, bool look) {
  const AliveToken alive = alive_.token();
  const auto gallery = services_.container.notifier(stencilPhotoAiGalleryProvider);
  if (look) {
    try {
      const PhotoEditParams params = stencilPhotoLook(_manual().brightness, _manual().blackPoint);
      const QByteArray adjusted = co_await applyStencilPhotoAdjust(picture, params);
      gallery->applyProcessedBytes(id, adjusted);
    } catch (const std::exception& error) {
      Logger::instance().print(QStringLiteral("stencil_photo_adjust_failed: ") +
                               QString::fromUtf8(error.what()));
      gallery->clearLocalProcessing(id);
      if (alive.isAlive()) _snack(QStringLiteral("design.stencil_photo_adjust_failed"));
    }
  }
  const bool attached = co_await gallery->_attachFinalPhotoToLinkedBooking();
  if (attached && alive.isAlive()) _snack(QStringLiteral("design.stencil_photo_final_attached"));
}

QCoro::Task<> StencilPhotoCameraOverlay::_openLocalEditorAdjusted(QByteArray picture) {
  const AliveToken alive = alive_.token();
  QByteArray photo = picture;
  const bool finale = _mode == StencilArToolMode::finalPhoto || _mode == StencilArToolMode::instagramShot;
  if (finale && _adjustRequested()) {
    try {
      const PhotoEditParams params = stencilPhotoLook(_manual().brightness, _manual().blackPoint);
      photo = co_await applyStencilPhotoAdjust(picture, params);
    } catch (const std::exception& error) {
      Logger::instance().print(QStringLiteral("stencil_photo_adjust_failed: ") +
                               QString::fromUtf8(error.what()));
      photo = picture;
    }
  }
  if (alive.isAlive()) _openLocalEditor(photo);
}

void StencilPhotoCameraOverlay::_openLocalEditor(const QByteArray& picture) {
  ProviderContainer& container = services_.container;
  container.notifier(instagramFotoGalleryProvider)->addShot(picture);
  const std::function<void()> close = onClose_;
  // Closing the camera destroys this overlay: nothing of it is touched afterwards.
  if (close) close();
  container.notifier(workspaceOverlayRequestProvider)->setState(WorkspaceMegaSection::fotoInstagram);
}

QCoro::Task<> StencilPhotoCameraOverlay::_setResolution(StencilCameraResolution choice) {
  if (choice == _settings.value().risoluzione || _booting || _busy) co_return;
  const AliveToken alive = alive_.token();
  FotocameraRegolazioniStato next = _settings.value();
  next.risoluzione = choice;
  _settings.setValue(next);
  _torchOn = false;
  if (const std::shared_ptr<Preferences> prefs = services_.container.read(preferencesProvider))
      [[maybe_unused]]
    Status stored = prefs->setString(kPrefRisoluzione, stencilCameraResolutionName(choice));
  _refresh();
  StencilStudioCamera::OnDiagnosi onDiagnosi = [this, alive](StencilCameraAccessResult diagnosis) {
    if (alive.isAlive()) _showError(diagnosis);
  };
  const StencilCameraAccessResult result =
      co_await _studio->open(choice, false, std::nullopt, std::move(onDiagnosi));
  if (alive.isAlive()) _showError(result);
}

QCoro::Task<> StencilPhotoCameraOverlay::_toggleTorch() {
  const AliveToken alive = alive_.token();
  co_await _studio->setTorch(!_torchOn);
  if (!alive.isAlive()) co_return;
  _torchOn = _studio->torchOn();
  _refresh();
}

QCoro::Task<> StencilPhotoCameraOverlay::_flipCamera() {
  if (_recording || _busy) co_return;
  const AliveToken alive = alive_.token();
  _busy = true;
  _torchOn = false;
  _refresh();
  const StencilCameraAccessResult result = co_await _studio->flip();
  if (!alive.isAlive()) co_return;
  _busy = false;
  _showError(result);
}

void StencilPhotoCameraOverlay::_onPreviewTap(QPointF position, QSizeF area) {
  if (_mode != StencilArToolMode::finalPhoto && _mode != StencilArToolMode::instagramShot) return;
  if (!_studio->isReady() || area.isEmpty()) return;
  _focusMarker = position;
  startUnawaited(u"ZR Design: ",
                 _studio->setFocusPoint(QPointF(position.x() / area.width(), position.y() / area.height())));
  const AliveToken alive = alive_.token();
  _focusTimer = services_.timers.oneShot(900'000, [this, alive] {
    if (!alive.isAlive()) return;
    _focusMarker.reset();
    _refresh();
  });
  _refresh();
}

void StencilPhotoCameraOverlay::_openGallery() {
  if (const auto open = ManicoPopupSpostabile::apertoPer(kPopupGalleria)) {
    open->chiudi();
    return;
  }
  ProviderContainer* container = &services_.container;
  TimerService* timers = &services_.timers;
  Haptics* haptics = &services_.haptics;
  MostraPopupSpostabileOpzioni options;
  options.altezzaMassima = int(window()->height() * 0.8);
  // The popup floats in the window, outside the notice host above this camera.
  const QPointer<QWidget> camera(this);
  mostraPopupSpostabile(
      this,
      [container, timers, haptics, camera] {
        return new StencilPhotoAiGallerySheet(*container, *timers, *haptics, nullptr, camera.data());
      },
      kPopupGalleria, QIcon(), tOverlay(QStringLiteral("design.stencil_photo_gallery_title")), 440, options);
}

void StencilPhotoCameraOverlay::_apriRegolazioni() {
  if (const auto open = ManicoPopupSpostabile::apertoPer(kPopupRegolazioni)) {
    open->chiudi();
    return;
  }
  const AliveToken alive = alive_.token();
  const auto guard = [alive](auto f) {
    return [alive, f](auto value) {
      if (alive.isAlive()) f(value);
    };
  };
  FotocameraRegolazioniCallbacks callbacks{
      .onResolution =
          guard([this](StencilCameraResolution r) { startUnawaited(u"ZR Design: ", _setResolution(r)); }),
      .onAutoFocus = guard([this](bool on) {
        StencilCameraManualState m = _manual();
        m.autoFocus = on;
        _setManual(m);
        startUnawaited(u"ZR Design: ", _studio->setAutoFocus(on));
      }),
      .onExposure = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.exposure = v;
        _setManual(m);
        startUnawaited(u"ZR Design: ", _studio->setExposureOffset(v));
      }),
      .onIso = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.iso = v;
        m.manualExposure = true;
        _setManual(m);
        startUnawaited(u"ZR Design: ", _studio->setManualExposure(v, m.shutter));
      }),
      .onShutter = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.shutter = v;
        m.manualExposure = true;
        _setManual(m);
        startUnawaited(u"ZR Design: ", _studio->setManualExposure(m.iso, v));
      }),
      .onAutoExposure =
          [this, alive] {
            if (alive.isAlive()) startUnawaited(u"ZR Design: ", _esposizioneAuto());
          },
      .onBlackPoint = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.blackPoint = v;
        _setManual(m);
      }),
      .onBrightness = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.brightness = v;
        _setManual(m);
      }),
      .onBokeh = guard([this](double v) {
        StencilCameraManualState m = _manual();
        m.bokeh = v;
        _setManual(m);
      })};
  ValueNotifier<FotocameraRegolazioniStato>* settings = &_settings;
  MostraPopupSpostabileOpzioni options;
  mostraPopupSpostabile(
      this, [settings, callbacks] { return new FotocameraRegolazioniPannello(*settings, callbacks); },
      kPopupRegolazioni, QIcon(), tOverlay(QStringLiteral("design.fotocamera_regolazioni")), 290, options);
}

QCoro::Task<> StencilPhotoCameraOverlay::_esposizioneAuto() {
  const AliveToken alive = alive_.token();
  StencilCameraManualState m = _manual();
  m.manualExposure = false;
  _setManual(m);
  co_await _studio->setManualExposure(std::nullopt, std::nullopt);
  const std::optional<StencilExposureLimits> limits = co_await _studio->exposureLimits();
  if (!limits || !alive.isAlive()) co_return;
  m = _manual();
  m.iso = std::min(std::max(limits->currentIso, m.isoMin), m.isoMax);
  m.shutter = std::min(std::max(limits->currentShutter, m.shutterMin), m.shutterMax);
  _setManual(m);
}

QCoro::Task<std::optional<ModoScansione>> StencilPhotoCameraOverlay::_chooseCaptureMethod() {
  if (_chooseCaptureMethodForTest) co_return co_await _chooseCaptureMethodForTest();
  chiudiPopup(kPopupScanner);
  auto scelta = std::make_shared<SceltaScansione>();
  Haptics* haptics = &services_.haptics;
  MostraPopupSpostabileOpzioni options;
  options.onChiudi = [scelta] { scelta->chiudi(std::nullopt); };
  mostraPopupSpostabile(
      this,
      [scelta, haptics] {
        return new FotocameraScannerScelta(
            false,
            [scelta](ModoScansione mode) {
              chiudiPopup(kPopupScanner);
              scelta->chiudi(mode);
            },
            *haptics);
      },
      kPopupScanner, QIcon(), tOverlay(QStringLiteral("design.scan_method_title")), 340, options);
  AttendiScelta waiting{scelta};
  co_return co_await waiting;
}

QCoro::Task<> StencilPhotoCameraOverlay::_startScanFlow() {
  const AliveToken alive = alive_.token();
  const std::optional<ModoScansione> method = co_await _chooseCaptureMethod();
  if (!method || !alive.isAlive()) co_return;
  if (*method == ModoScansione::video) {
    co_await _recordScanVideo();
    co_return;
  }
  if (*method == ModoScansione::foto) {
    _scanning = true;
    _scanShots.clear();
    _refresh();
  }
  // A guided capture needs the platform's object capture, which this platform has not.
}

QCoro::Task<> StencilPhotoCameraOverlay::_captureScanPhoto() {
  if (_busy || _scanShots.size() >= 4) co_return;
  const AliveToken alive = alive_.token();
  const std::optional<QByteArray> picture = co_await _takePicture();
  if (!alive.isAlive()) co_return;
  if (picture) {
    _scanShots.push_back(*picture);
    services_.haptics.impact(HapticImpact::medium);
  }
  _refresh();
  if (_scanShots.size() >= 4) _finishScanPhotos();
}

void StencilPhotoCameraOverlay::_finishScanPhotos() {
  const std::vector<QByteArray> photos = _scanShots;
  if (photos.empty()) return;
  _scanning = false;
  _scanShots.clear();
  _handOnScan(photos);
}

void StencilPhotoCameraOverlay::_handOnScan(const std::vector<QByteArray>& photos) {
  ProviderContainer& container = services_.container;
  container.notifier(stencilPhotoAiGalleryProvider)->addScanShots(photos);
  QList<QByteArray> list(photos.begin(), photos.end());
  startUnawaited(u"ZR Design: ", container.notifier(aiMeshJobProvider)->runScan(std::move(list)));
  services_.haptics.impact(HapticImpact::medium);
  _snack(QStringLiteral("design.ai_mesh_background"));
  // Closing the camera destroys this overlay: nothing of it is touched afterwards.
  const std::function<void()> close = onClose_;
  if (close) close();
}

QCoro::Task<> StencilPhotoCameraOverlay::_recordScanVideo() {
  const AliveToken alive = alive_.token();
  if (_recording) {
    const std::optional<QString> path = co_await _stopRecording();
    if (!alive.isAlive() || !path) co_return;
    const std::shared_ptr<AperturaCamera> apertura = services_.container.read(aperturaCameraProvider);
    const std::vector<QByteArray> frames = co_await apertura->estraiFotogrammi(*path, 4);
    if (!alive.isAlive()) co_return;
    _busy = false;
    _refresh();
    if (frames.empty()) {
      _snack(QStringLiteral("design.scan_video_frames_empty"));
      co_return;
    }
    _handOnScan(frames);
    co_return;
  }
  _busy = true;
  _refresh();
  try {
    co_await _studio->startVideo();
  } catch (const std::exception& error) {
    if (!alive.isAlive()) co_return;
    _busy = false;
    _refresh();
    mostraAvviso(this, QString::fromUtf8(error.what()), AvvisoOpzioni::diErrore());
    co_return;
  }
  if (!alive.isAlive()) co_return;
  _recording = true;
  _busy = false;
  _refresh();
  _snack(QStringLiteral("design.scan_video_recording"));
}

QCoro::Task<> StencilPhotoCameraOverlay::_toggleFinalVideo() {
  if (_busy && !_recording) co_return;
  const AliveToken alive = alive_.token();
  if (_recording) {
    const std::optional<QString> path = co_await _stopRecording();
    if (!alive.isAlive() || !path) co_return;
    const QString id = services_.container.notifier(stencilPhotoAiGalleryProvider)->addVideoClip(*path);
    services_.haptics.impact(HapticImpact::medium);
    _snack(QStringLiteral("design.camera_video_saved"));
    startUnawaited(u"ZR Design: ", _attachVideoThumb(id, *path));
    _busy = false;
    _refresh();
    co_return;
  }
  try {
    co_await _studio->startVideo();
  } catch (const std::exception& error) {
    if (alive.isAlive()) mostraAvviso(this, QString::fromUtf8(error.what()), AvvisoOpzioni::diErrore());
    co_return;
  }
  if (!alive.isAlive()) co_return;
  _recording = true;
  services_.haptics.impact(HapticImpact::medium);
  _refresh();
}

QCoro::Task<std::optional<QString>> StencilPhotoCameraOverlay::_stopRecording() {
  const AliveToken alive = alive_.token();
  _busy = true;
  _refresh();
  try {
    const std::optional<QString> path = co_await _studio->stopVideo();
    if (alive.isAlive()) {
      _recording = false;
      // Nothing was recorded: the overlay is free again at once.
      if (!path) {
        _busy = false;
        _refresh();
      }
    }
    co_return path;
  } catch (...) {
    if (alive.isAlive()) {
      _recording = false;
      _busy = false;
      _refresh();
    }
    throw;
  }
}

QCoro::Task<> StencilPhotoCameraOverlay::_attachVideoThumb(QString id, QString path) {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<AperturaCamera> apertura = services_.container.read(aperturaCameraProvider);
  try {
    const std::vector<QByteArray> frames = co_await apertura->estraiFotogrammi(path, 1);
    if (frames.empty()) {
      Logger::instance().print(QStringLiteral("camera_video_thumb_empty path=") + path);
      co_return;
    }
    if (alive.isAlive())
      services_.container.notifier(stencilPhotoAiGalleryProvider)->setVideoThumb(id, frames.front());
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("camera_video_thumb_failed: ") + QString::fromUtf8(error.what()));
  }
}

void StencilPhotoCameraOverlay::_snack(const QString& key) {
  mostraAvviso(this, tOverlay(key));
}

void StencilPhotoCameraOverlay::_snackWithEdit(const QString& key, const QString& action,
                                               std::function<void()> onAction) {
  AvvisoOpzioni options;
  options.azione = tOverlay(action);
  options.suAzione = std::move(onAction);
  options.chiave = QStringLiteral("fotocamera-avviso-modifica");
  mostraAvviso(this, tOverlay(key), options);
}

}  // namespace orv::ui
