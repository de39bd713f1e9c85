#pragma once

// Brush packs: a JSON file with the settings of every registered brush, for keeping a copy
// of the tuning or moving it elsewhere. A pack carries no tips or grains and never makes a
// brush: settings of an id that is not registered are left out.

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct BrushPackImportResult {
  // Brushes whose settings were applied.
  int count = 0;
  // "parse", "format", "version", "brushes" or "empty"; none on success.
  std::optional<QString> error;
};

class BrushPresetPack {
 public:
  static constexpr const char* kFormat = "orv_canvas_brush_pack";

  // The registry's brushes as a pack, indented two spaces, exported at `now`.
  static QString encodeRegistrySnapshot(const QDateTime& now);
  static BrushPackImportResult importFromUtf8(const QString& text);
  // Applies the readable settings to the registered brushes of their ids.
  static BrushPackImportResult importFromDecoded(const Json& decoded);
};

}  // namespace orv::ui
