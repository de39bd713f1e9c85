#pragma once

// A brush puck: a marker dropped on the canvas that keeps one brush at hand.

#include <QPointF>
#include <QString>
#include <QtGlobal>

namespace orv::ui {

struct InkBrushPuckItem {
  // "brushpuck_", the editor's brush-puck count, "_" and the time in microseconds.
  QString id;
  QString brushId;
  // For the workspace's puck view; tapping the puck never applies it to the pen.
  quint32 color = 0;
  // The centre in active-sheet coordinates.
  QPointF scene;
  QString label;

  InkBrushPuckItem copyWith(QPointF newScene) const { return {id, brushId, color, newScene, label}; }

  friend bool operator==(const InkBrushPuckItem&, const InkBrushPuckItem&) = default;
};

}  // namespace orv::ui
