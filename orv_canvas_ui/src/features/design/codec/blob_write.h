#pragma once

// The function types through which the codec writes and reads blobs without knowing the
// folder they go to, and the form of an id the codec names a blob by.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/src/base/status.h"

namespace orv::ui {

// What a blob write answers: the ref to record, or a failure.
struct BlobWrite {
  Status status = Status::success();
  QString ref;
};

// Stores bytes under a blob ref unless a file of that ref already exists.
using BlobWriter = std::function<BlobWrite(const QString& ref, const QByteArray& bytes)>;
// The bytes of a blob ref, or nothing when it is missing or unreadable.
using BlobReader = std::function<std::optional<QByteArray>(const QString& ref)>;

// An A–Z, a–z, 0–9, "_", "." and "-" form of an id, other characters as "_"; a name
// made only of dots becomes underscores, so it cannot step out of the blob folder.
QString blobSafeName(const QString& id);

}  // namespace orv::ui
