#pragma once

// The two brush pack actions of the settings: export the registry's brush settings to a
// file the user chooses, and import a pack the user picks. Each reports with its own
// notices over `context`; nothing is shown once `context` is gone.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/src/provider_container.h"

namespace orv::ui {

class BrushPackIo {
 public:
  static constexpr const char* kDefaultFileName = "orv_brush_pack.json";

  // Saves pending brush settings first, so the pack and the saved settings agree; writes
  // the pack, opens it, and shows "design.exported" or the error.
  static QCoro::Task<void> exportJsonPack(QPointer<QWidget> context, ProviderContainer& container);
  // The brushes whose settings were applied (0 after any failure, with its notice); none
  // when the user cancelled.
  static QCoro::Task<std::optional<int>> importJsonPack(QPointer<QWidget> context,
                                                        ProviderContainer& container);
};

}  // namespace orv::ui
