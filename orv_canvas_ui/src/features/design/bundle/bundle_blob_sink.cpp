#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"

#include <system_error>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "platform/src/files/atomic_file.h"

namespace orv::ui {

namespace fs = std::filesystem;

bool BundleBlobSink::hasFile(const fs::path& folder, const fs::path& file) {
  return isOwnFile(folder, file);
}

Status BundleBlobSink::writeFile(const fs::path& folder, const fs::path& file, const QByteArray& bytes) {
  if (Status made = makeOwnFolders(folder, file.parent_path()); !made.ok()) return made;
  AtomicWriteOptions options;
  options.keepBackup = false;
  options.inside = folder;
  return writeFileAtomic(file, bytes, options);
}

BlobWrite BundleBlobSink::write(const QString& ref, const QByteArray& bytes) {
  if (!ProjectBundleStore::isValidBlobRef(ref)) {
    return {Status::failure(QStringLiteral("ref blob non valido: ") + ref), {}};
  }
  const fs::path file = ProjectBundleStore::_join(folder_, ref);
  if (hasFile(folder_, file)) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (!error && size == std::uintmax_t(bytes.size())) return {Status::success(), ref};
  }
  if (Status status = writeFile(folder_, file, bytes); !status.ok()) return {status, {}};
  ++filesWritten_;
  return {Status::success(), ref};
}

}  // namespace orv::ui
