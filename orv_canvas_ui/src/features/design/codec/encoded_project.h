#pragma once

// What encoding a project answers: its text for the project folder, the files to copy
// into that folder with it, or the failure that stops the save.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <vector>

#include "platform/src/base/status.h"

namespace orv::ui {

// A file the document names by a blob ref but does not hold (a body's mesh), copied into
// the project folder under that ref.
struct BlobFileCopy {
  std::filesystem::path source;
  QString ref;
};

// The document's JSON text, or the failure that stops the save.
struct EncodedProject {
  Status status = Status::success();
  QByteArray json;
  // Copied off the user-interface thread before the document is written; a copy that
  // fails fails the save.
  std::vector<BlobFileCopy> copies;
};

}  // namespace orv::ui
