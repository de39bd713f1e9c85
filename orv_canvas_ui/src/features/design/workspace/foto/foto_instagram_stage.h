#pragma once

// The social photo workspace's image stage: the photo fitted on black inside a 16 px
// margin, zoomed (0.8 to 6 times) by the wheel and panned by dragging. The zoom belongs
// to the workspace, so selecting another photo keeps it.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

namespace orv::ui {

struct FotoZoom {
  double scale = 1;
  QPointF offset;
};

class FotoImageStage : public QWidget {
  Q_OBJECT
 public:
  FotoImageStage(std::shared_ptr<FotoZoom> zoom, QWidget* parent = nullptr);
  // The image to show, else the photo's bytes decoded here.
  void mostra(std::optional<QImage> image, const QByteArray& bytes);
  const QImage& shown() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<FotoZoom> zoom_;
  QImage image_;
  QByteArray decodedFrom_;
  QPointF lastDrag_;
};

}  // namespace orv::ui
