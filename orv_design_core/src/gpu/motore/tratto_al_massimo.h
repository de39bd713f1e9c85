#pragma once

// Stroke composition: coverage that stamps build at maximum becomes brush colour in one
// step, so a stroke's overlapping stamps never darken each other; lay-down programs, and
// the wet mix of a finished stroke with the ink beneath it.

#include <QPointF>
#include <QRectF>
#include <array>
#include <optional>

#include "orv_design_core/src/gpu/motore/config_pennello.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

class QOpenGLShaderProgram;

namespace orv {

bool componeAlMassimo(const ConfigPennello& config);
bool siMescola(const ConfigPennello& config);
bool dentroLaLinea(const ConfigPennello& config);

MatriceColore filtroCopertura(const std::array<double, 4>& rgba);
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
void mescolaBagnata(TelaGpu& tela, const DisegnoGpu& tratto, const DisegnoGpu& sotto,
                    const std::optional<std::array<double, 4>>& carta, double mix,
                    const std::optional<QRectF>& limiti);

}  // namespace orv
