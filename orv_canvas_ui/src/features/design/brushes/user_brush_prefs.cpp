#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"

#include <exception>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/stamp_brush_grain.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

struct SaveSlot {
  TimerService* timers = nullptr;
  TimerHandle pending;
  // The library whose stored settings the registry holds: the namespace of the last load
  // that read them (or of a clear). None until then, while a load runs and after a load
  // whose read failed. A save writes only into it: into another library it would put
  // defaults, or the settings of the library used before a switch, over what it keeps.
  std::optional<QString> loadedFor;
  // The library whose saved settings the registry's brushes carry, whether saves may go
  // there or not: a load for another library first puts the brushes back as they came.
  std::optional<QString> appliedFor;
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

// Every registered brush that has a pristine copy gets its settings back, keeping its tip.
void backToFactorySettings() {
  std::vector<BrushEngineConfig> configs;
  for (const StampBrushPtr& brush : BrushRegistry::instance().all()) {
    if (!brush) continue;
    if (const StampBrushPtr pristine = PennelliDiFabbrica::di(brush->id))
      configs.push_back(BrushEngineConfig::fromStampBrush(*pristine));
  }
  if (!configs.empty()) applyBrushEngineConfigsToRegistry(configs);
}

// Saves the registry into the library `ns` names, when the registry holds its settings.
QCoro::Task<void> saveInto(Preferences& store, std::optional<QString> ns) {
  if (!ns || slot().loadedFor != ns) {
    logLine(u"ZR Design: ", QStringLiteral("brush settings not saved: the registry does not hold the "
                                           "stored ones of this library"));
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
  TenantPrefs prefs(store, [ns] { return ns; });
  if (!prefs.setString(key(), QString::fromUtf8(text))) co_return;
  co_await CloudSettingsSync::saveBrushesToCloud(QString::fromUtf8(text), prefs);
}

std::optional<QString> currentNamespace(Preferences& store) {
  return TenantPrefs(store).namespaceName();
}

}  // namespace

QCoro::Task<void> UserBrushPrefs::loadAndApply(Preferences& store) {
  TenantPrefs prefs(store);
  const std::optional<QString> ns = prefs.namespaceName();
  // A load for another library: until it has applied what it read, the registry holds
  // neither library's settings.
  if (slot().loadedFor != ns) slot().loadedFor.reset();
  const TenantRead<QString> read = prefs.getString(key());
  if (!read.status) {
    slot().loadedFor.reset();
    logLine(u"ZR Design: ", QStringLiteral("brush settings unreadable: ") + read.status.error());
    co_return;
  }
  std::optional<QString> text = read.value;
  if (!text || text->isEmpty()) {
    const std::optional<QString> cloud = co_await CloudSettingsSync::loadBrushesFromCloud(prefs);
    if (cloud && !cloud->isEmpty()) {
      text = *cloud;
      (void)prefs.setString(key(), *text);
    }
  }
  try {
    // The settings of the library used before stay out of this one's brushes.
    if (slot().appliedFor && slot().appliedFor != ns) backToFactorySettings();
    slot().appliedFor = ns;
    if (text && !text->isEmpty()) apply(*text);
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("brush settings not applied"));
  }
  slot().loadedFor = ns;
}

QCoro::Task<void> UserBrushPrefs::saveFromRegistry(Preferences& store) {
  co_await saveInto(store, currentNamespace(store));
}

void UserBrushPrefs::scheduleSaveFromRegistry(std::shared_ptr<Preferences> store) {
  if (!store) return;
  // The change asked for belongs to the library open now, even when the timer fires after
  // a switch to another.
  slot().pending = timers().oneShot(kSaveDelayMicros, [store, ns = currentNamespace(*store)] {
    slot().pending.cancel();
    startUnawaited(u"ZR Design: ", saveInto(*store, ns));
  });
}

QCoro::Task<void> UserBrushPrefs::flushPendingSave(Preferences& store) {
  slot().pending.cancel();
  co_await saveFromRegistry(store);
}

QCoro::Task<void> UserBrushPrefs::clearSaved(Preferences& store) {
  slot().pending.cancel();
  TenantPrefs prefs(store);
  // Nothing is stored any more in this library that a save could put defaults over.
  if (prefs.remove(key())) slot().loadedFor = prefs.namespaceName();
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
  slot().loadedFor.reset();
  slot().appliedFor.reset();
}

}  // namespace orv::ui
