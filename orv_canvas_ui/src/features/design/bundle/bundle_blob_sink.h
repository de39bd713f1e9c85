#pragma once

// Writes content-named blob files into one project bundle folder through the function
// types the codec writes and reads blobs by (codec/blob_write.h).

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "platform/src/base/status.h"

namespace orv::ui {

class BundleBlobSink {
 public:
  explicit BundleBlobSink(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Refuses an invalid ref ("ref blob non valido: " and the ref). An existing file of
  // the same size is taken to hold the bytes already, since its name carries their
  // hash; one of another size (a torn or damaged copy) is written again.
  BlobWrite write(const QString& ref, const QByteArray& bytes);

  // `write` as a function value; the sink must outlive it.
  BlobWriter writer() {
    return [this](const QString& ref, const QByteArray& bytes) { return write(ref, bytes); };
  }

  // Files this sink has written (not those it found on disk).
  int filesWritten() const { return filesWritten_; }

  // Whether the blob file is a regular file of the bundle's own tree (not a link, nor
  // in a linked folder): only such a file counts as a blob already written.
  static bool hasFile(const std::filesystem::path& folder, const std::filesystem::path& file);
  // Writes a blob file, making its blob folder first; fails rather than write through a
  // link anywhere from the bundle folder down.
  static Status writeFile(const std::filesystem::path& folder, const std::filesystem::path& file,
                          const QByteArray& bytes);

 private:
  std::filesystem::path folder_;
  int filesWritten_ = 0;
};

}  // namespace orv::ui
