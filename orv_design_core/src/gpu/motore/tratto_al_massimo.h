#pragma once

// Stroke composition: coverage that stamps build at maximum becomes brush colour in one
// step, so a stroke's overlapping stamps never darken each other; lay-down programs, and
// the wet mix of a finished stroke with the ink beneath it.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

class QOpenGLShaderProgram;

namespace orv {

bool componeAlMassimo(const ConfigPennello& config);
bool siMescola(const ConfigPennello& config);
bool dentroLaLinea(const ConfigPennello& config);

// The brush colour at the coverage held in one colour channel (0 red, 1 green, 2 blue) of an
// opaque image.
MatriceColore filtroCopertura(const std::array<double, 4>& rgba, int canale = 0);
void posaCopertura(TelaGpu& tela, const GpuImage& copertura, const std::array<double, 4>& rgba);
// A w × h coverage starting from the previous one (or opaque black) with the drawing on it.
GpuImage coperturaCresciuta(const GpuImage& precedente, int w, int h, const DisegnoGpu& disegno);

// Fills rect (local coordinates) with the lay-down program over the coverage image, whose
// top-left lies at offset in those coordinates.
void disegnaPosa(TelaGpu& tela, const QRectF& rect, const GpuImage& copertura,
                 const std::array<double, 4>& rgba, QOpenGLShaderProgram& programma, QPointF offset,
                 OpGpu op);
GpuImage posaConShader(const GpuImage& copertura, const std::array<double, 4>& rgba,
                       QOpenGLShaderProgram& programma, QPointF posa);
void trattoAlMassimo(TelaGpu& tela, const QRectF& rect, const std::array<double, 4>& rgba,
                     const DisegnoGpu& timbri, QOpenGLShaderProgram* posa, QPointF offsetPosa);
// Strokes laid at their maximum on a canvas, as trattoAlMassimo lays each over its
// rectangle, many to one offscreen image: a stroke's coverage goes to one colour channel of
// it, strokes of one channel never sharing a pixel, and the strokes are laid on the canvas in
// their order, each from its own channel. For a canvas without transform or clip. What one
// offscreen layer per stroke gives, with two passes for many strokes instead of two each.
class CopertureInCanali {
 public:
  CopertureInCanali(TelaGpu& tela, int w, int h) : tela_(tela), w_(w), h_(h) {}
  ~CopertureInCanali() { chiudi(); }
  CopertureInCanali(const CopertureInCanali&) = delete;
  CopertureInCanali& operator=(const CopertureInCanali&) = delete;

  // The stamps (drawn in canvas coordinates) of a stroke whose coverage stays inside `rect`.
  void aggiungi(const QRect& rect, const std::array<double, 4>& rgba, const DisegnoGpu& timbri);
  // Lays the strokes added so far.
  void chiudi();

 private:
  struct Voce {
    QRect rect;
    int canale;
    std::array<double, 4> rgba;
  };

  TelaGpu& tela_;
  int w_;
  int h_;
  GpuImage immagine_;
  std::unique_ptr<TelaGpu> copertura_;
  std::array<std::vector<QRect>, 3> occupati_;
  std::vector<Voce> voci_;
};

void mescolaBagnata(TelaGpu& tela, const DisegnoGpu& tratto, const DisegnoGpu& sotto,
                    const std::optional<std::array<double, 4>>& carta, double mix,
                    const std::optional<QRectF>& limiti);

}  // namespace orv
