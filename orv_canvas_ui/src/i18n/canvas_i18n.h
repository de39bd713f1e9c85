#pragma once

// The editor's second string table (library migration, tenancy and portfolio texts),
// one process-wide instance replaced whole by each load.

#include <qcoro/qcorotask.h>

#include <QString>

#include "platform/src/json/json_fwd.h"
#include "platform/src/string_table.h"

namespace orv::ui {

class CanvasI18n : public FlatStringTable {
 public:
  static CanvasI18n& instance();

  // The bundle of the language, else the Italian one, else empty; read off the
  // user-interface thread.
  static QCoro::Task<Json> read(QString code);
  // read, then install.
  static QCoro::Task<> load(QString code);
};

}  // namespace orv::ui
