#include "orv_canvas_ui/src/storage/cloud/cloud_index_pull.h"

#include <map>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

QCoro::Task<void> CloudIndexPull::pullIndexes(CloudProvider& provider, TenantPrefs& current,
                                              QStringList keys) {
  // One library for the whole pull: the remote texts read, the local ones merged and the
  // merges written back are all of the namespace of its start, even if the library's
  // owner changes while it waits.
  TenantPrefs prefs = current.fixedToNow();
  const std::optional<QString> ns = prefs.namespaceName();
  if (!co_await provider.isEnabled()) co_return;
  if (!ns) {
    logLine(u"CloudProvider.pullIndexes: ", QStringLiteral("tenancy non risolta, salto"));
    co_return;
  }
  const bool merge = prefs.getBool(QString::fromLatin1(CloudIndexPrefs::kMergeSwitch)).value.value_or(true);
  std::map<QString, RigheAffiancate> stamps;
  for (const QString& key : keys) {
    const std::optional<QString> remote = co_await provider.readIndex(key, *ns);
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
      co_await provider.writeIndex(key, merged, *ns);
  }
}

}  // namespace orv::ui
