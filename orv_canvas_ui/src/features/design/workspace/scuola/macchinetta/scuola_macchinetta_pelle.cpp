#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_pelle.h"

#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr double kPixelPerCm = 37.8;

}  // namespace

std::uint32_t colorePelle(std::uint32_t accento) {
  constexpr std::uint32_t pelle = 0xFFF3F4F6;
  const auto canale = [accento](int shift) {
    const double a = double((pelle >> shift) & 0xFF);
    const double b = double((accento >> shift) & 0xFF);
    return std::uint32_t(std::lround(a + (b - a) * 0.07)) << shift;
  };
  return 0xFF000000u | canale(16) | canale(8) | canale(0);
}

_PellePainter::_PellePainter(std::shared_ptr<StatoMacchinetta> stato, std::uint32_t colore)
    : stato_(std::move(stato)), colore_(colore) {}

void _PellePainter::paint(Canvas& canvas, QSizeF size) const {
  paintFondo(canvas, size);
  paintVivo(canvas, size);
}

void _PellePainter::paintFondo(Canvas& canvas, QSizeF size) const {
  const std::uint32_t pelle = colorePelle(colore_);
  canvas.drawRect(QRectF(QPointF(0, 0), size), CanvasPaint::fill(pelle));
  if (!stato_) return;
  DesignCanvasPainterInputs ingressi;
  ingressi.isLightBackground = true;
  const DesignCanvasPainter painter(0, pelle, {stato_->livello}, kPixelPerCm, std::move(ingressi));
  painter.paint(canvas, size);
}

void _PellePainter::paintVivo(Canvas& canvas, QSizeF size) const {
  if (!stato_ || !stato_->vivo || stato_->vivo->points.empty()) return;
  // The live stroke alone, over what is already there: an empty layer of the practice
  // layer's settings takes it, the paper is not filled again.
  auto vuoto = std::make_shared<DesignLayer>();
  vuoto->name = stato_->livello->name;
  vuoto->layerKind = stato_->livello->layerKind;
  DesignCanvasPainterInputs ingressi;
  ingressi.activeStroke = stato_->vivo;
  ingressi.isLightBackground = true;
  ingressi.skipBackgroundFill = true;
  const DesignCanvasPainter painter(0, colorePelle(colore_), {std::move(vuoto)}, kPixelPerCm,
                                    std::move(ingressi));
  painter.paint(canvas, size);
}

bool _PellePainter::shouldRepaint(const _PellePainter& vecchio) const {
  return stato_ != vecchio.stato_ || colore_ != vecchio.colore_;
}

}  // namespace orv::ui
