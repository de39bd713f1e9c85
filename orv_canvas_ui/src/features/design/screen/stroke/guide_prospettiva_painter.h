#pragma once

// The perspective guides over the canvas: each vanishing point's rays, the isometric
// parallels, the dashed horizon, all clipped to the sheet, then a handle on every point,
// on the sheet or off it.

#include <QSizeF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

struct GuideProspettivaPainter {
  static constexpr std::uint32_t kBlu = 0xFF3A7BE0;
  static constexpr std::uint32_t kRosso = 0xFFE0533A;
  static constexpr std::uint32_t kVerde = 0xFF2E9E5B;
  static constexpr std::uint32_t kOrizzonte = 0xFF6B6B7A;
  static constexpr double kOpacitaRaggi = 0.45;
  static constexpr double kOpacitaParallele = 0.30;
  static constexpr double kRaggioManiglia = 11;
  static constexpr double kAnello = 2;
  static constexpr double kPezzoOrizzonte = 10;

  std::optional<GuideProspettiva> guide{};
  QSizeF foglio{};
  ViewMatrix foglioASchermo{};

  // Blue, red, green, then again from blue.
  static std::uint32_t colorePunto(int index);
  void paint(Canvas& canvas) const;
  bool shouldRepaint(const GuideProspettivaPainter& previous) const;
};

}  // namespace orv::ui
