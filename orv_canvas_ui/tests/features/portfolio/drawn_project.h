#pragma once

// The project text of one stroke drawn across an A4 sheet, for the tests that render
// stored projects.

#include <QByteArray>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"

namespace orv::ui::testing {

inline QByteArray drawnProject() {
  auto stroke = std::make_shared<DrawStroke>();
  for (int i = 0; i <= 10; ++i) stroke->points.push_back(StrokePoint(QPointF(100 + 50 * i, 100 + 80 * i), 1));
  stroke->color = 0xff000000u;
  stroke->width = 8;
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = {stroke};
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->layers = std::make_shared<DesignLayerList>(
      std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{layer}));
  sheet->logicalPaintSize = QSizeF(1000, 1414);
  OrvCanvasProjectLoad project;
  project.sheets = {sheet};
  return OrvCanvasProjectCodec::encodeDocument(project).json;
}

}  // namespace orv::ui::testing
