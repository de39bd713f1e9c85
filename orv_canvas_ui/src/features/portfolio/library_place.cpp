#include "orv_canvas_ui/src/features/portfolio/library_place.h"

#include "orv_canvas_ui/src/storage/cloud/cloud.h"

namespace orv::ui {

std::filesystem::path LibraryPlace::namespaceDir(const QString& kind) const {
  return dataRoot / kind.toStdU16String() / "namespaces" / ns.toStdU16String();
}

CloudIndexPrefs LibraryPlace::index() const {
  return CloudIndexPrefs(TenantPrefs(*prefs, [ns = ns] { return std::optional<QString>(ns); }));
}

Status saveAndMirror(CloudIndexPrefs& index, const QString& key, const std::vector<Json>& rows) {
  const TenantRead<QString> saved = index.saveRows(key, rows);
  if (saved.status.ok() && saved.value) Cloud::instance().mirrorIndex(key, *saved.value);
  return saved.status;
}

}  // namespace orv::ui
