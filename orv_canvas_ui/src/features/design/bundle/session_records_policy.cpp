#include "orv_canvas_ui/src/features/design/bundle/session_records_policy.h"

#include <QSet>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"

namespace orv::ui {

std::vector<CaptureRecord> SessionRecordsPolicy::encodeCaptureRecords(
    const InsertionOrderedMap<CaptureRecord>& registry, const std::optional<std::vector<QString>>& order) {
  std::vector<CaptureRecord> out;
  if (registry.empty()) return out;
  if (!order) {
    for (const auto& [id, record] : registry.entries()) out.push_back(record);
    return out;
  }
  QSet<QString> listed;
  for (const QString& id : *order) {
    listed.insert(id);
    if (const CaptureRecord* record = registry.find(id)) out.push_back(*record);
  }
  for (const auto& [id, record] : registry.entries()) {
    if (!listed.contains(id)) out.push_back(record);
  }
  return out;
}

std::vector<AiResultRecord> SessionRecordsPolicy::encodeAiRecords(
    const InsertionOrderedMap<AiResultRecord>& registry, const InsertionOrderedSet& keptKeys,
    const std::vector<QString>& order) {
  std::vector<AiResultRecord> out;
  if (registry.empty()) return out;
  QSet<QString> ids;
  const auto take = [&](const QString& key) {
    const AiResultRecord* record = registry.find(key);
    if (!record || ids.contains(record->id)) return;
    ids.insert(record->id);
    out.push_back(*record);
  };
  for (const QString& key : order) take(key);
  for (const QString& key : keptKeys.keys()) take(key);
  return out;
}

std::vector<CaptureRecord> SessionRecordsPolicy::registerCaptureRecords(
    InsertionOrderedMap<CaptureRecord>& registry, const std::vector<CaptureRecord>& loaded) {
  std::vector<CaptureRecord> out;
  for (const CaptureRecord& record : loaded) {
    if (record.kind == QStringLiteral("videoClip") || !ProjectBundleStore::isValidBlobRef(record.file))
      continue;
    registry.put(record.id, record);
    out.push_back(record);
  }
  return out;
}

std::vector<std::pair<QString, AiResultRecord>> SessionRecordsPolicy::registerAiRecords(
    InsertionOrderedMap<AiResultRecord>& registry, InsertionOrderedSet& keptKeys,
    const std::function<QString(const QString&)>& mapKey, const std::vector<AiResultRecord>& loaded) {
  std::vector<std::pair<QString, AiResultRecord>> out;
  for (const AiResultRecord& record : loaded) {
    if (!ProjectBundleStore::isValidBlobRef(record.file)) continue;
    const QString key = mapKey ? mapKey(record.file) : record.file;
    registry.put(key, record);
    keptKeys.add(key);
    out.emplace_back(key, record);
  }
  return out;
}

}  // namespace orv::ui
