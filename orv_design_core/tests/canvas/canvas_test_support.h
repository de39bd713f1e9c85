#pragma once

// Small builders and checks that many canvas tests share.

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

// The sheet the painter tests draw on.
inline const QSizeF kSheet(100, 100);

// A straight two-point pen line, unsmoothed and at even opacity.
inline DrawStrokePtr pen(QPointF from, QPointF to, quint32 colour = 0xFF000000) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(from), StrokePoint(to)};
  s->color = colour;
  s->smoothness = 0;
  s->penSpeedOpacity = false;
  return s;
}

inline DesignLayerPtr layerWith(std::vector<DrawStrokePtr> strokes) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = std::move(strokes);
  return layer;
}

// Hands the painter `bitmap` as `layer`'s baked picture of its first `strokes` strokes.
inline void withBakedBitmap(DesignCanvasPainterInputs& in, const DesignLayer& layer, const QImage& bitmap,
                            int strokes) {
  in.layerRasterCache =
      std::make_shared<std::map<QString, QImage>>(std::map<QString, QImage>{{layer.id, bitmap}});
  in.layerRasterBakeCursor = std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
      std::map<QString, LayerRasterBakeCursor>{{layer.id, {0, strokes, 0}}});
}

// How many recorded commands are of `kind`.
inline int countOps(const std::vector<CanvasOp>& all, CanvasOp::Kind kind) {
  return static_cast<int>(
      std::count_if(all.begin(), all.end(), [&](const CanvasOp& c) { return c.kind == kind; }));
}

inline void expectNear(QPointF a, QPointF b, double tol = 1e-9) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
}

}  // namespace orv
