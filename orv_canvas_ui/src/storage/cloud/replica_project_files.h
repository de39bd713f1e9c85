#pragma once

// The files of a project folder that a replica copies, as every engine and the backup
// copy see them alike: the command history ("history/"), hidden files and temporary
// files stay behind; a name that comes from a replica becomes a local path only when it
// is one plain name.

#include <QString>
#include <cstdint>
#include <filesystem>

namespace orv::ui {

class ReplicaProjectFiles {
 public:
  ReplicaProjectFiles() = delete;

  // A "/"-separated path inside the project folder that is not copied: "history" and all
  // below it, and any path with a part beginning with "." or holding ".tmp-".
  static bool escluso(const QString& relative);
  // A name that stays one entry inside the project folder on every platform (isPlainEntryName).
  static bool nomeRemotoSicuro(const QString& name);
  // Copies the folder's files (links not followed, the excluded ones left out) into a
  // temporary "<destination>.tmp-<micros>" folder renamed to the destination at the end;
  // nothing when the source does not exist. Throws std::filesystem::filesystem_error.
  static void copiaCartella(const std::filesystem::path& source, const std::filesystem::path& destination,
                            std::int64_t nowMicros);
};

}  // namespace orv::ui
