#pragma once

// The small 2D canvas the engine draws with, over one texture: an affine transform stack,
// isolated layers composited on restore with an alpha, an operator and a colour matrix,
// images, filled rectangles and fragment programs over quads. Porter-Duff operators, plus
// and maximum use the fixed blender; the other blend modes read the destination back.

#include <QOpenGLShaderProgram>
#include <QRectF>
#include <QTransform>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"

namespace orv {

enum class OpGpu {
  srcOver,
  source,
  dstIn,
  dstOut,
  dstOver,
  plus,
  // Per-channel maximum: coverage of compose-at-maximum stamps.
  massimo,
  darken,
  multiply,
  colorBurn,
  lighten,
  screen,
  colorDodge,
  overlay,
  softLight,
  hardLight,
  difference,
  exclusion,
  hue,
  saturation,
  color,
  luminosity,
};

// 4 × 5 row-major on straight colour; the fifth column in 0..255 units.
using MatriceColore = std::array<float, 20>;

struct PaintGpu {
  double alpha = 1;
  OpGpu op = OpGpu::srcOver;
  std::optional<MatriceColore> filtro;
  bool bilineare = false;
};

inline PaintGpu pittura(OpGpu op, double alpha = 1) {
  PaintGpu p;
  p.op = op;
  p.alpha = alpha;
  return p;
}

class TelaGpu {
 public:
  // Draws into the texture, which holds a w × h image; nothing is cleared.
  TelaGpu(unsigned texture, int width, int height);
  ~TelaGpu();
  TelaGpu(const TelaGpu&) = delete;
  TelaGpu& operator=(const TelaGpu&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  void save();
  // Pops a save, or closes and composites an isolated layer.
  void restore();
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void concat(const QTransform& t);
  const QTransform& transform() const { return stack_.back().matrix; }

  // Later drawing goes to an offscreen surface, composited at the matching restore within
  // the bounds (mapped by the current transform), or everywhere without bounds.
  void saveLayer(const std::optional<QRectF>& bounds, const PaintGpu& paint = {});
  // The same over a layer cleared to a colour (premultiplied) rather than to nothing.
  void saveLayer(const std::optional<QRectF>& bounds, const PaintGpu& paint,
                 const std::array<float, 4>& fondo);

  // Later drawing, clears and copies touch only this rectangle of device pixels (intersected
  // with a clip already set), until the matching restore.
  void ritaglia(const QRect& dispositivo);
  const std::optional<QRect>& ritaglio() const { return stack_.back().ritaglio; }
  // Copies the texels of an image of the canvas's size inside `area` (device pixels, within
  // the clip) onto what this canvas draws on.
  void copiaDa(const GpuImage& image, const QRect& area);

  // Clears to a colour, premultiplied; nothing by default.
  void clear(const std::array<float, 4>& colore = {0, 0, 0, 0});
  // Colour premultiplied.
  void fillRect(const QRectF& rect, const std::array<float, 4>& colore, OpGpu op = OpGpu::srcOver);
  void drawImage(const GpuImage& image, const QRectF& src, const QRectF& dst, const PaintGpu& paint = {});
  // The whole image at its own size at a point.
  void drawImage(const GpuImage& image, QPointF at, const PaintGpu& paint = {});

  // Draws quads with a program of the shared vertex stage: bind it with usaProgramma, set
  // its uniforms, then quad() per rectangle. Only Porter-Duff operators, plus and maximum.
  void usaProgramma(QOpenGLShaderProgram& programma, OpGpu op);
  void quad(const QRectF& rect);

  // Runs `disegno`, draws of programs bound by usaProgramma inside `dove` (the drawing's own
  // coordinates), with the same pixels as one run on this canvas. A software rasteriser
  // shares a draw among its threads by squares of the target (kLatoDelRiquadro pixels), so a
  // region lying in fewer squares than it has threads is drawn on a few of them however many
  // stamps it takes: there, with `frammenti` pixels of work at least kFrammentiDaSpartire and
  // a transform of whole pixels, the region is cut across its longer side into strips, one a
  // thread (at least kSpessoreMinimo pixels thick, at most a square), each copied into
  // squares of its own on a spare target, drawn there moved by whole pixels (`disegno` runs
  // once a strip, handed the strip in the drawing's coordinates, to leave out what misses
  // it) and copied back. Returns the parts drawn: 1 when the region was drawn whole.
  int disegnaSpartito(const QRectF& dove, double frammenti,
                      const std::function<void(TelaGpu&, const QRectF& parte)>& disegno);
  static constexpr int kLatoDelRiquadro = 64;
  static constexpr int kSpessoreMinimo = 4;
  static constexpr double kFrammentiDaSpartire = 32768;

 private:
  struct Livello {
    QTransform matrix;
    bool isolato = false;
    // Drawing moved onto a part's square of a spare target (disegnaSpartito): popped without
    // compositing.
    bool deviato = false;
    unsigned texture = 0;
    QSize lato;
    std::optional<QRect> limiti;
    PaintGpu paint;
    std::optional<QRect> ritaglio;
  };

  unsigned bersaglio() const;
  // The size of the target drawn on.
  QSize latoDelBersaglio() const;
  void attiva();
  void impostaMatrice(QOpenGLShaderProgram& p, const QTransform& t);
  void impostaOp(OpGpu op);
  void componi(unsigned texture, const QRectF& src, const QRectF& dst, const QTransform& t,
               const PaintGpu& paint, int texW, int texH, const std::optional<QRect>& scissor);
  QRect limitiDispositivo(const QRectF& rect, const QTransform& t) const;
  QRect dentroIlRitaglio(const QRect& area) const;

  unsigned texture_;
  int width_;
  int height_;
  std::vector<Livello> stack_;
  QOpenGLShaderProgram* programma_ = nullptr;
};

bool isOpAvanzata(OpGpu op);

// A drawing: something that paints on a canvas when run.
using DisegnoGpu = std::function<void(TelaGpu&)>;

}  // namespace orv
