#pragma once

// Copies the library owner's custom-font list and brush engine settings to a cloud that
// was just switched on, so another computer on the same cloud starts with them.

#include <qcoro/qcorotask.h>

#include <QByteArray>

namespace orv {
class Preferences;
}

namespace orv::ui {

class CloudProvider;
class TenantPrefs;

class CloudSettingsSync {
 public:
  static constexpr const char* kCustomFontsKey = "orv_canvas_custom_fonts_v1";
  static constexpr const char* kBrushEngineKey = "orv_canvas_brush_engine_configs_v1";
  static constexpr const char* kBrushesFile = "brushes.json";

  // Writes each of the two settings that is not empty into the provider's settings folder,
  // under its key. Never fails: a failure is logged and stops the copy.
  static QCoro::Task<void> onCloudEnabled(CloudProvider& provider, TenantPrefs& prefs);
  // Writes the saved brush settings as "brushes.json" into the installed provider's
  // settings folder while that provider is switched on. Never fails: a failure is logged.
  static QCoro::Task<void> saveBrushesToCloud(QByteArray text, const Preferences& store);
};

}  // namespace orv::ui
