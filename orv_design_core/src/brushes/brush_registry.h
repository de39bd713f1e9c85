#pragma once

// The process-wide table of brushes, by id, in the order ids were first added.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv {

class BrushRegistry {
 public:
  // The one shared registry, empty at first use, kept for the life of the process.
  static BrushRegistry& instance();

  // Adds the brush under its id, or replaces that id's brush keeping its place.
  void registerBrush(StampBrushPtr brush);
  // None for an unknown id or none.
  StampBrushPtr byId(const std::optional<QString>& id) const;
  std::vector<StampBrushPtr> all() const;
  // Nothing happens for an unknown id; the id goes last if it is added again.
  void removeById(const QString& id);
  int size() const { return static_cast<int>(order_.size()); }

 private:
  std::vector<QString> order_;
  QHash<QString, StampBrushPtr> byId_;
};

// The settings of every registered brush, in registry order.
std::vector<BrushEngineConfig> brushEngineConfigsFromRegistry(
    const BrushRegistry& registry = BrushRegistry::instance());

}  // namespace orv
