#include "platform/src/apertura_camera_di_prova.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QTransform>
#include <coroutine>
#include <stdexcept>

#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv {

namespace {

// The APP1 segment of an EXIF block holding only the orientation.
QByteArray exifOrientation(int orientation) {
  QByteArray tiff("MM\0*\0\0\0\x08", 8);
  tiff += QByteArray("\0\x01", 2);                    // one entry
  tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // orientation, short, one
  tiff += char(0);
  tiff += char(orientation);
  tiff += QByteArray("\0\0", 2);
  tiff += QByteArray("\0\0\0\0", 4);  // no next directory
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  const int length = int(body.size()) + 2;
  QByteArray segment("\xFF\xE1", 2);
  segment += char((length >> 8) & 0xFF);
  segment += char(length & 0xFF);
  return segment + body;
}

// The stored turn that `orientation` undoes on display.
QTransform storedTurn(int orientation) {
  switch (orientation) {
    case 3:
      return QTransform().rotate(180);
    case 6:
      return QTransform().rotate(-90);
    case 8:
      return QTransform().rotate(90);
    default:
      return {};
  }
}

QImage drawnArm(QSize size, int number, CameraLensFacing facing) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(facing == CameraLensFacing::front ? QColor(58, 44, 70) : QColor(40, 48, 64));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  QPainterPath arm;
  arm.addRoundedRect(QRectF(w * 0.1, h * 0.34, w * 0.8, h * 0.32), h * 0.16, h * 0.16);
  painter.fillPath(arm, QColor(222, 170, 138));
  painter.setPen(QPen(QColor(30, 26, 30), std::max(2.0, h / 160)));
  painter.setBrush(Qt::NoBrush);
  const double shift = (number % 8) * w * 0.01;
  painter.drawEllipse(QPointF(w * 0.45 + shift, h * 0.5), h * 0.09, h * 0.09);
  painter.drawLine(QPointF(w * 0.33 + shift, h * 0.5), QPointF(w * 0.57 + shift, h * 0.5));
  QFont font = painter.font();
  font.setPixelSize(std::max(10, int(h / 24)));
  painter.setFont(font);
  painter.setPen(QColor(230, 230, 235));
  painter.drawText(QRectF(0, h * 0.82, w, h * 0.1), Qt::AlignCenter,
                   QStringLiteral("Fotocamera di prova · %1").arg(number));
  return image;
}

class ScriptedHandle final : public CameraHandle, public std::enable_shared_from_this<ScriptedHandle> {
 public:
  ScriptedHandle(TimerService& timers, std::shared_ptr<CopioneCamera> copione,
                 std::shared_ptr<ConteggiCamera> conteggi, CameraDescription camera)
      : timers_(timers),
        copione_(std::move(copione)),
        conteggi_(std::move(conteggi)),
        camera_(std::move(camera)) {}

  QCoro::Task<> initialize() override {
    const int attempt = conteggi_->inizializzazioni++;
    const std::vector<CopioneCamera::Inizio>& steps = copione_->inizi;
    const CopioneCamera::Inizio step =
        steps.empty() ? CopioneCamera::Inizio{} : steps[std::min<std::size_t>(attempt, steps.size() - 1)];
    if (!step.micros) co_await std::suspend_always{};
    if (*step.micros > 0) co_await delay(timers_, *step.micros);
    if (!step.errore.isEmpty()) throw CameraException(step.errore, QStringLiteral("scripted"));
    initialized_ = true;
    conteggi_->aperte.push_back(camera_.id);
    if (copione_->fotogrammi) {
      const std::weak_ptr<ScriptedHandle> weak = weak_from_this();
      frames_ = timers_.periodic(copione_->fotogrammaMicros, [weak] {
        if (const auto self = weak.lock()) self->_frame();
      });
    }
  }
  bool isInitialized() const override { return initialized_ && !disposed_; }
  bool isTakingPicture() const override { return picture_; }
  bool isRecordingVideo() const override { return recording_; }

