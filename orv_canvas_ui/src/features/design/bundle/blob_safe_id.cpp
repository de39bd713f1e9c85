#include "orv_canvas_ui/src/features/design/bundle/blob_safe_id.h"

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"

namespace orv::ui {

QString _blobSafeId(const QString& id) {
  QString out = ProjectBundleStore::safeId(id);
  // A ".." anywhere would make every name built on it fail the blob-name check on load.
  while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("._"));
  return out;
}

}  // namespace orv::ui
