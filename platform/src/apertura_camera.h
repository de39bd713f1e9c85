#pragma once

// The platform's camera service as the stencil camera uses it: an opener that lists the
// cameras and makes handles (preview frames, pictures, video without audio, focus, torch
// and exposure offset), and the native vision channel, which nothing answers here. The
// product's opener runs over Qt Multimedia; on a machine without a camera it lists none.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv {

enum class CameraLensFacing { back, front, other };
// Capture sizes, largest first.
enum class CameraResolutionPreset { max, veryHigh, high };
enum class CameraFlashMode { off, torch };
enum class CameraFocusMode { automatic, locked };
// The system's permission state: not asked yet, already decided either way, or no usable
// answer.
enum class StatoPermessoCamera { daChiedere, giaDeciso, sconosciuto };

struct CameraDescription {
  QString id;
  QString name;
  CameraLensFacing lensFacing = CameraLensFacing::back;
};

// A failure of the camera service with its code ("CameraAccessDenied",
// "CameraAccessDeniedWithoutPrompt", "CameraAccessRestricted", or any other).
class CameraException : public std::runtime_error {
 public:
  CameraException(QString code, const QString& description)
      : std::runtime_error((code + QStringLiteral(": ") + description).toStdString()),
        code_(std::move(code)) {}
  const QString& code() const { return code_; }

 private:
  QString code_;
};

// One opened camera. Every operation but the getters may throw a CameraException.
class CameraHandle {
 public:
  virtual ~CameraHandle() = default;

  virtual QCoro::Task<> initialize() = 0;
  virtual bool isInitialized() const = 0;
  virtual bool isTakingPicture() const = 0;
  virtual bool isRecordingVideo() const = 0;
  // The bytes of the picture file the service wrote.
  virtual QCoro::Task<QByteArray> takePicture() = 0;
  virtual QCoro::Task<> startVideoRecording() = 0;
  // The clip file's path; empty when the service kept none.
  virtual QCoro::Task<QString> stopVideoRecording() = 0;
  virtual QCoro::Task<> setFlashMode(CameraFlashMode mode) = 0;
  virtual QCoro::Task<> setFocusMode(CameraFocusMode mode) = 0;
  virtual QCoro::Task<> setExposureModeAuto() = 0;
  // Points are normalised to the preview, 0..1 on both axes.
  virtual QCoro::Task<> setFocusPoint(QPointF point) = 0;
  virtual QCoro::Task<> setExposurePoint(QPointF point) = 0;
  virtual QCoro::Task<double> minExposureOffset() = 0;
  virtual QCoro::Task<double> maxExposureOffset() = 0;
  virtual QCoro::Task<> setExposureOffset(double offset) = 0;
  // The preview's size in the sensor's orientation; empty when unknown.
  virtual QSize previewSize() const = 0;
  // Called on the user-interface thread with each preview frame.
  virtual void setFrameListener(std::function<void(const QImage&)> listener) = 0;
  virtual QCoro::Task<> dispose() = 0;
};

class AperturaCamera {
 public:
  virtual ~AperturaCamera() = default;

  // A new handle, not initialised yet, with audio off and preview frames on.
  virtual std::shared_ptr<CameraHandle> crea(const CameraDescription& camera,
                                             CameraResolutionPreset preset) = 0;
  virtual QCoro::Task<StatoPermessoCamera> statoPermesso() = 0;
  // Lets go of a camera held on the native side; failures are only logged.
  virtual QCoro::Task<> liberaSessioneNativa() = 0;
  virtual QCoro::Task<std::vector<CameraDescription>> elenca() = 0;
  // A call on the native vision channel "orv_stencil_vision"; throws when nothing answers.
  virtual QCoro::Task<Json> invocaVisione(QString method, Json arguments) = 0;
  // Up to `count` frames of a clip spread over its length, as JPEG, the first usable as
  // its thumbnail; none when the clip cannot be played.
  virtual QCoro::Task<std::vector<QByteArray>> estraiFotogrammi(QString path, int count) = 0;
};

// The product's opener over Qt Multimedia. No native vision channel exists on this
// platform: its calls fail at once.
class AperturaCameraPlugin final : public AperturaCamera {
 public:
  std::shared_ptr<CameraHandle> crea(const CameraDescription& camera, CameraResolutionPreset preset) override;
  QCoro::Task<StatoPermessoCamera> statoPermesso() override;
  QCoro::Task<> liberaSessioneNativa() override;
  QCoro::Task<std::vector<CameraDescription>> elenca() override;
  QCoro::Task<Json> invocaVisione(QString method, Json arguments) override;
  // The clip played silently at eight times its speed through a video sink.
  QCoro::Task<std::vector<QByteArray>> estraiFotogrammi(QString path, int count) override;
};

// "StatoPermessoCamera." and the state's name.
QString statoPermessoCameraText(StatoPermessoCamera state);
// The permission state named by the native side's answer.
StatoPermessoCamera statoPermessoDaRisposta(const Json& answer);

// The opener the stencil camera uses: the scripted camera when the developer's
// "ZR_DESIGN_FOTOCAMERA_DI_PROVA" is "1", else the product's.
extern const Provider<std::shared_ptr<AperturaCamera>> aperturaCameraProvider;

}  // namespace orv
