#pragma once

// Where a zone lies on the pose quiz's canvas, for the tests that place designs on it.

#include <QLineF>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"

namespace orv::ui {

// The pixel of the quiz's canvas over the zone nearest the middle of the zone's pixels, on
// the image's right of the view's midline.
inline std::optional<QPoint> sullaTela(QWidget* tela, VistaCorpo vista, ZonaCorpo zona) {
  const QSizeF misura(tela->size());
  std::vector<QPoint> dentro;
  QPointF somma;
  for (int y = 0; y < tela->height(); y += 2) {
    for (int x = 0; x < tela->width(); x += 2) {
      const auto q = PosaCorpoArea::_figura(QPointF(x, y), misura);
      if (q && q->first == vista && q->second.x() > 0.01 && zonaInFigura(vista, q->second) == zona) {
        dentro.emplace_back(x, y);
        somma += QPointF(x, y);
      }
    }
  }
  if (dentro.empty()) return std::nullopt;
  const QPointF medio = somma / double(dentro.size());
  return *std::min_element(dentro.begin(), dentro.end(), [&](QPoint a, QPoint b) {
    return QLineF(a, medio).length() < QLineF(b, medio).length();
  });
}

}  // namespace orv::ui
