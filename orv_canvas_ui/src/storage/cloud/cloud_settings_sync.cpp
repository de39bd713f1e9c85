#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"

#include <QStringList>
#include <exception>
#include <optional>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

// The stored value as text: a text as it is, a list as its JSON array; none when absent
// or empty.
std::optional<QByteArray> storedSetting(TenantPrefs& prefs, const QString& key) {
  const TenantRead<QString> text = prefs.getString(key);
  if (text.status.ok() && text.value) {
    if (text.value->isEmpty()) return std::nullopt;
    return text.value->toUtf8();
  }
  const TenantRead<QStringList> list = prefs.getStringList(key);
  if (!list.status.ok()) throw std::runtime_error(list.status.error().toStdString());
  if (!list.value || list.value->isEmpty()) return std::nullopt;
  Json array = Json::array();
  for (const QString& item : *list.value) array.push_back(item.toStdString());
  return QByteArray::fromStdString(dumpJson(array));
}

}  // namespace

QCoro::Task<void> CloudSettingsSync::onCloudEnabled(CloudProvider& provider, TenantPrefs& prefs) {
  try {
    for (const char* key : {kCustomFontsKey, kBrushEngineKey}) {
      const QString name = QString::fromLatin1(key);
      if (std::optional<QByteArray> content = storedSetting(prefs, name))
        co_await provider.scriviImpostazioni(name, std::move(*content));
    }
  } catch (const std::exception& e) {
    logLine(u"CloudSettingsSync: ", QStringLiteral("onCloudEnabled failed: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> CloudSettingsSync::saveBrushesToCloud(QByteArray text, const Preferences& store) {
  try {
    const std::shared_ptr<CloudProvider> provider = CloudProviderRegistry::instance().resolve(store);
    if (!provider) co_return;
    const bool enabled = co_await provider->isEnabled();
    if (!enabled) co_return;
    co_await provider->scriviImpostazioni(QString::fromLatin1(kBrushesFile), std::move(text));
  } catch (const std::exception& e) {
    logLine(u"CloudSettingsSync: ", QStringLiteral("brush save failed: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace orv::ui
