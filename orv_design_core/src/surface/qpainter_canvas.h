#pragma once

// The canvas over QPainter on a premultiplied QImage. Save-layers are a stack of bounded
// off-screen images; blends QPainter lacks or gets wrong, colour filters, mask blurs and
// triangle meshes go through an off-screen image and our own compositor.

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

struct StampCoverage;

class QPainterCanvas : public Canvas {
 public:
  // Draws into target, converted to Format_ARGB32_Premultiplied first when it is not.
  // The target must outlive the canvas; everything is in it after flush() or destruction.
  explicit QPainterCanvas(QImage& target);
  ~QPainterCanvas() override;

  void drawColor(uint32_t argb, CanvasBlendMode mode = CanvasBlendMode::srcOver) override;
  void drawRect(const QRectF& rect, const CanvasPaint& paint) override;
  void drawOval(const QRectF& rect, const CanvasPaint& paint) override;
  void drawCircle(QPointF centre, double radius, const CanvasPaint& paint) override;
  void drawLine(QPointF from, QPointF to, const CanvasPaint& paint) override;
  void drawPath(const QPainterPath& path, const CanvasPaint& paint) override;
  void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target,
                     const CanvasPaint& paint) override;
  void drawVertices(const CanvasVertices& mesh, const QImage& texture, const CanvasPaint& paint) override;
  // Under a transform that keeps shapes, each pixel takes its exact share of the pieces.
  void drawPenPieces(const std::vector<PenPiece>& pieces, uint32_t ink) override;
  // Straight into the layer under a rectangle clip, through an off-screen image otherwise.
  bool layPixels(const QRectF& deviceBounds, const LayPixels& lay) override;
  // Under a transform that keeps shapes and a rectangle clip, straight into the layer.
  bool erasePenPieces(const std::vector<PenPiece>& pieces, double strength,
                      KeptEraserShares* kept = nullptr) override;
  // Under a transform that keeps shapes and a rectangle clip, through an off-screen image of
  // the shares, blurred where the clip lets it through.
  bool erasePenPiecesSoftly(const std::vector<PenPiece>& pieces, double strength, double sigma,
                            KeptEraserShares* kept = nullptr) override;

  // Whole images drawn at their own size on whole pixels, source-over or any blend, are
  // held in a run and laid band by band of rows, on workers for a large frame.
  void beginImageRun() override;
  void endImageRun() override;

  // Closes every open layer and save and ends painting; later draws are ignored.
  void flush();

  // On by default: tinted stamps (a source-in tint, source-over, axis-aligned, sampled
  // smoothly) are composited straight into the layer instead of through an off-screen
  // image, and turned ones are drawn by one painter kept for all of them and tinted as they
  // are laid. Off draws every stamp the general way, for comparing the two.
  void setDirectStamps(bool on);

 protected:
  void onSaveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) override;
  void onRestore(bool frameWasLayer) override;

 private:
  struct Layer {
    QImage* image = nullptr;  // the target, or owned below
    std::unique_ptr<QImage> owned;
    QPoint origin;  // device position of the image's top-left
    std::unique_ptr<QPainter> painter;
    CanvasPaint paint;
    uint64_t appliedSerial = ~uint64_t(0);
  };
  // Draws into an off-screen image; toImage maps local units to its pixels.
  using Render = std::function<void(QImage& image, const QTransform& toImage)>;

  Layer& top() { return layers_.back(); }
  // The top layer's painter with the current transform and clip, or none when nothing
  // can be drawn.
  QPainter* preparedPainter();
  // Draws a shape (or anything rendered with the given pen and brush) with the paint.
  void drawShape(const QRectF& localBounds, const CanvasPaint& paint,
                 const std::function<void(QPainter&)>& shape);
  // Renders through an off-screen image over the device bounds, then composites it at alpha.
  void drawOffscreen(const QRectF& deviceBounds, const CanvasPaint& paint, const Render& render,
                     bool filterPixels, float alpha = 1.0f);
  // Hands `lay` the layer's own pixels under a rectangle clip, when it can have them (a
  // transform that keeps shapes, no clip path, a painter on an image of its own).
  bool layDirectly(const LayPixels& lay);
  // Draws a plain source-over mesh straight into the layer when the layer is clear under its
  // device bounds, on whole pixels and under a rectangle clip; false leaves it to the general way.
  bool drawVerticesDirectly(const CanvasVertices& mesh, const QImage& texture, const CanvasPaint& paint,
                            const QRectF& device);
  void compositeOnto(Layer& layer, const QImage& source, QPoint at, CanvasBlendMode mode, float alpha);
  // A whole image drawn at its own size on whole device pixels is composited straight from
  // its pixels; false when the draw is not such a copy.
  bool drawImageAligned(const QImage& image, const QRectF& source, const QRectF& target, CanvasBlendMode mode,
                        float alpha);
  QRect deviceRectFor(const QRectF& deviceBounds) const;
  bool drawBlurredDisc(QPointF centre, double radius, const CanvasPaint& paint);
  // Draws a tinted stamp without a painter when it qualifies; false leaves it to the
  // general path.
  bool drawTintedStampDirectly(const QImage& image, const QRectF& source, const QRectF& target,
                               const CanvasPaint& paint);
  // Draws a turned tinted stamp as the general path does, through the kept picture and
  // painter instead of a new image and painter for each; false leaves it to the general path.
  bool drawTurnedTintedStamp(const QImage& image, const QRectF& source, const QRectF& target,
                             const CanvasPaint& paint);

  // An image held in a run: where on the device it lands, the pixels of the top layer it
  // reaches, and how it is composited there.
  struct HeldImage {
    QImage pixels;  // Format_ARGB32_Premultiplied
    QPoint at;
    QRect area;
    std::optional<QPainter::CompositionMode> exact;  // else our compositor
    CanvasBlendMode mode = CanvasBlendMode::srcOver;
    float alpha = 1.0f;
    bool smooth = true;
    bool antiAlias = true;
  };
  // Holds the draw when a run is open and it lays a whole image on whole pixels of the top
  // layer under a clip of whole pixels; false leaves it to be drawn now.
  bool holdImage(const QImage& image, const QRectF& source, const QRectF& target, const CanvasPaint& paint);
  // Lays the held images onto the top layer, in the order drawn.
  void layHeldImages();

  std::vector<Layer> layers_;
  std::vector<HeldImage> held_;
  int imageRuns_ = 0;
  bool flushed_ = false;
  bool directStamps_ = true;
  // The alpha plane of the last stamp tip, made once for all the stamps of a stroke.
  std::unique_ptr<StampCoverage> tipCoverage_;
  qint64 tipCoverageKey_ = 0;
  // The picture turned stamps are drawn into, with its painter, made at the first of them.
  struct TurnedStampPicture;
  std::unique_ptr<TurnedStampPicture> turned_;
};

}  // namespace orv
