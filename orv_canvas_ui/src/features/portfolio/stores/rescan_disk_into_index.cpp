#include "orv_canvas_ui/src/features/portfolio/stores/rescan_disk_into_index.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The folder's project file: the backup only when neither main file is there.
std::optional<std::filesystem::path> projectFileIn(const std::filesystem::path& folder) {
  std::error_code error;
  for (const char* name : {"manifest.json", "project.json", "project.json.bak"}) {
    const std::filesystem::path file = folder / name;
    if (std::filesystem::exists(file, error)) return file;
  }
  return std::nullopt;
}

std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The file's last change, or now when it cannot be read (the folder then wins over any
// tombstone).
std::int64_t folderTime(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
  if (error) return nowMicros();
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::file_clock::to_sys(written).time_since_epoch())
      .count();
}

// When a tombstone was written: "deletedAt", else "updatedAt", else "createdAt".
std::optional<std::int64_t> quandoLapide(const Json& row) {
  for (const char* key : {"deletedAt", "updatedAt", "createdAt"}) {
    const QString text = rowText(row, key);
    if (!text.isEmpty()) return CloudIndexMerge::istante(text);
  }
  return std::nullopt;
}

std::optional<QString> clientNameOf(const Json* row) {
  if (!row) return std::nullopt;
  const QString name = rowText(*row, "clientName");
  return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

}  // namespace

int rescanDiskIntoIndex(CloudIndexPrefs index, const QString& key, const std::filesystem::path& root,
                        const std::function<void(Json&)>& completa) {
  std::filesystem::create_directories(root);
  std::vector<Json> rows = index.loadRows(key, /*conLapidi=*/true);
  std::map<QString, Json> byId;
  for (const Json& row : rows) {
    if (const std::optional<QString> id = CloudIndexMerge::idDi(row)) byId[*id] = row;
  }
  int added = 0;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_directory() || entry.is_symlink()) continue;
    const QString name = QString::fromStdU16String(entry.path().filename().u16string());
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('_'))) continue;
    const auto known = byId.find(name);
    const Json* stored = known == byId.end() ? nullptr : &known->second;
    if (stored && !CloudIndexMerge::eLapide(*stored)) continue;
    const std::optional<std::filesystem::path> project = projectFileIn(entry.path());
    if (!project) continue;
    const std::int64_t written = folderTime(*project);
    if (stored) {
      const std::optional<std::int64_t> deleted = quandoLapide(*stored);
      // The deletion is newer than the folder, or cannot be dated: it stands.
      if (!deleted || written <= *deleted) continue;
      std::erase_if(rows, [&name](const Json& row) { return CloudIndexMerge::idDi(row) == name; });
    }
    Json row = Json::object();
    row["id"] = name.toStdString();
    row["title"] = titoloRecuperato(clientNameOf(stored), written).toStdString();
    row["createdAt"] = CloudIndexMerge::adessoIso(written).toStdString();
    row["updatedAt"] = CloudIndexMerge::adessoIso().toStdString();
    row["hasProject"] = true;
    if (completa) completa(row);
    rows.insert(rows.begin(), std::move(row));
    ++added;
  }
  if (added == 0) return 0;
  const Status saved = saveAndMirror(index, key, rows);
  if (!saved.ok()) throw std::runtime_error(saved.error().toStdString());
  return added;
}

}  // namespace orv::ui
