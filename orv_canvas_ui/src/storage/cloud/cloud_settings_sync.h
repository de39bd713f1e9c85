#pragma once

// Copies of two of the library owner's settings, the brush engine settings and the list
// of imported fonts, as files in the chosen provider's data root
// ("_settings/<namespace>/brushes.json" and "fonts_index.json"), so a namespace whose
// preferences are empty can get them back. The copies exist only while the chosen
// provider is switched on. Nothing here throws: a failure is logged and the caller keeps
// its preference (saving) or starts with none (loading).

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace orv::ui {

class TenantPrefs;

class CloudSettingsSync {
 public:
  static constexpr const char* kCustomFontsKey = "orv_canvas_custom_fonts_v1";
  static constexpr const char* kBrushEngineKey = "orv_canvas_brush_engine_configs_v1";
  static constexpr const char* kBrushesFile = "brushes.json";
  static constexpr const char* kFontIndexFile = "fonts_index.json";

  // Copies the font list and the brush settings that are not empty.
  static QCoro::Task<void> onCloudEnabled(TenantPrefs& prefs);
  // Writes "brushes.json" with the saved text.
  static QCoro::Task<void> saveBrushesToCloud(QString text, TenantPrefs& prefs);
  // The copy's text, or none (no copy, empty, provider off).
  static QCoro::Task<std::optional<QString>> loadBrushesFromCloud(TenantPrefs& prefs);
  // Writes "fonts_index.json" as a JSON list of the entries.
  static QCoro::Task<void> saveFontIndexToCloud(QStringList fonts, TenantPrefs& prefs);
  // The text of each item of the copy's list, or none (not a list, empty, no copy).
  static QCoro::Task<std::optional<QStringList>> loadFontIndexFromCloud(TenantPrefs& prefs);

  // The settings folder of the namespace, made when missing; none while the provider is off.
  static QCoro::Task<std::optional<std::filesystem::path>> _settingsDir(TenantPrefs& prefs);
};

}  // namespace orv::ui
