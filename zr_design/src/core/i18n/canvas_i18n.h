#pragma once

// The application's second string table (settings, usage, biometric and app texts),
// one process-wide instance replaced whole by each load.

#include <qcoro/qcorotask.h>

#include <QString>

#include "platform/src/json/json_fwd.h"
#include "platform/src/string_table.h"

namespace zr {

class CanvasI18n : public orv::FlatStringTable {
 public:
  static CanvasI18n& instance();

  // The bundle of the language, else the Italian one, else empty.
  static QCoro::Task<orv::Json> tryLoad(QString code);
  static QCoro::Task<> load(QString code);
};

}  // namespace zr
