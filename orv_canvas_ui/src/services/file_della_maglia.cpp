#include "orv_canvas_ui/src/services/file_della_maglia.h"

#include <QHash>

namespace orv::ui {
namespace {

QHash<QString, QByteArray>& held() {
  static QHash<QString, QByteArray> files;
  return files;
}

}  // namespace

void FileDellaMaglia::scrivi(const QString& path, QByteArray bytes) {
  held().insert(path, std::move(bytes));
}

std::optional<QByteArray> FileDellaMaglia::leggi(const QString& path) {
  const auto found = held().constFind(path);
  if (found == held().constEnd()) return std::nullopt;
  return *found;
}

void FileDellaMaglia::dimentica(const QString& path) {
  held().remove(path);
}

}  // namespace orv::ui
