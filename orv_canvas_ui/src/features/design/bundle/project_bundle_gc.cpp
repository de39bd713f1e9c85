#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_design_core/src/pixel_su_disco.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/json/json_text_scan.h"

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

constexpr QStringView kBundleGcTag = u"[bundle_gc] ";

struct CachedRefs {
  QSet<QString> refs;
  QString stamp;
};

// Shared by every folder; collections of different folders may run at once.
std::mutex refCacheMutex;
std::map<fs::path, CachedRefs>& refCache() {
  static std::map<fs::path, CachedRefs> cache;
  return cache;
}

std::map<int, std::function<QSet<QString>()>>& liveSources() {
  static std::map<int, std::function<QSet<QString>()>> sources;
  return sources;
}

// Every text of every document file and history step is tested, so the prefixes are
// made once.
bool startsWithBlobFolder(std::string_view text) {
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> out;
    for (const QString& dir : ProjectBundleStore::blobDirs()) out.push_back(dir.toStdString() + "/");
    return out;
  }();
  for (const std::string& prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// A reference source of the folder: a regular file of its own tree, read with no link
// followed. Anything else there (a link, a pipe) is a source that cannot be read.
QByteArray readSource(const fs::path& folder, const fs::path& file) {
  if (entryType(file) != fs::file_type::regular) throw std::runtime_error("not a regular file");
  std::optional<QByteArray> bytes = readWholeFile(file, folder);
  if (!bytes) throw std::runtime_error("cannot read the file");
  return std::move(*bytes);
}

QString stampOf(const fs::path& file) {
  const auto time = fs::last_write_time(file).time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time).count();
  return QStringLiteral("%1:%2").arg(micros).arg(qulonglong(fs::file_size(file)));
}

// False when the text is not one valid JSON value; `live` may then hold some of its refs.
// Only the texts are looked at: a command log of whole strokes is mostly numbers, which the
// scan checks without converting. Keys are not values and count for nothing.
bool scanRefs(const char* begin, const char* end, QSet<QString>& live) {
  return scanJsonText(std::string_view(begin, std::size_t(end - begin)), [&live](std::string_view value) {
    if (startsWithBlobFolder(value)) live.insert(QString::fromUtf8(value.data(), qsizetype(value.size())));
  });
}

QSet<QString> parseRefs(const QByteArray& text) {
  QSet<QString> refs;
  if (text.isEmpty()) return refs;
  if (!scanRefs(text.constData(), text.constData() + text.size(), refs))
    throw std::runtime_error("JSON non valido");
  return refs;
}

bool collectJsonRefs(const fs::path& folder, const fs::path& file, QSet<QString>& live, bool useCache) {
  try {
    if (entryType(file) == fs::file_type::not_found) {
      std::lock_guard lock(refCacheMutex);
      refCache().erase(file);
      return true;
    }
    if (entryType(file) != fs::file_type::regular) throw std::runtime_error("not a regular file");
    QString stamp;
    if (useCache) {
      stamp = stampOf(file);
      std::lock_guard lock(refCacheMutex);
      const auto it = refCache().find(file);
      if (it != refCache().end() && it->second.stamp == stamp) {
        live.unite(it->second.refs);
        return true;
      }
    }
    const QSet<QString> refs = parseRefs(readSource(folder, file));
    live.unite(refs);
    if (useCache) {
      std::lock_guard lock(refCacheMutex);
      refCache()[file] = {refs, stamp};
    }
    return true;
  } catch (const std::exception& e) {
    logLine(kBundleGcTag,
            QStringLiteral("ref non raccoglibili da %1: %2").arg(qPath(file), QString::fromUtf8(e.what())));
    return false;
  }
}

