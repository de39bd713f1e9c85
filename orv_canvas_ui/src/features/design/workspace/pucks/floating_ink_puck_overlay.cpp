#include "orv_canvas_ui/src/features/design/workspace/pucks/floating_ink_puck_overlay.h"

#include <set>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_on_canvas.h"

namespace orv::ui {

FloatingInkPuckOverlay::FloatingInkPuckOverlay(Kind kind, ProviderContainer& container, TimerService& timers,
                                               QWidget* parent)
    : WorkspaceChromeLayer(parent), kind_(kind), container_(container), timers_(timers) {
  setObjectName(kind == Kind::brush ? QStringLiteral("floating-brush-pucks")
                                    : QStringLiteral("floating-color-pucks"));
  watches_.push_back(container.watch(designScreenBridgeProvider, [this](const auto&) { rebuild(); }));
  watches_.push_back(container.watch(unifiedSelectionEpochProvider, [this](const int&) { rebuild(); }));
  rebuild();
}

FloatingInkPuckOverlay::~FloatingInkPuckOverlay() {
  viewportWatch_.reset();
  watches_.clear();
}

InkPuckOnCanvas* FloatingInkPuckOverlay::puck(const QString& id) const {
  const auto it = pucks_.find(id);
  return it == pucks_.end() ? nullptr : it->second;
}

void FloatingInkPuckOverlay::rebuild() {
  const auto b = container_.read(designScreenBridgeProvider);
  if (b->viewportController != watchedViewport_) {
    // The subscription goes first: the old controller may live only in the pointer replaced.
    viewportWatch_.reset();
    watchedViewport_ = b->viewportController;
    if (watchedViewport_) viewportWatch_ = ListenerSubscription(*watchedViewport_, [this] { relayout(); });
  }
  std::set<QString> ids;
  const auto keep = [&](const QString& id, auto make, auto update) {
    ids.insert(id);
    if (InkPuckOnCanvas* existing = puck(id)) {
      update(existing);
      return;
    }
    ++pucksBuilt_;
    InkPuckOnCanvas* made = make();
    pucks_[id] = made;
    made->show();
  };
  if (kind_ == Kind::brush) {
    for (const InkBrushPuckItem& record : b->brushPucks) {
      keep(
          record.id, [&] { return new InkBrushPuckOnCanvas(container_, timers_, record, this); },
          [&](InkPuckOnCanvas* p) { static_cast<InkBrushPuckOnCanvas*>(p)->setRecord(record); });
    }
  } else {
    for (const InkColorPuckItem& record : b->colorPucks) {
      keep(
          record.id, [&] { return new InkColorPuckOnCanvas(container_, record, this); },
          [&](InkPuckOnCanvas* p) { static_cast<InkColorPuckOnCanvas*>(p)->setRecord(record); });
    }
  }
  for (auto it = pucks_.begin(); it != pucks_.end();) {
    if (ids.count(it->first)) {
      ++it;
      continue;
    }
    // The puck may be handling the very pointer whose up removed it.
    it->second->hide();
    it->second->deleteLater();
    it = pucks_.erase(it);
  }
  relayout();
}

void FloatingInkPuckOverlay::relayout() {
  for (const auto& [id, puck] : pucks_) puck->place();
  updateHitRegion();
}

void FloatingInkPuckOverlay::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  relayout();
}

}  // namespace orv::ui
