#pragma once

// Removes from a bundle folder the blob files that nothing can need any more: no
// document file of the folder names them, no line of the command log, no image or
// history step held in memory, and they are older than a grace time. Whenever a source
// of references cannot be read, the collection is called off and nothing is deleted.

#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class ProjectBundleGc {
 public:
  // An unreferenced blob younger than this survives: a write that names it may not
  // have reached its document file yet.
  static constexpr std::chrono::seconds gcGraceWindow{120};

  // The number of blob files deleted; 0 when called off. Never fails. `heldInMemory`
  // are refs that something in memory still needs (evicted pixels, undo and redo
  // steps). Runs inside the folder's write turn; safe on a worker thread.
  static int collect(const std::filesystem::path& folder, const QSet<QString>& heldInMemory);

  // Refs held in memory, asked on the user-interface thread before every collection:
  // the evicted-pixels table always, and every registered source (the open editor's
  // undo and redo steps register one). Answers a handle for removeLiveRefSource.
  static int addLiveRefSource(std::function<QSet<QString>()> source);
  static void removeLiveRefSource(int handle);
  static QSet<QString> liveRefs();

  // Adds every text of `value`, at any depth, that begins with a blob folder and "/";
  // object keys do not count.
  static void _walkRefs(const Json& value, QSet<QString>& live);

  // The blob folders that the cloud copy replicates (all but the command history's).
  static QStringList replicaBlobDirs();

  // Forgets the parsed refs of unchanged document files (tests).
  static void clearRefCache();
};

}  // namespace orv::ui
