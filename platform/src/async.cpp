#include "platform/src/async.h"

namespace orv::detail {

QString startedAt(const std::source_location& where) {
  // The file's own name: the path it was compiled from differs between builds.
  QString file = QString::fromUtf8(where.file_name());
  file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
  return QStringLiteral("task started at %1:%2").arg(file).arg(where.line());
}

}  // namespace orv::detail
