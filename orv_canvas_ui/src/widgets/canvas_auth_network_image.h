#pragma once

// A picture the back end serves only to the signed-in device or account (AI results, job
// thumbnails, result tiles), fetched through the back-end client's own session with its
// credential; "file://" addresses of pictures saved on the device are read from disk. A
// small spinner shows while it loads, a broken-picture sign when it fails.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/src/base/alive_token.h"

namespace orv::ui {

class CanvasApi;

class CanvasAuthNetworkImage final : public QWidget {
  Q_OBJECT

 public:
  enum class Fit { cover, contain };
  enum class Stato { loading, error, picture };

  // `api` is the back-end client of the application's providers (`canvasApiProvider`); the
  // picture cannot load without one.
  CanvasAuthNetworkImage(std::shared_ptr<CanvasApi> api, const QString& address, std::optional<int> width,
                         std::optional<int> height, Fit fit, QWidget* parent = nullptr);
  ~CanvasAuthNetworkImage() override;

  // The view rebuilt with this address: the same one starts no second download.
  void setAddress(const QString& address);

  Stato stato() const { return stato_; }
  // The picture shown; while a new address loads, the previous one stays.
  const QImage& immagine() const { return image_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _maybeStartLoad(const QString& address);
  QCoro::Task<> load(QString address, quint64 generation);
  void paintSpinner(QPainter& painter) const;
  void paintBroken(QPainter& painter) const;

  std::shared_ptr<CanvasApi> api_;
  std::optional<int> width_;
  std::optional<int> height_;
  Fit fit_;
  std::optional<QString> lastAddress_;
  QImage image_;
  Stato stato_ = Stato::loading;
  quint64 generation_ = 0;
  AliveFlag alive_;
};

}  // namespace orv::ui
