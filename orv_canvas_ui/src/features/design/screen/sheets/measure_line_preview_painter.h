#pragma once

// The measure being dragged with the ruler, drawn as a committed measure is drawn.

#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv {
class Canvas;
}

namespace orv::ui {

struct MeasureLinePreviewPainter {
  static constexpr std::uint32_t kColore = 0xFF7C7C86;

  std::vector<QPointF> punti{};
  std::optional<QString> etichetta{};
  double spessore = 1.2;

  void paint(Canvas& canvas) const;
  bool shouldRepaint(const MeasureLinePreviewPainter& previous) const;
};

}  // namespace orv::ui
