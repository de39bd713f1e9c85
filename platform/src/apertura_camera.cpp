#include "platform/src/apertura_camera.h"

#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <coroutine>

#include "platform/src/apertura_camera_di_prova.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv {

namespace {

// One outcome a Qt signal brings, awaited once: an error text or nothing, and a text value.
struct Esito {
  bool finito = false;
  QString errore;
  QString valore;
  std::coroutine_handle<> attesa;

  void chiudi(QString error, QString value = {}) {
    if (finito) return;
    finito = true;
    errore = std::move(error);
    valore = std::move(value);
    if (const std::coroutine_handle<> waiting = std::exchange(attesa, {})) waiting.resume();
  }
};

struct AttendiEsito {
  std::shared_ptr<Esito> esito;
  bool await_ready() const noexcept { return esito->finito; }
  void await_suspend(std::coroutine_handle<> waiting) { esito->attesa = waiting; }
  Esito await_resume() const { return *esito; }
};

QString folderFor(const char* what) {
  const QString root = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  const QString folder = root + QStringLiteral("/zr_design_") + QLatin1String(what);
  QDir().mkpath(folder);
  return folder;
}

QSize photoSizeFor(const QCameraDevice& device, CameraResolutionPreset preset) {
  QList<QSize> sizes = device.photoResolutions();
  if (sizes.isEmpty()) return {};
  std::sort(sizes.begin(), sizes.end(),
            [](const QSize& a, const QSize& b) { return a.width() * a.height() > b.width() * b.height(); });
  const int cap = preset == CameraResolutionPreset::max        ? 0
                  : preset == CameraResolutionPreset::veryHigh ? 1920 * 1080
                                                               : 1280 * 720;
  if (cap == 0) return sizes.front();
  for (const QSize& size : sizes) {
    if (size.width() * size.height() <= cap) return size;
  }
  return sizes.back();
}

// A camera of Qt Multimedia with its capture session, still capture, recorder and frames.
class QtCameraHandle final : public CameraHandle {
 public:
  QtCameraHandle(const QCameraDevice& device, CameraResolutionPreset preset) : camera_(device) {
    session_.setCamera(&camera_);
    session_.setImageCapture(&capture_);
    session_.setRecorder(&recorder_);
    session_.setVideoSink(&sink_);
    if (const QSize size = photoSizeFor(device, preset); size.isValid()) capture_.setResolution(size);
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
      size_ = frame.size();
      if (listener_) listener_(frame.toImage());
    });
  }

  QCoro::Task<> initialize() override {
    auto esito = std::make_shared<Esito>();
    QObject guard;
    QObject::connect(&camera_, &QCamera::activeChanged, &guard, [esito](bool active) {
      if (active) esito->chiudi({});
    });
    QObject::connect(&camera_, &QCamera::errorOccurred, &guard,
                     [esito](QCamera::Error, const QString& text) { esito->chiudi(text); });
    camera_.start();
    if (camera_.isActive()) esito->chiudi({});
    AttendiEsito waiting{esito};
    const Esito done = co_await waiting;
    if (!done.errore.isEmpty()) throw CameraException(QStringLiteral("CameraError"), done.errore);
    initialized_ = true;
  }
  bool isInitialized() const override { return initialized_ && !disposed_; }
  bool isTakingPicture() const override { return picture_; }
  bool isRecordingVideo() const override {
    return recorder_.recorderState() == QMediaRecorder::RecordingState;
  }

  QCoro::Task<QByteArray> takePicture() override {
    picture_ = true;
    auto esito = std::make_shared<Esito>();
    QObject guard;
    const QString path =
        folderFor("foto") + QStringLiteral("/scatto_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch());
    QObject::connect(&capture_, &QImageCapture::imageSaved, &guard,
                     [esito](int, const QString& file) { esito->chiudi({}, file); });
    QObject::connect(&capture_, &QImageCapture::errorOccurred, &guard,
                     [esito](int, QImageCapture::Error, const QString& text) { esito->chiudi(text); });
    capture_.captureToFile(path);
    AttendiEsito waiting{esito};
    const Esito done = co_await waiting;
    picture_ = false;
    if (!done.errore.isEmpty()) throw CameraException(QStringLiteral("CaptureError"), done.errore);
    QFile file(done.valore);
    if (!file.open(QIODevice::ReadOnly)) throw CameraException(QStringLiteral("CaptureError"), done.valore);
    const QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    co_return bytes;
  }

  QCoro::Task<> startVideoRecording() override {
    recorder_.setOutputLocation(QUrl::fromLocalFile(
        folderFor("video") + QStringLiteral("/clip_%1.mp4").arg(QDateTime::currentMSecsSinceEpoch())));
    recorder_.record();
    if (recorder_.error() != QMediaRecorder::NoError)
      throw CameraException(QStringLiteral("RecordError"), recorder_.errorString());
    co_return;
  }

  QCoro::Task<QString> stopVideoRecording() override {
    auto esito = std::make_shared<Esito>();
    QObject guard;
    QObject::connect(&recorder_, &QMediaRecorder::recorderStateChanged, &guard,
                     [esito](QMediaRecorder::RecorderState state) {
                       if (state == QMediaRecorder::StoppedState) esito->chiudi({});
                     });
    QObject::connect(&recorder_, &QMediaRecorder::errorOccurred, &guard,
                     [esito](QMediaRecorder::Error, const QString& text) { esito->chiudi(text); });
    recorder_.stop();
    if (recorder_.recorderState() == QMediaRecorder::StoppedState) esito->chiudi({});
    AttendiEsito waiting{esito};
    const Esito done = co_await waiting;
    if (!done.errore.isEmpty()) throw CameraException(QStringLiteral("RecordError"), done.errore);
    co_return recorder_.actualLocation().toLocalFile();
  }

  QCoro::Task<> setFlashMode(CameraFlashMode mode) override {
    camera_.setTorchMode(mode == CameraFlashMode::torch ? QCamera::TorchOn : QCamera::TorchOff);
    co_return;
  }
  QCoro::Task<> setFocusMode(CameraFocusMode mode) override {
    camera_.setFocusMode(mode == CameraFocusMode::automatic ? QCamera::FocusModeAuto
                                                            : QCamera::FocusModeManual);
    co_return;
  }
  QCoro::Task<> setExposureModeAuto() override {
    camera_.setExposureMode(QCamera::ExposureAuto);
    co_return;
  }
  QCoro::Task<> setFocusPoint(QPointF point) override {
    camera_.setCustomFocusPoint(point);
    co_return;
  }
  // Qt Multimedia meters the whole frame; there is no exposure point to set.
  QCoro::Task<> setExposurePoint(QPointF) override { co_return; }
  // Qt Multimedia reports no compensation range: two stops either way.
  QCoro::Task<double> minExposureOffset() override { co_return -2.0; }
  QCoro::Task<double> maxExposureOffset() override { co_return 2.0; }
  QCoro::Task<> setExposureOffset(double offset) override {
    camera_.setExposureCompensation(float(offset));
    co_return;
  }
  QSize previewSize() const override { return size_; }
  void setFrameListener(std::function<void(const QImage&)> listener) override {
    listener_ = std::move(listener);
  }
  QCoro::Task<> dispose() override {
    disposed_ = true;
    listener_ = nullptr;
    if (recorder_.recorderState() != QMediaRecorder::StoppedState) recorder_.stop();
    camera_.stop();
    co_return;
  }

 private:
  QCamera camera_;
  QMediaCaptureSession session_;
  QImageCapture capture_;
  QMediaRecorder recorder_;
  QVideoSink sink_;
  std::function<void(const QImage&)> listener_;
  QSize size_;
  bool initialized_ = false;
  bool disposed_ = false;
  bool picture_ = false;
};

}  // namespace

