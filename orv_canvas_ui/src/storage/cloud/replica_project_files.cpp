#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"

#include <QStringList>

#include "platform/src/files/entry_name.h"

namespace orv::ui {

namespace fs = std::filesystem;

bool ReplicaProjectFiles::escluso(const QString& relative) {
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return true;
  if (parts.front() == QLatin1String("history")) return true;
  for (const QString& part : parts) {
    if (part.startsWith(QLatin1Char('.')) || part.contains(QLatin1String(".tmp-"))) return true;
  }
  return false;
}

bool ReplicaProjectFiles::nomeRemotoSicuro(const QString& name) {
  return isPlainEntryName(name);
}

void ReplicaProjectFiles::copiaCartella(const fs::path& source, const fs::path& destination,
                                        std::int64_t nowMicros) {
  std::error_code missing;
  if (!fs::is_directory(source, missing)) return;
  fs::path temporary = destination;
  temporary += ".tmp-" + std::to_string(nowMicros);
  fs::create_directories(temporary);
  try {
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& item = *it;
      const fs::path relative = fs::relative(item.path(), source);
      const QString text = QString::fromStdU16String(relative.generic_u16string());
      if (item.is_symlink()) continue;
      if (item.is_directory()) {
        if (escluso(text)) it.disable_recursion_pending();
        continue;
      }
      if (!item.is_regular_file() || escluso(text)) continue;
      fs::create_directories((temporary / relative).parent_path());
      fs::copy_file(item.path(), temporary / relative, fs::copy_options::overwrite_existing);
    }
    fs::rename(temporary, destination);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    throw;
  }
}

}  // namespace orv::ui
