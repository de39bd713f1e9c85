#pragma once

// A colour puck: a marker dropped on the canvas that keeps one colour at hand.

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace orv::ui {

struct InkColorPuckItem {
  // "puck_", the editor's colour-puck count, "_" and the time in microseconds.
  QString id;
  quint32 color = 0;
  // The centre in active-sheet coordinates.
  QPointF scene;

  // The id is always kept.
  InkColorPuckItem copyWith(std::optional<quint32> newColor = std::nullopt,
                            std::optional<QPointF> newScene = std::nullopt) const {
    return {id, newColor.value_or(color), newScene.value_or(scene)};
  }

  friend bool operator==(const InkColorPuckItem&, const InkColorPuckItem&) = default;
};

}  // namespace orv::ui