std::shared_ptr<CameraHandle> AperturaCameraPlugin::crea(const CameraDescription& camera,
                                                         CameraResolutionPreset preset) {
  for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
    if (QString::fromUtf8(device.id()) == camera.id) return std::make_shared<QtCameraHandle>(device, preset);
  }
  return std::make_shared<QtCameraHandle>(QMediaDevices::defaultVideoInput(), preset);
}

QCoro::Task<Json> AperturaCameraPlugin::invocaVisione(QString method, Json) {
  throw std::runtime_error("orv_stencil_vision." + method.toStdString() + ": not implemented");
  co_return Json();
}

QCoro::Task<std::vector<QByteArray>> AperturaCameraPlugin::estraiFotogrammi(QString path, int count) {
  std::vector<QByteArray> frames;
  if (count <= 0 || !QFile::exists(path)) co_return frames;
  QMediaPlayer player;
  QVideoSink sink;
  player.setVideoSink(&sink);
  auto esito = std::make_shared<Esito>();
  QObject guard;
  std::vector<QImage> images;
  qint64 next = 0;
  QObject::connect(&sink, &QVideoSink::videoFrameChanged, &guard, [&, esito](const QVideoFrame& frame) {
    const qint64 duration = player.duration();
    const qint64 at = player.position();
    if (duration <= 0 || at < next || int(images.size()) >= count) return;
    images.push_back(frame.toImage());
    next = duration * qint64(images.size()) / count;
    if (int(images.size()) >= count) esito->chiudi({});
  });
  QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &guard,
                   [esito](QMediaPlayer::MediaStatus status) {
                     if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                       esito->chiudi({});
                   });
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &guard,
                   [esito](QMediaPlayer::Error, const QString& text) { esito->chiudi(text); });
  // A clip that never plays ends the wait after a minute.
  QTimer::singleShot(60'000, &guard, [esito] { esito->chiudi(QStringLiteral("timeout")); });
  player.setSource(QUrl::fromLocalFile(path));
  player.setPlaybackRate(8);
  player.play();
  AttendiEsito waiting{esito};
  co_await waiting;
  player.stop();
  for (const QImage& image : images) {
    if (image.isNull()) continue;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "JPEG", 90)) frames.push_back(bytes);
  }
  co_return frames;
}

