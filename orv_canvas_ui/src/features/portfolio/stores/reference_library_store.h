#pragma once

// The artist's own reference pictures, sorted by tattoo style: one PNG file per reference in
// a folder per style under the storage namespace, one index row per reference in
// "orv_canvas_reference_library_v1" (newest first), and a process-wide cache of the last 40
// pictures read. Reference saves never move libraryRevision: the screens that show
// references reload them after their own actions.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class ReferenceLibraryStore {
 public:
  static constexpr int kCacheSize = 40;

  explicit ReferenceLibraryStore(LibraryPlace place) : place_(std::move(place)) {}

  const LibraryPlace& place() const { return place_; }

  // Made when missing.
  std::filesystem::path libraryRoot() const;
  // The style's folder (made when missing): runs of characters other than letters, digits,
  // "_", "-" and "." become one "_", "." or ".." is "_", and a name that is still no plain
  // entry name (isPlainEntryName) is ".refused-id".
  std::filesystem::path styleDirectory(const QString& style) const;
  static QString styleFolderName(const QString& style);
  // Live rows, in stored order.
  std::vector<Json> loadEntries() const;

  // Writes the picture into the style's folder, then puts its row first; the title is the
  // trimmed one given, or the style. A failed write adds no row.
  Status addReference(const QByteArray& png, const QString& style, const std::optional<QString>& title);
  // Deletes the picture (failures ignored), forgets its cached bytes and leaves a tombstone,
  // also for an id without a live row.
  Status removeReference(const QString& id);
  // Trimmed; blank removes the note. Stamps the row; nothing without a live row.
  Status updateNote(const QString& id, const QString& note);

  // The row's picture: the cache, its file (at "path" when that lies in this library, else
  // in its style's folder), else the legacy preference copy. A read error of an existing
  // file is thrown.
  std::optional<QByteArray> imageBytesForEntry(const Json& row);
  std::optional<QByteArray> imageBytes(const QString& id);
  std::optional<std::filesystem::path> imageFile(const QString& id);
  std::vector<std::filesystem::path> pathsForStyle(const QString& style);
  // The distinct non-empty styles, sorted.
  static std::vector<QString> stylesFromEntries(const std::vector<Json>& rows);

  // The legacy preference keys of a picture: namespaced, then plain.
  QString _webImgKey(const QString& id) const;
  static QString _legacyWebImgKey(const QString& id);
  // The cached bytes of a reference, for tests and the views.
  static std::optional<QByteArray> cachedBytes(const QString& id);
  static void clearCache();

 private:
  Status _saveEntries(const std::vector<Json>& rows);
  std::optional<Json> _entryById(const QString& id) const;
  // The file a row's "path" names when it exists inside this library.
  std::optional<std::filesystem::path> _fileAtPath(const QString& path) const;
  std::optional<std::filesystem::path> _fileInStyleDir(const QString& style, const QString& id) const;
  std::optional<std::filesystem::path> _fileOfRow(const Json& row) const;
  std::optional<QByteArray> _webImageBytes(const QString& id) const;
  static std::optional<QByteArray> _readLocal(const std::filesystem::path& file);
  // The file's bytes, or the legacy copy's without one; non-empty bytes are cached.
  std::optional<QByteArray> _readAndCache(const QString& id,
                                          const std::optional<std::filesystem::path>& file);
  static void _cacheBytes(const QString& id, const QByteArray& bytes);
  static void _evictCache(const QString& id);

  LibraryPlace place_;
};

}  // namespace orv::ui
