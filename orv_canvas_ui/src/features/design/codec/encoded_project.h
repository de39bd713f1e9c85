#pragma once

// What encoding a project answers: its text for the project folder, or the failure that
// stops the save.

#include <QByteArray>

#include "platform/src/base/status.h"

namespace orv::ui {

// The document's JSON text, or the failure that stops the save.
struct EncodedProject {
  Status status = Status::success();
  QByteArray json;
};

}  // namespace orv::ui
