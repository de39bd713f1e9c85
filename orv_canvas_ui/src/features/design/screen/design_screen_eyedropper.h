#pragma once

// The eyedropper: the colour the artist sees under one point of the canvas (the images,
// then the ink of the visible layers, top layer first) becomes the pen colour.

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// Colours weaker than this alpha byte are looked through.
inline constexpr int kEyedropperMinAlpha = 8;

// The straight colour of a premultiplied pixel at (x, y), as ARGB32 premultiplied stores
// it; none outside the image or at alpha kEyedropperMinAlpha or below.
std::optional<QColor> eyedropperPixel(const QImage& image, int x, int y);

class DesignScreenEyedropper {
 public:
  explicit DesignScreenEyedropper(DesignScreenState& state) : s_(state) {}

  // The next canvas touch picks a colour.
  void _beginEyedropper();
  QCoro::Task<void> _applyEyedropperAtScene(QPointF scenePoint);
  QCoro::Task<std::optional<QColor>> _sampleColorAtScene(QPointF scenePoint);
  QCoro::Task<std::optional<QColor>> _sampleColorFromLayerImages(DesignLayerPtr layer, QPointF scenePoint);
  QCoro::Task<std::optional<QColor>> _sampleColorFromLayerInk(DesignLayerPtr layer, QPointF scenePoint);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
