#pragma once

// Paints a document painter marked as drawing what lies outside the GPU window, for the
// part of a passive sheet its baked window does not cover.

#include <QSizeF>
#include <memory>
#include <utility>

#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv::ui {

class SoloFuoriDallaGpu {
 public:
  explicit SoloFuoriDallaGpu(DesignCanvasPainter painter) : painter_(std::move(painter)) {}

  const DesignCanvasPainter& painter() const { return painter_; }
  const std::shared_ptr<ChangeNotifier>& repaintSource() const { return painter_.repaintSource(); }

  // The mark is taken back also when painting throws.
  void paint(Canvas& canvas, QSizeF size) const {
    DesignCanvasPainter::fuoriDallaGpu([&] { painter_.paint(canvas, size); });
  }
  bool shouldRepaint(const SoloFuoriDallaGpu& old) const { return painter_.shouldRepaint(old.painter_); }

 private:
  DesignCanvasPainter painter_;
};

}  // namespace orv::ui
