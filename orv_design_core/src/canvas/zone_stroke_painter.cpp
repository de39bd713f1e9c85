#include "orv_design_core/src/canvas/zone_stroke_painter.h"

#include <algorithm>
#include <optional>

namespace orv {

namespace {

// 96 dpi: the zone sheets have no physical size of their own.
constexpr double kZonePxPerCm = 37.8;

}  // namespace

std::vector<DesignLayerPtr> ZoneStrokePainter::_visibleLayers() const {
  std::vector<DesignLayerPtr> visible;
  std::copy_if(layers_.begin(), layers_.end(), std::back_inserter(visible),
               [](const DesignLayerPtr& l) { return l && l->visible; });
  return visible;
}

int ZoneStrokePainter::_activeVisibleIndex(const std::vector<DesignLayerPtr>& visible) const {
  std::optional<QString> activeId;
  if (!layers_.empty()) {
    const DesignLayerPtr& active = layers_[std::clamp(activeLayerIndex_, 0, int(layers_.size()) - 1)];
    if (active) activeId = active->id;
  }
  if (!activeId) return 0;
  const auto found = std::find_if(visible.begin(), visible.end(),
                                  [&](const DesignLayerPtr& l) { return l->id == *activeId; });
  const int index = found == visible.end() ? -1 : static_cast<int>(found - visible.begin());
  if (visible.size() <= 1) return 0;
  return std::clamp(index, 0, static_cast<int>(visible.size()) - 1);
}

DesignCanvasPainter ZoneStrokePainter::_painter() const {
  const std::vector<DesignLayerPtr> visible = _visibleLayers();
  DesignCanvasPainterInputs inputs;
  inputs.activeStroke = liveStroke_;
  inputs.isLightBackground = true;
  // With every layer hidden the hidden layers are still handed over, so the live stroke
  // lands on a hidden layer and does not show.
  return DesignCanvasPainter(_activeVisibleIndex(visible), 0x00000000, visible.empty() ? layers_ : visible,
                             kZonePxPerCm, std::move(inputs));
}

void ZoneStrokePainter::paint(Canvas& canvas, QSizeF size) const {
  _painter().paint(canvas, size);
}

}  // namespace orv
