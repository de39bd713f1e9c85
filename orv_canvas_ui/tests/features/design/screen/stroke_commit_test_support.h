#pragma once

// An editor state on manual timers with a laid-out canvas, for the stroke-end tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui::testing {

struct StrokeEditor {
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{DesignScreenServices{.timers = &timers}};
  CanvasStateAccessors a{state};

  explicit StrokeEditor(bool typed = true) {
    state._activeCanvasSize = QSizeF(400, 400);
    state._typedHistoryOn = typed;
  }

  DesignLayerPtr layer(size_t i = 0) const { return (*a._docLayers())[i]; }
  // The encoded layer list: what a save would write.
  std::string layersJson() const {
    return OrvCanvasProjectCodec::encodeLayers(a._docLayers()->items()).dump();
  }
};

inline void setSymmetry(StrokeEditor& e, bool vertical, bool horizontal, std::int64_t axes,
                        bool mandala = false) {
  e.a._symmetryVertical(vertical);
  e.a._symmetryHorizontal(horizontal);
  e.a._symmetryAxes(axes);
  e.a._symmetryMandala(mandala);
}

inline DrawStrokePtr strokeThrough(std::initializer_list<QPointF> points, bool eraser = false);

// Layers named "L0".."L<n-1>", bottom first, each with one stroke of its own.
inline std::vector<DesignLayerPtr> numberedLayers(int n) {
  std::vector<DesignLayerPtr> layers;
  for (int i = 0; i < n; ++i) {
    auto layer = std::make_shared<DesignLayer>();
    layer->name = QStringLiteral("L%1").arg(i);
    layer->strokes.push_back(strokeThrough({{double(i), 0}, {double(i), 9}}));
    layers.push_back(layer);
  }
  return layers;
}

// An editor with the typed history on, showing a 210 mm wide document on an 840 x 1188 px
// canvas (40 px/cm), holding one layer (of `numberedLayers`).
inline std::unique_ptr<DesignScreenState> editorOnA4Canvas(DesignScreenServices services) {
  auto s = std::make_unique<DesignScreenState>(services);
  s->_typedHistoryOn = true;
  s->_docWidthMm = 210;
  s->_activeCanvasSize = QSizeF(840, 1188);
  CanvasStateAccessors a(*s);
  a._docLayers()->clear();
  a._docLayers()->addAll(numberedLayers(1));
  return s;
}

inline DrawStrokePtr strokeThrough(std::initializer_list<QPointF> points, bool eraser) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p, 0.5);
  s->isEraser = eraser;
  s->width = 4;
  return s;
}

}  // namespace orv::ui::testing
