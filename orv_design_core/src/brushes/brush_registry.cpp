#include "orv_design_core/src/brushes/brush_registry.h"

#include <algorithm>

namespace orv {

BrushRegistry& BrushRegistry::instance() {
  static BrushRegistry registry;
  return registry;
}

void BrushRegistry::registerBrush(StampBrushPtr brush) {
  if (!brush) return;
  const QString id = brush->id;
  if (!byId_.contains(id)) order_.push_back(id);
  byId_.insert(id, std::move(brush));
}

StampBrushPtr BrushRegistry::byId(const std::optional<QString>& id) const {
  if (!id) return nullptr;
  return byId_.value(*id);
}

std::vector<StampBrushPtr> BrushRegistry::all() const {
  std::vector<StampBrushPtr> out;
  out.reserve(order_.size());
  for (const QString& id : order_) out.push_back(byId_.value(id));
  return out;
}

void BrushRegistry::removeById(const QString& id) {
  if (byId_.remove(id) == 0) return;
  order_.erase(std::find(order_.begin(), order_.end(), id));
}

std::vector<BrushEngineConfig> brushEngineConfigsFromRegistry(const BrushRegistry& registry) {
  std::vector<BrushEngineConfig> out;
  for (const StampBrushPtr& b : registry.all()) out.push_back(BrushEngineConfig::fromStampBrush(*b));
  return out;
}

}  // namespace orv
