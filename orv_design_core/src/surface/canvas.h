#pragma once

// The one 2D canvas every document drawing and painter goes through: a state stack
// (save, save-layer, restore), transforms, clips and draws. The state bookkeeping is
// shared here; implementations draw (QPainterCanvas) or record (RecordingCanvas).

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas_paint.h"
#include "orv_design_core/src/surface/pen_pieces.h"

namespace orv {

class CanvasPicture;

// How a texture coordinate outside the texture reads, per axis: the edge texel (clamp),
// nothing (decal) or the texture again (repeat).
enum class CanvasTileMode { clamp, decal, repeat };
// How per-vertex colours meet the texture: multiplied into each texel (modulate).
enum class CanvasVertexColorMode { modulate };

// A triangle mesh: positions in canvas units, texture coordinates in pixels of the
// texture. Without indices, consecutive triples of positions are the triangles. A mesh
// without texture coordinates is drawn in its vertex colours, or in the paint's colour
// without them; one with texture coordinates draws nothing without its texture. The
// paint's blend mode acts under the triangles only (a clearing paint clears them).
struct CanvasVertices {
  std::vector<QPointF> positions;
  std::vector<QPointF> texCoords;
  std::vector<int> indices;
  // Straight ARGB per vertex, blended across each triangle; empty for none.
  std::vector<uint32_t> colors;
  CanvasVertexColorMode colorMode = CanvasVertexColorMode::modulate;
  CanvasTileMode tileX = CanvasTileMode::clamp;
  CanvasTileMode tileY = CanvasTileMode::clamp;
  int triangleCount() const;
  // The three vertex indices of triangle t.
  std::array<int, 3> triangle(int t) const;
  friend bool operator==(const CanvasVertices&, const CanvasVertices&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Returns the save count before the call. A layer collects what is drawn until its
  // restore and then composites it once with the paint's alpha, blend mode and colour
  // filter; bounds (local units) limit the layer, none means the whole clip.
  int save();
  int saveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint);
  // A restore without a matching save does nothing.
  void restore();
  // 1 when nothing is saved.
  int saveCount() const { return static_cast<int>(frames_.size()); }
  void restoreToCount(int count);

  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double radians);
  void concat(const QTransform& matrix);
  void setTransform(const QTransform& matrix);
  const QTransform& transform() const { return frames_.back().matrix; }

  // Clips intersect the current clip; a path clip keeps the path's fill rule (even-odd
  // or winding).
  void clipRect(const QRectF& rect, bool antiAlias = true);
  void clipPath(const QPainterPath& path, bool antiAlias = true);
  QRectF deviceClipBounds() const { return frames_.back().clipBounds; }
  // The clip bounds in the current local units (empty when nothing can be drawn).
  QRectF localClipBounds() const;
  bool isClipEmpty() const { return frames_.back().clipBounds.isEmpty(); }

