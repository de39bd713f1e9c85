#pragma once

// The perspective bar under the canvas: one pill per mode, the snapping pill and the close
// button, showing the guides it was built for.

#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva.h"

namespace orv::ui {

struct BarraProspettivaParams {
  std::function<void(ModoProspettiva)> onModo{};
  std::function<void()> onAggancia{};
  std::function<void()> onChiudi{};
};

class BarraProspettiva final : public QWidget {
 public:
  static constexpr int kAltezzaMinima = 64;

  BarraProspettiva(const GuideProspettiva& guide, BarraProspettivaParams params, QWidget* parent = nullptr);
};

}  // namespace orv::ui
