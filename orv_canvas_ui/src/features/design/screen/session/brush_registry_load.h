#pragma once

// The editor's brush registry load, kept beside its state: whether the first load has
// ended, and the one load that every caller waits on while it runs.

#include <QFuture>
#include <memory>
#include <optional>

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class DesignScreenState;

struct BrushRegistryLoad {
  // Set once the editor's first load has ended, whether it failed or not; never cleared.
  ValueNotifier<bool> ready{false};
  // The load, once started; it finishes even when the editor went meanwhile.
  std::optional<QFuture<void>> load;

  // The editor's own (an editor side record).
  static std::shared_ptr<BrushRegistryLoad> of(const DesignScreenState& state);
};

}  // namespace orv::ui
