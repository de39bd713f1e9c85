#include "orv_design_core/src/brushes/brush_registry.h"

#include <algorithm>

namespace orv {

namespace {

// The frozen copy this thread reads, if any.
thread_local BrushRegistry* frozenOnThisThread = nullptr;

}  // namespace

BrushRegistry& BrushRegistry::instance() {
  if (frozenOnThisThread) return *frozenOnThisThread;
  static BrushRegistry registry;
  return registry;
}

std::shared_ptr<BrushRegistry> BrushRegistry::frozenCopy() const {
  auto copy = std::make_shared<BrushRegistry>();
  copy->order_ = order_;
  for (const QString& id : order_) {
    if (const StampBrushPtr& brush = byId_.value(id))
      copy->byId_.insert(id, std::make_shared<StampBrush>(*brush));
  }
  return copy;
}

BrushRegistry::Frozen::Frozen(std::shared_ptr<BrushRegistry> copy)
    : copy_(std::move(copy)), before_(frozenOnThisThread) {
  frozenOnThisThread = copy_.get();
}

BrushRegistry::Frozen::~Frozen() {
  frozenOnThisThread = before_;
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
