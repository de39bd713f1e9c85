#pragma once

// Puts the process-wide brush registry back as a test found it: the same brushes in the
// same order and the factory's loaded versions, so later tests see no brush it added.

#include <QHash>
#include <QSet>
#include <vector>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"

namespace orv::ui {

class BrushRegistryRestore {
 public:
  BrushRegistryRestore()
      : brushes_(BrushRegistry::instance().all()),
        version_(DesignBrushFactory::loadedDefaultsVersion()),
        tips_(DesignBrushFactory::_tipRasterVersions()) {}
  ~BrushRegistryRestore() {
    BrushRegistry& registry = BrushRegistry::instance();
    QSet<QString> kept;
    for (const StampBrushPtr& b : brushes_) kept.insert(b->id);
    for (const StampBrushPtr& b : registry.all())
      if (!kept.contains(b->id)) registry.removeById(b->id);
    for (const StampBrushPtr& b : brushes_) registry.registerBrush(b);
    DesignBrushFactory::loadedDefaultsVersion() = version_;
    DesignBrushFactory::_tipRasterVersions() = tips_;
  }
  BrushRegistryRestore(const BrushRegistryRestore&) = delete;
  BrushRegistryRestore& operator=(const BrushRegistryRestore&) = delete;

 private:
  std::vector<StampBrushPtr> brushes_;
  int version_;
  QHash<QString, int> tips_;
};

// The factory brushes are made again, their tips off the user-interface thread: a load
// ends only after the event loop has turned.
struct FreshBrushFactory {
  BrushRegistryRestore restore;
  FreshBrushFactory() {
    DesignBrushFactory::loadedDefaultsVersion() = 0;
    DesignBrushFactory::_tipRasterVersions().clear();
  }
};

}  // namespace orv::ui
