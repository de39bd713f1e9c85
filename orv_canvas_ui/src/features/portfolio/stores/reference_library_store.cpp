#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>
#include <utility>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/entry_name.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kReferenceKey = QString::fromLatin1(CloudIndexPrefs::kReferenceLibrary);

// First in, first out: reading an entry does not move it.
std::vector<std::pair<QString, QByteArray>>& bytesCache() {
  static auto* const cache = new std::vector<std::pair<QString, QByteArray>>();
  return *cache;
}

QString newId() {
  return QString::number(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count());
}

}  // namespace

std::filesystem::path ReferenceLibraryStore::libraryRoot() const {
  const std::filesystem::path root = place_.namespaceDir(QStringLiteral("orv_canvas_references"));
  std::filesystem::create_directories(root);
  return root;
}

QString ReferenceLibraryStore::styleFolderName(const QString& style) {
  static const QRegularExpression others(QStringLiteral("[^\\w\\-.]+"));
  QString name = QString(style).replace(others, QStringLiteral("_"));
  // "." and ".." would name the library root or the folder above it.
  if (name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("_");
  // A style that no folder of its own can hold on every platform (a device name, a trailing
  // dot, one too long) shares the folder of refused names.
  if (!isPlainEntryName(name)) name = QString::fromLatin1(kRefusedEntryName);
  return name;
}

std::filesystem::path ReferenceLibraryStore::styleDirectory(const QString& style) const {
  const std::filesystem::path dir = libraryRoot() / fsPath(styleFolderName(style));
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<Json> ReferenceLibraryStore::loadEntries() const {
  return place_.index().loadRows(kReferenceKey);
}

Status ReferenceLibraryStore::_saveEntries(const std::vector<Json>& rows) {
  CloudIndexPrefs index = place_.index();
  return saveAndMirror(index, kReferenceKey, rows, /*counted=*/false);
}

std::optional<Json> ReferenceLibraryStore::_entryById(const QString& id) const {
  for (const Json& row : loadEntries()) {
    if (CloudIndexMerge::idDi(row) == id) return row;
  }
  return std::nullopt;
}

Status ReferenceLibraryStore::addReference(const QByteArray& png, const QString& style,
                                           const std::optional<QString>& title) {
  const QString id = newId();
  const std::filesystem::path file = styleDirectory(style) / fsPath(id + QStringLiteral(".png"));
  AtomicWriteOptions options;
  options.keepBackup = false;
  if (Status written = writeFileAtomic(file, png, options); !written.ok()) return written;
  const QString trimmed = title.value_or(QString()).trimmed();
  const std::string now = CloudIndexMerge::adessoIso().toStdString();
  Json row = Json::object();
  row["id"] = id.toStdString();
  row["style"] = style.toStdString();
  row["path"] = qPath(file).toStdString();
  row["title"] = (trimmed.isEmpty() ? style : trimmed).toStdString();
  row["createdAt"] = now;
  row["updatedAt"] = now;
  std::vector<Json> rows = loadEntries();
  rows.insert(rows.begin(), std::move(row));
  return _saveEntries(rows);
}

Status ReferenceLibraryStore::removeReference(const QString& id) {
  std::vector<Json> rows = loadEntries();
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [&id](const Json& row) { return CloudIndexMerge::idDi(row) == id; });
  if (found != rows.end()) {
    std::error_code ignored;
    if (const std::optional<std::filesystem::path> file = _fileAtPath(rowText(*found, "path")))
      std::filesystem::remove(*file, ignored);
    const QString style = rowText(*found, "style");
    if (!style.isEmpty()) {
      if (const std::optional<std::filesystem::path> file = _fileInStyleDir(style, id))
        std::filesystem::remove(*file, ignored);
    }
  }
  _evictCache(id);
  if (found != rows.end()) {
    *found = CloudIndexMerge::lapide(*found);
  } else {
    rows.push_back(CloudIndexMerge::lapidePerId(id));
  }
  return _saveEntries(rows);
}

Status ReferenceLibraryStore::updateNote(const QString& id, const QString& note) {
  std::vector<Json> rows = loadEntries();
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [&id](const Json& row) { return CloudIndexMerge::idDi(row) == id; });
  if (found == rows.end()) return Status::success();
  const QString trimmed = note.trimmed();
  if (trimmed.isEmpty()) {
    found->erase("note");
  } else {
    (*found)["note"] = trimmed.toStdString();
  }
  (*found)["updatedAt"] = CloudIndexMerge::adessoIso().toStdString();
  return _saveEntries(rows);
}

std::optional<std::filesystem::path> ReferenceLibraryStore::_fileAtPath(const QString& path) const {
  if (path.isEmpty()) return std::nullopt;
  // The path was written on the device that added the reference and replicates: it is
  // followed only inside this namespace's library.
  const std::filesystem::path file = fsPath(path).lexically_normal();
  if (!isOwnFile(libraryRoot(), file)) return std::nullopt;
  return file;
}