  QCoro::Task<QByteArray> takePicture() override {
    picture_ = true;
    if (copione_->scattoMicros > 0) co_await delay(timers_, copione_->scattoMicros);
    const int number = ++conteggi_->scatti;
    const std::vector<int>& turns = copione_->orientamenti;
    const int orientation = turns.empty() ? 0 : turns[std::min<std::size_t>(number - 1, turns.size() - 1)];
    picture_ = false;
    co_return scriptedCameraJpeg(copione_->scatto, orientation, number, camera_.lensFacing);
  }
  QCoro::Task<> startVideoRecording() override {
    recording_ = true;
    co_return;
  }
  QCoro::Task<QString> stopVideoRecording() override {
    recording_ = false;
    if (copione_->clipSenzaPercorso) co_return QString();
    const QString folder = copione_->cartellaClip.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                               : copione_->cartellaClip;
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/clip_di_prova_%1.mp4").arg(QDateTime::currentMSecsSinceEpoch());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(
          QByteArray("\0\0\0\x18"
                     "ftypmp42",
                     12));
    co_return path;
  }
  QCoro::Task<> setFlashMode(CameraFlashMode mode) override {
    conteggi_->flash = mode;
    co_return;
  }
  QCoro::Task<> setFocusMode(CameraFocusMode mode) override {
    conteggi_->fuoco = mode;
    co_return;
  }
  QCoro::Task<> setExposureModeAuto() override { co_return; }
  QCoro::Task<> setFocusPoint(QPointF point) override {
    conteggi_->puntoFuoco = point;
    co_return;
  }
  QCoro::Task<> setExposurePoint(QPointF point) override {
    conteggi_->puntoEsposizione = point;
    co_return;
  }
  QCoro::Task<double> minExposureOffset() override { co_return -2.0; }
  QCoro::Task<double> maxExposureOffset() override { co_return 2.0; }
  QCoro::Task<> setExposureOffset(double offset) override {
    conteggi_->esposizione = offset;
    co_return;
  }
  QSize previewSize() const override { return initialized_ ? QSize(640, 480) : QSize(); }
  void setFrameListener(std::function<void(const QImage&)> listener) override {
    listener_ = std::move(listener);
  }
  QCoro::Task<> dispose() override {
    if (!std::exchange(disposed_, true)) ++conteggi_->chiusi;
    frames_.cancel();
    listener_ = nullptr;
    co_return;
  }

 private:
  void _frame() {
    if (!listener_ || disposed_) return;
    listener_(drawnArm(QSize(640, 480), ++frame_, camera_.lensFacing));
  }

  TimerService& timers_;
  std::shared_ptr<CopioneCamera> copione_;
  std::shared_ptr<ConteggiCamera> conteggi_;
  CameraDescription camera_;
  std::function<void(const QImage&)> listener_;
  TimerHandle frames_;
  int frame_ = 0;
  bool initialized_ = false;
  bool disposed_ = false;
  bool picture_ = false;
  bool recording_ = false;
};

}  // namespace

CopioneCamera CopioneCamera::sviluppo() {
  CopioneCamera copione;
  copione.cameras = {
      {QStringLiteral("prova-retro"), QStringLiteral("Fotocamera di prova"), CameraLensFacing::back},
      {QStringLiteral("prova-fronte"), QStringLiteral("Fotocamera frontale di prova"),
       CameraLensFacing::front}};
  copione.inizi = {CopioneCamera::Inizio{300'000, {}}};
  return copione;
}

QByteArray scriptedCameraJpeg(QSize size, int orientation, int number, CameraLensFacing facing) {
  const QImage stored = drawnArm(size, number, facing).transformed(storedTurn(orientation));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  stored.save(&buffer, "JPEG", 92);
  if (orientation < 1 || orientation > 8 || bytes.size() < 2) return bytes;
  return bytes.left(2) + exifOrientation(orientation) + bytes.mid(2);
}

AperturaCameraDiProva::AperturaCameraDiProva(TimerService& timers, CopioneCamera copione)
    : timers_(timers),
      copione_(std::make_shared<CopioneCamera>(std::move(copione))),
      conteggi_(std::make_shared<ConteggiCamera>()) {}

std::shared_ptr<CameraHandle> AperturaCameraDiProva::crea(const CameraDescription& camera,
                                                          CameraResolutionPreset) {
  ++conteggi_->creati;
  return std::make_shared<ScriptedHandle>(timers_, copione_, conteggi_, camera);
}

QCoro::Task<Json> AperturaCameraDiProva::invocaVisione(QString method, Json) {
  if (!copione_->visioneRisponde)
    throw std::runtime_error("orv_stencil_vision." + method.toStdString() + ": not implemented");
  if (method == QStringLiteral("cameraAuthorizationStatus")) {
    switch (copione_->permesso) {
      case StatoPermessoCamera::daChiedere:
        co_return Json("notDetermined");
      case StatoPermessoCamera::giaDeciso:
        co_return Json("authorized");
      case StatoPermessoCamera::sconosciuto:
        break;
    }
  }
  co_return Json();
}

QCoro::Task<std::vector<QByteArray>> AperturaCameraDiProva::estraiFotogrammi(QString path, int count) {
  std::vector<QByteArray> frames;
  if (copione_->clipSenzaFotogrammi || path.isEmpty()) co_return frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(scriptedCameraJpeg(QSize(640, 480), 0, 100 + i, CameraLensFacing::back));
  co_return frames;
}

QCoro::Task<StatoPermessoCamera> AperturaCameraDiProva::statoPermesso() {
  co_return statoPermessoDaRisposta(co_await invocaVisione(QStringLiteral("cameraAuthorizationStatus"), {}));
}

QCoro::Task<> AperturaCameraDiProva::liberaSessioneNativa() {
  ++conteggi_->liberazioni;
  co_await invocaVisione(QStringLiteral("releaseSession"), {});
}

QCoro::Task<std::vector<CameraDescription>> AperturaCameraDiProva::elenca() {
  ++conteggi_->elenchi;
  const std::shared_ptr<CopioneCamera> copione = copione_;
  if (!copione->elencoMicros) co_await std::suspend_always{};
  if (*copione->elencoMicros > 0) co_await delay(timers_, *copione->elencoMicros);
  // A copy: QCoro moves whatever co_return names.
  std::vector<CameraDescription> cameras = copione->cameras;
  co_return cameras;
}

}  // namespace orv
