#pragma once

// The process-wide table of brushes, by id, in the order ids were first added; a thread
// that bakes layers off the user-interface thread reads a frozen copy of it instead.

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv {

class BrushRegistry {
 public:
  // The one shared registry, empty at first use, kept for the life of the process; on a
  // thread that holds a frozen copy (Frozen), that copy.
  static BrushRegistry& instance();

  // A copy whose brushes are copies too (their pixels shared, as QImage shares them), so
  // another thread can read it while the editor changes the table and its brushes.
  std::shared_ptr<BrushRegistry> frozenCopy() const;

  // While alive, instance() on the thread that made it answers the given copy, which the
  // holder keeps unchanged (read-only on every thread that holds it).
  class Frozen {
   public:
    explicit Frozen(std::shared_ptr<BrushRegistry> copy);
    ~Frozen();
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

   private:
    std::shared_ptr<BrushRegistry> copy_;
    BrushRegistry* before_;
  };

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