std::optional<std::filesystem::path> ReferenceLibraryStore::_fileInStyleDir(const QString& style,
                                                                            const QString& id) const {
  // An id from a replicated row names a file of its own only when it is a plain name.
  if (!isPlainEntryName(id)) return std::nullopt;
  try {
    const std::filesystem::path file = styleDirectory(style) / fsPath(id + QStringLiteral(".png"));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> ReferenceLibraryStore::_fileOfRow(const Json& row) const {
  const std::optional<QString> id = CloudIndexMerge::idDi(row);
  if (!id) return std::nullopt;
  if (std::optional<std::filesystem::path> file = _fileAtPath(rowText(row, "path"))) return file;
  const QString style = rowText(row, "style");
  if (style.isEmpty()) return std::nullopt;
  return _fileInStyleDir(style, *id);
}

std::optional<QByteArray> ReferenceLibraryStore::_readLocal(const std::filesystem::path& file) {
  Cloud::instance().ensureLocal(file);
  QFile in(qPath(file));
  if (!in.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + utf8Path(file) + ": " + in.errorString().toStdString());
  return in.readAll();
}

std::optional<QByteArray> ReferenceLibraryStore::imageBytesForEntry(const Json& row) {
  const auto idValue = row.find("id");
  if (idValue == row.end() || !idValue->is_string()) return std::nullopt;
  const QString id = QString::fromStdString(idValue->get<std::string>());
  if (std::optional<QByteArray> cached = cachedBytes(id)) return cached;
  return _readAndCache(id, _fileOfRow(row));
}

std::optional<QByteArray> ReferenceLibraryStore::_readAndCache(
    const QString& id, const std::optional<std::filesystem::path>& file) {
  std::optional<QByteArray> bytes = file ? _readLocal(*file) : _webImageBytes(id);
  if (bytes && !bytes->isEmpty()) _cacheBytes(id, *bytes);
  return bytes;
}

std::optional<QByteArray> ReferenceLibraryStore::imageBytes(const QString& id) {
  if (std::optional<QByteArray> cached = cachedBytes(id)) return cached;
  return _readAndCache(id, imageFile(id));
}

std::optional<std::filesystem::path> ReferenceLibraryStore::imageFile(const QString& id) {
  const std::optional<Json> row = _entryById(id);
  if (!row) return std::nullopt;
  return _fileOfRow(*row);
}

std::vector<std::filesystem::path> ReferenceLibraryStore::pathsForStyle(const QString& style) {
  std::vector<std::filesystem::path> paths;
  for (const Json& row : loadEntries()) {
    const auto id = row.find("id");
    if (rowText(row, "style") != style || id == row.end() || !id->is_string()) continue;
    if (std::optional<std::filesystem::path> file = _fileOfRow(row)) paths.push_back(std::move(*file));
  }
  return paths;
}

std::vector<QString> ReferenceLibraryStore::stylesFromEntries(const std::vector<Json>& rows) {
  std::set<QString> styles;
  for (const Json& row : rows) {
    const auto style = row.find("style");
    if (style != row.end() && style->is_string() && !style->get<std::string>().empty())
      styles.insert(QString::fromStdString(style->get<std::string>()));
  }
  return {styles.begin(), styles.end()};
}

QString ReferenceLibraryStore::_webImgKey(const QString& id) const {
  return _legacyWebImgKey(id) + QStringLiteral("::") + place_.ns;
}

QString ReferenceLibraryStore::_legacyWebImgKey(const QString& id) {
  return QStringLiteral("reference_img::") + id + QStringLiteral("::png_b64");
}

std::optional<QByteArray> ReferenceLibraryStore::_webImageBytes(const QString& id) const {
  if (!place_.prefs) return std::nullopt;
  for (const QString& key : {_webImgKey(id), _legacyWebImgKey(id)}) {
    const std::optional<QString> text = place_.prefs->getString(key);
    if (!text || text->isEmpty()) continue;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && !decoded.decoded.isEmpty()) return decoded.decoded;
  }
  return std::nullopt;
}

std::optional<QByteArray> ReferenceLibraryStore::cachedBytes(const QString& id) {
  const auto& cache = bytesCache();
  const auto it =
      std::find_if(cache.begin(), cache.end(), [&id](const auto& entry) { return entry.first == id; });
  return it == cache.end() ? std::nullopt : std::optional<QByteArray>(it->second);
}

void ReferenceLibraryStore::_cacheBytes(const QString& id, const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  auto& cache = bytesCache();
  const auto it =
      std::find_if(cache.begin(), cache.end(), [&id](const auto& entry) { return entry.first == id; });
  if (it != cache.end()) {
    it->second = bytes;
    return;
  }
  if (cache.size() >= static_cast<size_t>(kCacheSize)) cache.erase(cache.begin());
  cache.emplace_back(id, bytes);
}

void ReferenceLibraryStore::_evictCache(const QString& id) {
  std::erase_if(bytesCache(), [&id](const auto& entry) { return entry.first == id; });
}

void ReferenceLibraryStore::clearCache() {
  bytesCache().clear();
}

}  // namespace orv::ui
