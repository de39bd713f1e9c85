#include "platform/src/files/atomic_file_writer.h"

namespace orv {

QFuture<Status> AtomicFileWriter::writeBytes(const std::filesystem::path& path, QByteArray bytes) {
  AtomicWriteOptions options;
  options.keepBackup = false;
  return queue().writeFile(path, std::move(bytes), options);
}

QFuture<Status> AtomicFileWriter::writeString(const std::filesystem::path& path, const QString& text,
                                              bool keepBackup) {
  AtomicWriteOptions options;
  options.keepBackup = keepBackup;
  return queue().writeFile(path, text.toUtf8(), options);
}

}  // namespace orv