QCoro::Task<StatoPermessoCamera> AperturaCameraPlugin::statoPermesso() {
  const Json answer = co_await invocaVisione(QStringLiteral("cameraAuthorizationStatus"), Json::object());
  co_return statoPermessoDaRisposta(answer);
}

QCoro::Task<> AperturaCameraPlugin::liberaSessioneNativa() {
  co_await invocaVisione(QStringLiteral("releaseSession"), Json::object());
}

QCoro::Task<std::vector<CameraDescription>> AperturaCameraPlugin::elenca() {
  std::vector<CameraDescription> out;
  for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
    const CameraLensFacing facing = device.position() == QCameraDevice::FrontFace  ? CameraLensFacing::front
                                    : device.position() == QCameraDevice::BackFace ? CameraLensFacing::back
                                                                                   : CameraLensFacing::other;
    out.push_back({QString::fromUtf8(device.id()), device.description(), facing});
  }
  co_return out;
}

QString statoPermessoCameraText(StatoPermessoCamera state) {
  switch (state) {
    case StatoPermessoCamera::daChiedere:
      return QStringLiteral("StatoPermessoCamera.daChiedere");
    case StatoPermessoCamera::giaDeciso:
      return QStringLiteral("StatoPermessoCamera.giaDeciso");
    case StatoPermessoCamera::sconosciuto:
      break;
  }
  return QStringLiteral("StatoPermessoCamera.sconosciuto");
}

StatoPermessoCamera statoPermessoDaRisposta(const Json& answer) {
  if (!answer.is_string()) return StatoPermessoCamera::sconosciuto;
  const std::string text = answer.get<std::string>();
  if (text == "notDetermined") return StatoPermessoCamera::daChiedere;
  if (text == "authorized" || text == "denied" || text == "restricted") return StatoPermessoCamera::giaDeciso;
  return StatoPermessoCamera::sconosciuto;
}

const Provider<std::shared_ptr<AperturaCamera>> aperturaCameraProvider([](ProviderRef&) {
  if (qEnvironmentVariable("ZR_DESIGN_FOTOCAMERA_DI_PROVA") == QStringLiteral("1")) {
    static QtTimerService timers;
    return std::shared_ptr<AperturaCamera>(
        std::make_shared<AperturaCameraDiProva>(timers, CopioneCamera::sviluppo()));
  }
  return std::shared_ptr<AperturaCamera>(std::make_shared<AperturaCameraPlugin>());
});

}  // namespace orv
