#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"

#include <exception>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/stamp_brush_grain.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"
#include "platform/src/preferences.h"
#include "platform/src/timer_service.h"

namespace orv::ui {
namespace {

struct SaveSlot {
  TimerService* timers = nullptr;
  TimerHandle pending;
  // A load has read the preference (or it was cleared) since the process started, and the
  // last one did not fail: until then the registry holds defaults, not the user's settings,
  // and a save would put them over the stored ones.
  bool loaded = false;
};

SaveSlot& slot() {
  static SaveSlot* const kept = new SaveSlot();
  return *kept;
}

TimerService& timers() {
  if (slot().timers) return *slot().timers;
  static QtTimerService* const qt = new QtTimerService();
  return *qt;
}

QString key() {
  return QString::fromLatin1(CloudSettingsSync::kBrushEngineKey);
}

void apply(const QString& text) {
  const std::optional<Json> decoded = parseJson(text.toStdString());
  if (!decoded || !decoded->is_array()) return;
  std::vector<BrushEngineConfig> configs;
  for (const Json& element : *decoded) {
    if (!element.is_object()) continue;
    if (std::optional<BrushEngineConfig> config = BrushEngineConfig::tryFromJson(element))
      configs.push_back(std::move(*config));
  }
  if (!configs.empty()) applyBrushEngineConfigsToRegistry(configs);
}

}  // namespace

QCoro::Task<void> UserBrushPrefs::loadAndApply(Preferences& store) {
  TenantPrefs prefs(store);
  const TenantRead<QString> read = prefs.getString(key());
  if (!read.status) {
    slot().loaded = false;
    logLine(u"ZR Design: ", QStringLiteral("brush settings unreadable: ") + read.status.error());
    co_return;
  }
  slot().loaded = true;
  std::optional<QString> text = read.value;
  if (!text || text->isEmpty()) {
    const std::optional<QString> cloud = co_await CloudSettingsSync::loadBrushesFromCloud(prefs);
    if (cloud && !cloud->isEmpty()) {
      text = *cloud;
      (void)prefs.setString(key(), *text);
    }
  }
  if (!text || text->isEmpty()) co_return;
  try {
    apply(*text);
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("brush settings not applied"));
  }
}

QCoro::Task<void> UserBrushPrefs::saveFromRegistry(Preferences& store) {
  if (!slot().loaded) {
    logLine(u"ZR Design: ", QStringLiteral("brush settings not saved: the stored ones were not read"));
    co_return;
  }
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
  if (!prefs.setString(key(), QString::fromUtf8(text))) co_return;
  co_await CloudSettingsSync::saveBrushesToCloud(QString::fromUtf8(text), prefs);
}

void UserBrushPrefs::scheduleSaveFromRegistry(std::shared_ptr<Preferences> store) {
  if (!store) return;
  slot().pending = timers().oneShot(kSaveDelayMicros, [store] {
    slot().pending.cancel();
    [[maybe_unused]] QCoro::Task<void> save = saveFromRegistry(*store);
  });
}

QCoro::Task<void> UserBrushPrefs::flushPendingSave(Preferences& store) {
  slot().pending.cancel();
  co_await saveFromRegistry(store);
}

QCoro::Task<void> UserBrushPrefs::clearSaved(Preferences& store) {
  slot().pending.cancel();
  TenantPrefs prefs(store);
  // Nothing is stored any more that a save could put defaults over.
  if (prefs.remove(key())) slot().loaded = true;
  co_return;
}

bool UserBrushPrefs::_savePending() {
  return slot().pending.isActive();
}

void UserBrushPrefs::_useTimers(TimerService* timers) {
  slot().pending.cancel();
  slot().timers = timers;
}

void UserBrushPrefs::_reset() {
  slot().pending.cancel();
  slot().loaded = false;
}

}  // namespace orv::ui
