#pragma once

// Recorded canvas commands: a picture replays onto any canvas or rasterises to an
// image, and the recording canvas that makes one doubles as a readable command log.

#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QStringList>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

struct CanvasOp {
  enum class Kind {
    save,
    saveLayer,
    restore,
    concat,
    setTransform,
    clipRect,
    clipPath,
    drawColor,
    drawRect,
    drawOval,
    drawCircle,
    drawLine,
    drawPath,
    drawImageRect,
    drawVertices,
    drawPicture,
  };
  Kind kind = Kind::save;
  CanvasPaint paint;
  std::optional<QRectF> rect;  // bounds, clip rectangle, shape, image target
  QRectF source;               // image source rectangle
  QPointF p0, p1;              // line ends, circle centre
  double radius = 0;
  QTransform matrix;
  QPainterPath path;
  QImage image;
  std::shared_ptr<const CanvasVertices> vertices;
  std::shared_ptr<const CanvasPicture> picture;
  uint32_t color = 0;
  CanvasBlendMode mode = CanvasBlendMode::srcOver;
  bool antiAlias = true;

  QString describe() const;
};

class CanvasPicture {
 public:
  CanvasPicture() = default;
  CanvasPicture(std::vector<CanvasOp> commands, QRectF cullRect);

  const std::vector<CanvasOp>& commands() const { return *commands_; }
  QRectF cullRect() const { return cullRect_; }
  bool isEmpty() const { return commands_->empty(); }

  // Replays every command under the canvas's current state and leaves that state as it
  // found it; a transform set inside the picture is relative to the state at the start.
  void playback(Canvas& canvas) const;
  // Draws the picture onto a transparent premultiplied image of the given pixel size,
  // scaled so that the picture's logical size fills it (logical size none: 1:1).
  QImage toImage(QSize pixelSize, std::optional<QSizeF> logicalSize = std::nullopt) const;

 private:
  std::shared_ptr<const std::vector<CanvasOp>> commands_ = std::make_shared<std::vector<CanvasOp>>();
  QRectF cullRect_;
};

// Records every call as a command; tests read log(), painters that cache drawing take
// finishRecording().
class RecordingCanvas : public Canvas {
 public:
  // cull: the device rectangle taken as visible (the initial clip).
  explicit RecordingCanvas(const QRectF& cull = QRectF(-1e7, -1e7, 2e7, 2e7));

  void drawColor(uint32_t argb, CanvasBlendMode mode = CanvasBlendMode::srcOver) override;
  void drawRect(const QRectF& rect, const CanvasPaint& paint) override;
  void drawOval(const QRectF& rect, const CanvasPaint& paint) override;
  void drawCircle(QPointF centre, double radius, const CanvasPaint& paint) override;
  void drawLine(QPointF from, QPointF to, const CanvasPaint& paint) override;
  void drawPath(const QPainterPath& path, const CanvasPaint& paint) override;
  void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target,
                     const CanvasPaint& paint) override;
  void drawVertices(const CanvasVertices& mesh, const QImage& texture, const CanvasPaint& paint) override;
  void drawPicture(const CanvasPicture& picture) override;

  const std::vector<CanvasOp>& commands() const { return commands_; }
  // One line per command, e.g. "saveLayer (0,0 10x10) #80FFFFFF multiply".
  QStringList log() const;
  // The commands so far as a picture; the recording starts empty again.
  CanvasPicture finishRecording();

 protected:
  void onSave() override;
  void onSaveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) override;
  void onRestore(bool frameWasLayer) override;
  void onConcat(const QTransform& matrix) override;
  void onSetTransform(const QTransform& matrix) override;
  void onClipRect(const QRectF& rect, bool antiAlias) override;
  void onClipPath(const QPainterPath& path, bool antiAlias) override;

 private:
  CanvasOp& add(CanvasOp::Kind kind);
  std::vector<CanvasOp> commands_;
  QRectF cull_;
};

}  // namespace orv
