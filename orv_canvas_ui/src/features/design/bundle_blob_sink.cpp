#include "orv_canvas_ui/src/features/design/bundle_blob_sink.h"

#include <system_error>

#include "orv_canvas_ui/src/features/design/project_bundle_store.h"
#include "platform/src/atomic_file.h"

namespace orv::ui {

namespace fs = std::filesystem;

BlobWrite BundleBlobSink::write(const QString& ref, const QByteArray& bytes) {
  if (!ProjectBundleStore::isValidBlobRef(ref)) {
    return {Status::failure(QStringLiteral("ref blob non valido: ") + ref), {}};
  }
  const fs::path file = ProjectBundleStore::_join(folder_, ref);
  std::error_code error;
  if (fs::is_regular_file(file, error)) {
    const auto size = fs::file_size(file, error);
    if (!error && size == std::uintmax_t(bytes.size())) return {Status::success(), ref};
  }
  error.clear();
  fs::create_directories(file.parent_path(), error);
  if (error) {
    return {Status::failure(QStringLiteral("cannot create %1: %2")
                                .arg(QString::fromStdU16String(file.parent_path().u16string()),
                                     QString::fromStdString(error.message()))),
            {}};
  }
  AtomicWriteOptions options;
  options.keepBackup = false;
  if (Status status = writeFileAtomic(file, bytes, options); !status.ok()) return {status, {}};
  ++filesWritten_;
  return {Status::success(), ref};
}

}  // namespace orv::ui
