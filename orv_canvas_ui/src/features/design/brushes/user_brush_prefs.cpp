#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"

#include <exception>

#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brush_registry.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"

namespace orv::ui {

QCoro::Task<void> UserBrushPrefs::saveFromRegistry(Preferences& store) {
  QByteArray text;
  try {
    Json list = Json::array();
    for (const BrushEngineConfig& config : brushEngineConfigsFromRegistry()) list.push_back(config.toJson());
    text = QByteArray::fromStdString(dumpJson(list));
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("brush settings not saved"));
    co_return;
  }
  TenantPrefs prefs(store);
  if (!prefs.setString(QString::fromLatin1(CloudSettingsSync::kBrushEngineKey), QString::fromUtf8(text)))
    co_return;
  co_await CloudSettingsSync::saveBrushesToCloud(QString::fromUtf8(text), prefs);
}

QCoro::Task<void> UserBrushPrefs::flushPendingSave(Preferences& store) {
  co_await saveFromRegistry(store);
}

QCoro::Task<void> UserBrushPrefs::clearSaved(Preferences& store) {
  TenantPrefs prefs(store);
  [[maybe_unused]] const Status removed =
      prefs.remove(QString::fromLatin1(CloudSettingsSync::kBrushEngineKey));
  co_return;
}

}  // namespace orv::ui
