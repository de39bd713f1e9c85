#pragma once

// The gradient tool's preview over the canvas: the gradient itself, a dashed guide between
// its two ends and a handle on each end.

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

class AnteprimaSfumaturaPainter {
 public:
  // Maps an active-sheet point to a screen point.
  using VersoLoSchermo = std::function<QPointF(QPointF)>;

  // The ends are in active-sheet coordinates; the clip path, when given, is in screen
  // coordinates and limits the gradient.
  AnteprimaSfumaturaPainter(QPointF primo, QPointF secondo, quint32 colorePrimo, quint32 coloreSecondo,
                            bool radiale, VersoLoSchermo versoLoSchermo,
                            std::optional<QPainterPath> clip = std::nullopt);

  void paint(Canvas& canvas, QSizeF size) const;
  // The view can move between any two frames, so every frame repaints.
  bool shouldRepaint(const AnteprimaSfumaturaPainter&) const { return true; }

 private:
  QPointF primo_;
  QPointF secondo_;
  quint32 colorePrimo_;
  quint32 coloreSecondo_;
  bool radiale_;
  VersoLoSchermo versoLoSchermo_;
  std::optional<QPainterPath> clip_;
};

}  // namespace orv
