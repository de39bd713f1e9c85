#include "orv_canvas_ui/src/storage/cloud/cloud_index_pull.h"

#include <map>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

QCoro::Task<void> CloudIndexPull::pullIndexes(CloudProvider& provider, TenantPrefs& prefs, QStringList keys) {
  if (!co_await provider.isEnabled()) co_return;
  if (!prefs.scopedKey(QString::fromLatin1(CloudIndexPrefs::kMergeSwitch))) {
    logLine(u"CloudProvider.pullIndexes: ", QStringLiteral("tenancy non risolta, salto"));
    co_return;
  }
  const bool merge = prefs.getBool(QString::fromLatin1(CloudIndexPrefs::kMergeSwitch)).value.value_or(true);
  std::map<QString, RigheAffiancate> stamps;
  for (const QString& key : keys) {
    const std::optional<QString> remote = co_await provider.readIndex(key);
    if (!remote || remote->isEmpty()) continue;
    const std::optional<QString> local = prefs.getString(key).value;
    if (CloudIndexPrefs::eListaDiTimbri(key)) stamps.insert_or_assign(key, RigheAffiancate(local, *remote));
    if (!merge) {
      if (const Status stored = prefs.setString(key, *remote); !stored.ok())
        throw std::runtime_error(stored.error().toStdString());
      continue;
    }
    const RigheAffiancate* pileStamps = nullptr;
    if (key == QLatin1String(CloudIndexPrefs::kPileNames)) {
      const auto it = stamps.find(QString::fromLatin1(CloudIndexPrefs::kPileNamesTomb));
      if (it != stamps.end()) pileStamps = &it->second;
    }
    const QString merged =
        CloudIndexMerge::mergeJson(local, remote, CloudIndexPrefs::eListaDiTimbri(key), pileStamps)
            .value_or(*remote);
    if (const Status stored = prefs.setString(key, merged); !stored.ok())
      throw std::runtime_error(stored.error().toStdString());
    if (CloudIndexMerge::_formaCanonica(merged) != CloudIndexMerge::_formaCanonica(remote))
      co_await provider.writeIndex(key, merged);
  }
}

}  // namespace orv::ui