bool collectHistoryRefs(const fs::path& folder, const fs::path& file, QSet<QString>& live) {
  try {
    // A linked history folder holds a log that is not the bundle's own; what it may name
    // is unknown, so it calls the collection off like any source that cannot be read.
    if (entryType(file.parent_path()) != fs::file_type::not_found && !isOwnFolder(folder, file.parent_path()))
      throw std::runtime_error("the history folder is not a real folder of the project");
    if (entryType(file) == fs::file_type::not_found) return true;
    const QByteArray text = readSource(folder, file);
    // Lines are scanned in place: a log of whole strokes runs to tens of megabytes.
    const auto blank = [](char c) {
      return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    const char* const end = text.constData() + text.size();
    for (const char* start = text.constData(); start < end;) {
      const char* stop = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
      if (!stop) stop = end;
      const char* first = start;
      const char* last = stop;
      while (first < last && blank(*first)) ++first;
      while (last > first && blank(last[-1])) --last;
      if (first < last && !scanRefs(first, last, live)) throw std::runtime_error("riga non valida");
      start = stop + 1;
    }
    return true;
  } catch (const std::exception& e) {
    logLine(kBundleGcTag,
            QStringLiteral("history non leggibile, GC annullato: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool youngerThanGrace(const fs::path& file) {
  const auto written = fs::last_write_time(file);
  return fs::file_time_type::clock::now() - written < ProjectBundleGc::gcGraceWindow;
}

}  // namespace

int ProjectBundleGc::collect(const fs::path& folder, const QSet<QString>& heldInMemory) {
  try {
    // A project folder that is a link leads to files that are not the bundle's to delete.
    if (!isOwnFolder(folder, folder)) throw std::runtime_error("the project folder is not a real folder");
    QSet<QString> live;
    const std::pair<const char*, bool> documents[] = {{"manifest.json", false},
                                                      {"manifest.json.bak", true},
                                                      {"manifest.json.frozen", true},
                                                      {"project.json", true},
                                                      {"project.json.bak", true}};
    for (const auto& [name, useCache] : documents) {
      if (!collectJsonRefs(folder, folder / name, live, useCache)) return 0;
    }
    if (!collectHistoryRefs(folder, folder / "history" / "log.jsonl", live)) return 0;
    int deleted = 0;
    for (const QString& dir : ProjectBundleStore::blobDirs()) {
      // A linked blob folder (or a link on the way to it) leads outside the bundle, where
      // files the bundle does not name are not ours to delete.
      const std::optional<fs::path> blobFolder = ProjectBundleStore::ownBlobFolder(folder, dir);
      if (!blobFolder) continue;
      for (const fs::directory_entry& entry : fs::directory_iterator(*blobFolder)) {
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() != fs::file_type::regular) continue;
        const QString name = QString::fromStdU16String(entry.path().filename().u16string());
        if (name.contains(QStringLiteral(".tmp-")) || name.startsWith('.')) continue;
        const QString ref = dir + '/' + name;
        if (live.contains(ref) || heldInMemory.contains(ref)) continue;
        try {
          if (youngerThanGrace(entry.path())) continue;
          if (fs::remove(entry.path())) ++deleted;
        } catch (const std::exception&) {
          logCaught(kBundleGcTag, QStringLiteral("blob non rimosso"));
          continue;
        }
      }
    }
    return deleted;
  } catch (const std::exception& e) {
    logLine(kBundleGcTag, QStringLiteral("GC saltato: ") + QString::fromUtf8(e.what()));
    return 0;
  }
}

void ProjectBundleGc::_walkRefs(const Json& value, QSet<QString>& live) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (startsWithBlobFolder(text)) live.insert(QString::fromStdString(text));
  } else if (value.is_object() || value.is_array()) {
    for (const Json& item : value) _walkRefs(item, live);
  }
}

int ProjectBundleGc::addLiveRefSource(std::function<QSet<QString>()> source) {
  static int next = 0;
  liveSources()[++next] = std::move(source);
  return next;
}

void ProjectBundleGc::removeLiveRefSource(int handle) {
  liveSources().erase(handle);
}

QSet<QString> ProjectBundleGc::liveRefs() {
  QSet<QString> out = PixelSuDisco::percorsiVivi();
  for (const auto& [handle, source] : liveSources()) out.unite(source());
  return out;
}

QStringList ProjectBundleGc::replicaBlobDirs() {
  QStringList out;
  for (const QString& dir : ProjectBundleStore::blobDirs()) {
    if (dir != QStringLiteral("history") && !dir.startsWith(QStringLiteral("history/"))) out.append(dir);
  }
  return out;
}

void ProjectBundleGc::clearRefCache() {
  std::lock_guard lock(refCacheMutex);
  refCache().clear();
}

}  // namespace orv::ui