  virtual void drawColor(uint32_t argb, CanvasBlendMode mode = CanvasBlendMode::srcOver) = 0;
  virtual void drawRect(const QRectF& rect, const CanvasPaint& paint) = 0;
  virtual void drawOval(const QRectF& rect, const CanvasPaint& paint) = 0;
  virtual void drawCircle(QPointF centre, double radius, const CanvasPaint& paint) = 0;
  virtual void drawLine(QPointF from, QPointF to, const CanvasPaint& paint) = 0;
  virtual void drawPath(const QPainterPath& path, const CanvasPaint& paint) = 0;
  // Images are scaled by the paint's alpha; the filter quality picks the sampling.
  virtual void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target,
                             const CanvasPaint& paint) = 0;
  void drawImage(const QImage& image, QPointF topLeft, const CanvasPaint& paint);
  virtual void drawVertices(const CanvasVertices& mesh, const QImage& texture, const CanvasPaint& paint) = 0;
  // A pen's pieces in the ink's colour, each at its own alpha (the ink's own is not used),
  // source-over. Here they are stroked as lines, curves and dots, opaque pieces over each
  // other and lighter ones as one coverage; a canvas of pixels lays each pixel's exact share.
  virtual void drawPenPieces(const std::vector<PenPiece>& pieces, uint32_t ink);
  // Hands the pixels a draw within deviceBounds reaches to `lay`, which writes them itself,
  // source-over: the image, the map from the current units to its pixels and the pixels it
  // may change (null: all of it). False, and nothing drawn, when the canvas keeps no pixels
  // of its own or its transform does not keep shapes.
  using LayPixels = std::function<void(QImage& target, const QTransform& toTarget, const QRect& clip)>;
  virtual bool layPixels(const QRectF& deviceBounds, const LayPixels& lay);
  // Takes the pieces away as one pass of an eraser at `strength` (0..1), each pixel its
  // share of their shape by the distance from them (erasePenPieces); false, with nothing
  // done, on a canvas that cannot (the caller strokes the eraser's path instead). With
  // `kept`, a canvas of pixels keeps the shares of a growing eraser's pieces there from one
  // pass to the next.
  virtual bool erasePenPieces(const std::vector<PenPiece>& pieces, double strength,
                              KeptEraserShares* kept = nullptr);
  // The same with the shares of the pieces' shape blurred normally by `sigma` (in the current
  // units) before they are taken, as a soft eraser's edge is; false, with nothing done, on a
  // canvas that cannot (the caller strokes the eraser's path instead).
  virtual bool erasePenPiecesSoftly(const std::vector<PenPiece>& pieces, double strength, double sigma,
                                    KeptEraserShares* kept = nullptr);
  // Replays the picture under the current state; the canvas's state is the same after.
  virtual void drawPicture(const CanvasPicture& picture);

  // Between these a canvas of pixels may hold back the whole images drawn at their own size
  // on whole pixels and lay them all together, a band of rows at a time, so each row of the
  // frame is read and written once for all of them instead of once each. Any other draw, a
  // save-layer, a restore of one and the run's end lay what is held first, so what is drawn
  // is the same as drawn one by one. Runs nest; only the outermost end lays them.
  virtual void beginImageRun() {}
  virtual void endImageRun() {}

 protected:
  // deviceBounds: what the device can show, the initial clip.
  explicit Canvas(const QRectF& deviceBounds);

  // The device clip: clipBounds always; the path only when it is not a plain rectangle.
  const std::optional<QPainterPath>& deviceClipPath() const { return frames_.back().clipPath; }
  // Bumped whenever the transform or the clip changes.
  uint64_t stateSerial() const { return serial_; }

  virtual void onSave() {}
  virtual void onSaveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) = 0;
  // Called after the state of the popped frame is gone: transform and clip are those that
  // were in force when the frame was saved.
  virtual void onRestore(bool frameWasLayer) = 0;
  virtual void onConcat(const QTransform&) {}
  virtual void onSetTransform(const QTransform&) {}
  virtual void onClipRect(const QRectF&, bool) {}
  virtual void onClipPath(const QPainterPath&, bool) {}

 private:
  struct Frame {
    QTransform matrix;
    QRectF clipBounds;
    std::optional<QPainterPath> clipPath;
    bool layer = false;
  };
  void intersectDeviceClip(const QPainterPath& devicePath, bool isAxisRect);
  void changed() { ++serial_; }

  std::vector<Frame> frames_;
  uint64_t serial_ = 0;
};

// Restores the canvas to the save count it had when made, on every path out of a scope,
// thrown errors included.
class CanvasAutoRestore {
 public:
  explicit CanvasAutoRestore(Canvas& canvas) : canvas_(canvas), count_(canvas.saveCount()) {}
  ~CanvasAutoRestore() { canvas_.restoreToCount(count_); }
  CanvasAutoRestore(const CanvasAutoRestore&) = delete;
  CanvasAutoRestore& operator=(const CanvasAutoRestore&) = delete;

 private:
  Canvas& canvas_;
  int count_;
};

// An image run (Canvas::beginImageRun) for the life of a scope.
class CanvasImageRun {
 public:
  explicit CanvasImageRun(Canvas& canvas) : canvas_(canvas) { canvas_.beginImageRun(); }
  ~CanvasImageRun() { canvas_.endImageRun(); }
  CanvasImageRun(const CanvasImageRun&) = delete;
  CanvasImageRun& operator=(const CanvasImageRun&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace orv
