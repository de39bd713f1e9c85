#pragma once

// Points the asset store at a folder for one test and back afterwards.

#include <filesystem>

#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui::testing {

class AssetRootScope {
 public:
  explicit AssetRootScope(std::filesystem::path root) : previous_(AssetStore::instance().root()) {
    AssetStore::instance().setRoot(std::move(root));
  }
  ~AssetRootScope() { AssetStore::instance().setRoot(previous_); }
  AssetRootScope(const AssetRootScope&) = delete;
  AssetRootScope& operator=(const AssetRootScope&) = delete;

 private:
  std::filesystem::path previous_;
};

inline std::filesystem::path sourceAssets() {
  return orv::testing::sourceDir() / "assets";
}

}  // namespace orv::ui::testing
