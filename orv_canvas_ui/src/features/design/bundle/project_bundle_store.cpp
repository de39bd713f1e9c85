#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

constexpr QStringView kBundleStoreTag = u"[bundle_store] ";
constexpr std::chrono::milliseconds kBlobWait{15000};
constexpr std::chrono::milliseconds kDocumentWait{30000};

// A failure inside a walk over the document that ends the whole pass.
class PassFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using CarrierVisitor = std::function<void(Json& list, size_t index, const QString& folderName)>;

// Image elements of every layer of every sheet, then of the legacy top-level layers,
// then the client references; one after another, in document order.
void forEachBlobCarrier(Json& document, const CarrierVisitor& visit) {
  std::vector<Json*> containers;
  if (document.contains("sheets") && document["sheets"].is_array()) {
    for (Json& sheet : document["sheets"]) {
      if (sheet.is_object()) containers.push_back(&sheet);
    }
  }
  containers.push_back(&document);
  for (Json* container : containers) {
    const auto layers = container->find("layers");
    if (layers == container->end() || !layers->is_array()) continue;
    for (Json& layer : *layers) {
      if (!layer.is_object()) continue;
      const auto images = layer.find("images");
      if (images == layer.end() || !images->is_array()) continue;
      for (size_t i = 0; i < images->size(); ++i) visit(*images, i, QStringLiteral("images"));
    }
  }
  const auto references = document.find("clientReferences");
  if (references != document.end() && references->is_array()) {
    for (size_t i = 0; i < references->size(); ++i) visit(*references, i, QStringLiteral("refs"));
  }
}

// The text at `key`, nothing when absent or null; a value of another kind ends the pass.
std::optional<std::string> textAt(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw PassFailure(std::string("\"") + key + "\" non e' un testo");
  return it->get<std::string>();
}

void externalizeAt(Json& list, size_t index, const QString& folderName, BundleBlobSink& sink) {
  Json& entry = list[index];
  if (!entry.is_object()) return;
  const std::optional<std::string> inline64 = textAt(entry, "pngBase64");
  if (!inline64 || inline64->empty()) return;
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      QByteArray::fromStdString(*inline64), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    logLine(kBundleStoreTag, QStringLiteral("blob lasciato inline (%1): base64 non valido").arg(folderName));
    return;
  }
  QString id;
  if (const auto it = entry.find("id"); it != entry.end() && it->is_string())
    id = QString::fromStdString(*it);
  QString safe = ProjectBundleStore::safeId(id);
  if (safe.isEmpty()) safe = folderName.chopped(1);
  const QString ref = folderName + '/' + safe + '-' + OrvCanvasProjectCodec::contentHash12(*decoded) + ".png";
  const BlobWrite written = sink.write(ref, *decoded);
  if (!written.status.ok()) {
    logLine(kBundleStoreTag,
            QStringLiteral("blob lasciato inline (%1): %2").arg(folderName, written.status.error()));
    return;
  }
  Json changed = entry;
  changed["file"] = written.ref.toStdString();
  changed.erase("pngBase64");
  list[index] = std::move(changed);
}

void inlineAt(Json& list, size_t index, const BlobReader& readBlob) {
  Json& entry = list[index];
  if (!entry.is_object()) return;
  const std::optional<std::string> file = textAt(entry, "file");
  const std::optional<std::string> inline64 = textAt(entry, "pngBase64");
  if (!file || file->empty() || (inline64 && !inline64->empty())) return;
  const std::optional<QByteArray> bytes = readBlob ? readBlob(QString::fromStdString(*file)) : std::nullopt;
  if (!bytes || bytes->isEmpty()) return;
  Json changed = entry;
  changed["pngBase64"] = bytes->toBase64().toStdString();
  changed.erase("file");
  list[index] = std::move(changed);
}

std::optional<Json> parseObject(const QByteArray& text) {
  std::optional<Json> parsed = parseJson(std::string_view(text.constData(), size_t(text.size())));
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

QByteArray dumpBytes(const Json& document) {
  return QByteArray::fromStdString(dumpJson(document));
}

// The manifest this process wrote last, with its file's stamp right after the write. A
// save of the same text over a file nobody touched since has nothing to write: an autosave
// with no change then costs neither the disk write of a large project nor its collection.
struct WrittenManifest {
  fs::path folder;
  QByteArray json;
  fs::file_time_type stamp;
  std::uintmax_t size = 0;
};

std::mutex writtenManifestMutex;
std::optional<WrittenManifest>& writtenManifest() {
  static std::optional<WrittenManifest> last;
  return last;
}

bool manifestAlreadyWritten(const fs::path& folder, const QByteArray& json) {
  std::lock_guard lock(writtenManifestMutex);
  const std::optional<WrittenManifest>& last = writtenManifest();
  if (!last || last->folder != folder || last->size != std::uintmax_t(json.size())) return false;
  if (!json.isSharedWith(last->json) && json != last->json) return false;
  std::error_code error;
  const fs::path file = folder / "manifest.json";
  const auto stamp = fs::last_write_time(file, error);
  if (error) return false;
  const auto size = fs::file_size(file, error);
  return !error && stamp == last->stamp && size == last->size;
}

void rememberManifest(const fs::path& folder, const QByteArray& json) {
  std::error_code error;
  const fs::path file = folder / "manifest.json";
  const auto stamp = fs::last_write_time(file, error);
  std::lock_guard lock(writtenManifestMutex);
  if (error) {
    writtenManifest().reset();
    return;
  }
  writtenManifest() = WrittenManifest{folder, json, stamp, std::uintmax_t(json.size())};
}

// Whether the folder's manifest.json, a regular file of the folder, holds exactly `json`: the
// first save of a project opened and left unchanged gives the text it was read from.
bool manifestOnDiskIs(const fs::path& folder, const QByteArray& json) {
  const fs::path file = folder / "manifest.json";
  std::error_code error;
  if (entryType(file) != fs::file_type::regular ||
      fs::file_size(file, error) != std::uintmax_t(json.size()) || error)
    return false;
  const std::optional<QByteArray> held = readWholeFile(file, folder);
  return held && *held == json;
}

void forgetManifest() {
  std::lock_guard lock(writtenManifestMutex);
  writtenManifest().reset();
}

// A write of a file directly in the project folder, which it never leaves.
Status writeInFolder(const fs::path& folder, const char* name, const QByteArray& bytes, bool keepBackup) {
  AtomicWriteOptions options;
  options.keepBackup = keepBackup;
  options.inside = folder;
  return writeFileAtomic(folder / name, bytes, options);
}

Status writeIfGiven(const fs::path& folder, const char* name, const QByteArray& bytes) {
  if (bytes.isEmpty()) return Status::success();
  return writeInFolder(folder, name, bytes, false);
}

bool isEntry(const fs::path& path) {
  return entryType(path) != fs::file_type::not_found;
}

// Only a missing or regular file is handed to the cloud layer to fetch: a link or special
// file in its place is refused by the read anyway, and a fetch would write through it.
bool fetchable(const fs::path& file) {
  const fs::file_type type = entryType(file);
  return type == fs::file_type::not_found || type == fs::file_type::regular;
}

// Whether a fetch may make `dir` inside the project folder: every step of it that is
// already there is a real folder, so nothing is written through a link.
bool fetchableFolder(const fs::path& folder, const fs::path& dir) {
  for (fs::path step = dir;; step = step.parent_path()) {
    const fs::file_type type = entryType(step);
    if (type != fs::file_type::not_found && type != fs::file_type::directory) return false;
    if (step == folder || step == step.parent_path()) return step == folder;
  }
}

}  // namespace

ProjectBundleStore::ProjectBundleStore(AtomicWriteQueue& queue, Cloud& cloud, TenantPrefs* prefs)
    : queue_(queue), cloud_(cloud), prefs_(prefs) {}

const QStringList& ProjectBundleStore::blobDirs() {
  static const QStringList dirs = {QStringLiteral("images"), QStringLiteral("captures"), QStringLiteral("ai"),
                                   QStringLiteral("refs"), QStringLiteral("history/blobs")};
  return dirs;
}

std::optional<fs::path> ProjectBundleStore::ownBlobFolder(const fs::path& folder, const QString& dir) {
  fs::path at = _join(folder, dir);
  if (!isOwnFolder(folder, at)) return std::nullopt;
  return at;
}

Status ProjectBundleStore::ensureBundleFolder(const fs::path& folder) {
  // A project folder that is a link would carry every write of the bundle elsewhere.
  return makeOwnFolders(folder, folder);
}

bool ProjectBundleStore::isValidBlobRef(const QString& ref) {
  if (ref.contains(QStringLiteral("..")) || ref.startsWith('/')) return false;
  // A backslash or a drive colon would make the ref's file leave its folder on Windows.
  if (ref.contains('\\') || ref.contains(':') || ref.contains(QChar(0))) return false;
  for (const QString& dir : blobDirs()) {
    if (ref.startsWith(dir + '/') && ref.size() > dir.size() + 1) return true;
  }
  return false;
}

fs::path ProjectBundleStore::_join(const fs::path& folder, const QString& ref) {
  fs::path out = folder;
  for (const QString& segment : ref.split('/', Qt::SkipEmptyParts)) out /= segment.toStdU16String();
  return out;
}

QString ProjectBundleStore::safeId(const QString& id) {
  return blobSafeName(id);
}

bool ProjectBundleStore::bundleModeEnabled() const {
  if (!prefs_) return true;
  const TenantRead<bool> read = prefs_->getBool(QStringLiteral("zr_bundle_v2_enabled"));
  return !read.status.ok() || read.value.value_or(true);
}

QFuture<Status> ProjectBundleStore::writeProjectFilesRouted(const fs::path& folder, QByteArray json,
                                                            QByteArray thumbPng, QByteArray previewPng) {
  if (Status made = ensureBundleFolder(folder); !made.ok())
    return cloud_.track(QtFuture::makeReadyFuture(made));
  const QString key = folderKey(folder);
  // Decided once, so that only a bundle write calls the after-save hook.
  if (!bundleModeEnabled()) {
    QFuture<Status> written = queue_.synchronized<Status>(key, [this, folder, json, thumbPng, previewPng]() {
      return QtConcurrent::run([this, folder, json, thumbPng, previewPng] {
        return _writeAsV1(folder, json, previewPng, thumbPng);
      });
    });
    return cloud_.track(written);
  }
  QFuture<BundleWritten> written =
      queue_.synchronized<BundleWritten>(key, [folder, json, thumbPng, previewPng]() {
        const QSet<QString> held = ProjectBundleGc::liveRefs();
        return QtConcurrent::run([folder, json, thumbPng, previewPng, held] {
          BundleWritten done;
          done.status = _writeAsBundle(folder, json, previewPng, thumbPng, held, &done.manifestWritten);
          return done;
        });
      });
  return cloud_.track(_dopoIlTurno(std::move(written), folder));
}

Status ProjectBundleStore::_writeAsBundle(const fs::path& folder, const QByteArray& json,
                                          const QByteArray& previewPng, const QByteArray& thumbPng,
                                          const QSet<QString>& heldInMemory, bool* manifestWritten) {
  QByteArray text = json;
  try {
    if (std::optional<Json> document = parseObject(json)) {
      BundleBlobSink sink(folder);
      if (Status moved = externalizeInlineBlobs(*document, sink); !moved.ok())
        throw PassFailure(moved.error().toStdString());
      (*document)["format"] = "bundle";
      text = dumpBytes(*document);
    }
  } catch (const std::exception& e) {
    logLine(kBundleStoreTag,
            QStringLiteral("esternalizzazione fallita, manifest inline: ") + QString::fromUtf8(e.what()));
    text = json;
  }
  return writeBundle(folder, text, previewPng, thumbPng, heldInMemory, manifestWritten);
}

Status ProjectBundleStore::writeBundle(const fs::path& folder, const QByteArray& json,
                                       const QByteArray& previewPng, const QByteArray& thumbPng,
                                       const QSet<QString>& heldInMemory, bool* manifestWritten) {
  if (manifestWritten) *manifestWritten = false;
  if (Status s = writeIfGiven(folder, "thumb.png", thumbPng); !s.ok()) return s;
  if (Status s = writeIfGiven(folder, "preview.png", previewPng); !s.ok()) return s;
  if (manifestAlreadyWritten(folder, json)) return Status::success();
  if (manifestOnDiskIs(folder, json)) {
    rememberManifest(folder, json);
    return Status::success();
  }
  if (Status s = writeInFolder(folder, "manifest.json", json, true); !s.ok()) {
    forgetManifest();
    return s;
  }
  if (manifestWritten) *manifestWritten = true;
  rememberManifest(folder, json);
  ProjectBundleGc::collect(folder, heldInMemory);
  return Status::success();
}

Status ProjectBundleStore::_writeAsV1(const fs::path& folder, const QByteArray& json,
                                      const QByteArray& previewPng, const QByteArray& thumbPng) {
  QByteArray text = json;
  try {
    if (std::optional<Json> document = parseObject(json)) {
      _prefetchBlobRefs(folder, collectBlobRefs(*document));
      if (Status inlined = inlineBlobRefs(*document, blobReaderFor(folder)); !inlined.ok()) {
        throw PassFailure(inlined.error().toStdString());
      }
      text = dumpBytes(*document);
    }
  } catch (const std::exception& e) {
    logLine(kBundleStoreTag,
            QStringLiteral("inline rollback fallito, salvo il JSON com'è: ") + QString::fromUtf8(e.what()));
    text = json;
  }
  if (Status s = writeInFolder(folder, "project.json", text, true); !s.ok()) return s;
  if (Status s = writeIfGiven(folder, "thumb.png", thumbPng); !s.ok()) return s;
  if (Status s = writeIfGiven(folder, "preview.png", previewPng); !s.ok()) return s;
  std::error_code error;
  const fs::path manifest = folder / "manifest.json";
  fs::remove(backupPathFor(manifest), error);
  if (error)
    return Status::failure(QStringLiteral("cannot delete manifest.json.bak: ") +
                           QString::fromStdString(error.message()));
  // Renames and deletes act on the entries of the project folder itself, links included,
  // never on what a link points to.
  if (isEntry(manifest)) {
    fs::rename(manifest, folder / "manifest.json.frozen", error);
    if (error) {
      error.clear();
      fs::remove(manifest, error);
      if (error)
        return Status::failure(QStringLiteral("cannot delete manifest.json: ") +
                               QString::fromStdString(error.message()));
    }
  }
  const fs::path log = folder / "history" / "log.jsonl";
  if (isEntry(log)) {
    if (!isOwnFolder(folder, log.parent_path()))
      error = std::make_error_code(std::errc::not_a_directory);
    else
      fs::remove(log, error);
    if (error) {
      logLine(kBundleStoreTag, QStringLiteral("rollback: delete history/log.jsonl fallita: ") +
                                   QString::fromStdString(error.message()));
    }
  }
  return Status::success();
}

void ProjectBundleStore::_prefetchBlobRefs(const fs::path& folder, const std::vector<QString>& refs) {
  if (refs.empty()) return;
  try {
    std::vector<fs::path> files;
    files.reserve(refs.size());
    for (const QString& ref : refs) files.push_back(_join(folder, ref));
    cloud_.prefetchFiles(files);
    for (const fs::path& file : files) cloud_.ensureLocalAndWait(file, kBlobWait);
  } catch (const std::exception& e) {
    logLine(kBundleStoreTag,
            QStringLiteral("prefetch blob fallito (non fatale): ") + QString::fromUtf8(e.what()));
  }
}

BlobReader ProjectBundleStore::blobReaderFor(const fs::path& folder) {
  Cloud* cloud = &cloud_;
  return [cloud, folder](const QString& ref) -> std::optional<QByteArray> {
    if (!isValidBlobRef(ref)) return std::nullopt;
    try {
      const fs::path file = _join(folder, ref);
      // A linked blob folder (or project folder) is no place of this bundle: nothing is
      // fetched or read there.
      if (!isOwnFolder(folder, file.parent_path())) {
        if (isEntry(file)) throw std::runtime_error("not inside the project folder");
        return std::nullopt;
      }
      if (!fetchable(file)) throw std::runtime_error("not a regular file");
      if (cloud->exists(file)) cloud->ensureLocalAndWait(file, kBlobWait);
      if (!isEntry(file)) return std::nullopt;
      std::optional<QByteArray> bytes = readWholeFile(file, folder);
      if (!bytes) throw std::runtime_error("not a readable regular file");
      return bytes;
    } catch (const std::exception& e) {
      logLine(kBundleStoreTag,
              QStringLiteral("readBlob fallita per %1: %2").arg(ref, QString::fromUtf8(e.what())));
      return std::nullopt;
    }
  };
}

std::optional<RecoveredFile> ProjectBundleStore::_loadJsonWithCloudBackup(const fs::path& file,
                                                                          JsonCheck check) {
  const fs::path folder = file.parent_path();
  // A folder that is not there yet may still come from the cloud copy.
  if (isEntry(folder) && !isOwnFolder(folder, folder)) {
    logLine(kBundleStoreTag, QStringLiteral("cartella progetto non reale, non letta: ") + qPath(folder));
    return std::nullopt;
  }
  if (fetchable(file) && cloud_.exists(file)) cloud_.ensureLocalAndWait(file, kDocumentWait);
  if (std::optional<RecoveredFile> text = queue_.readJsonOrItsBackup(file, folder, check)) return text;
  const fs::path backup = backupPathFor(file);
  if (fetchable(backup) && cloud_.exists(backup) && cloud_.ensureLocalAndWait(backup, kBlobWait))
    return queue_.readJsonOrItsBackup(file, folder);
  return std::nullopt;
}

std::optional<QByteArray> ProjectBundleStore::loadManifest(const fs::path& folder) {
  std::optional<RecoveredFile> manifest = loadManifestFile(folder);
  if (!manifest) return std::nullopt;
  return std::move(manifest->bytes);
}

std::optional<RecoveredFile> ProjectBundleStore::loadManifestFile(const fs::path& folder, JsonCheck check) {
  std::optional<RecoveredFile> manifest = _loadJsonWithCloudBackup(folder / "manifest.json", check);
  if (manifest && !queue_.isPending(folderKey(folder))) {
    for (const QString& dir : blobDirs()) {
      // Cleaning takes a file of the folder to clean; the name itself is never touched.
      if (const std::optional<fs::path> blobs = ownBlobFolder(folder, dir))
        queue_.cleanupStaleTemps(*blobs / "_", folder);
    }
  }
  return manifest;
}

std::optional<QByteArray> ProjectBundleStore::readBackupJsonMaterialized(const fs::path& sourceFile) {
  Cloud* cloud = &cloud_;
  return queue_.readBackupJsonMaterialized(
      sourceFile,
      [cloud](const fs::path& backup, auto timeout) {
        if (fetchable(backup) && cloud->exists(backup)) cloud->ensureLocalAndWait(backup, timeout);
      },
      sourceFile.parent_path());
}

void ProjectBundleStore::materializeForLoad(Cloud& cloud, const fs::path& folder) {
  if (&cloud == &Cloud::instance() && !CloudProviderRegistry::instance().current()->replica()) return;
  if (!fetchableFolder(folder, folder)) return;
  for (const char* name : {"manifest.json", "project.json"}) {
    const fs::path file = folder / name;
    const bool manifest = std::string_view(name) == "manifest.json";
    if (!fetchable(file)) continue;
    if (isEntry(file)) {
      if (manifest) cloud.refreshIfNewer(file, kDocumentWait);
    } else if (!cloud.exists(file) || !cloud.ensureLocalAndWait(file, kDocumentWait)) {
      continue;
    }
    if (!manifest) return;  // a single-file project holds its images
    const std::optional<QByteArray> text = readWholeFile(file, folder);
    const std::optional<Json> document = text ? parseObject(*text) : std::nullopt;
    if (!document) return;
    for (const QString& ref : collectRefsToFetch(*document)) {
      const fs::path blob = _join(folder, ref);
      if (fetchableFolder(folder, blob.parent_path()) && fetchable(blob) && cloud.exists(blob))
        cloud.ensureLocalAndWait(blob, kBlobWait);
    }
    return;
  }
}

bool ProjectBundleStore::isBundleDir(const fs::path& folder) {
  return cloud_.exists(folder / "manifest.json");
}

std::optional<QByteArray> ProjectBundleStore::_inlineForLegacyReaders(const fs::path& folder,
                                                                      const QByteArray& text) {
  try {
    std::optional<Json> document = parseObject(text);
    if (!document) return text;
    _prefetchBlobRefs(folder, collectBlobRefs(*document));
    if (Status inlined = inlineBlobRefs(*document, blobReaderFor(folder)); !inlined.ok()) {
      throw PassFailure(inlined.error().toStdString());
    }
    return dumpBytes(*document);
  } catch (const std::exception& e) {
    logLine(kBundleStoreTag, QStringLiteral("reidratazione blob fallita: ") + QString::fromUtf8(e.what()));
    return text;
  }
}

std::optional<QByteArray> ProjectBundleStore::loadProjectJsonRouted(const fs::path& folder) {
  if (isBundleDir(folder)) {
    if (std::optional<QByteArray> manifest = loadManifest(folder))
      return _inlineForLegacyReaders(folder, *manifest);
  }
  std::optional<RecoveredFile> project = _loadJsonWithCloudBackup(folder / "project.json");
  if (!project) return std::nullopt;
  return std::move(project->bytes);
}

Status ProjectBundleStore::inlineBlobRefs(Json& document, const BlobReader& readBlob) {
  try {
    forEachBlobCarrier(document, [&](Json& list, size_t i, const QString&) { inlineAt(list, i, readBlob); });
    return Status::success();
  } catch (const std::exception& e) {
    return Status::failure(QString::fromUtf8(e.what()));
  }
}

Status ProjectBundleStore::externalizeInlineBlobs(Json& document, BundleBlobSink& sink) {
  try {
    forEachBlobCarrier(document, [&](Json& list, size_t i, const QString& folderName) {
      externalizeAt(list, i, folderName, sink);
    });
    return Status::success();
  } catch (const std::exception& e) {
    return Status::failure(QString::fromUtf8(e.what()));
  }
}

std::vector<QString> ProjectBundleStore::collectRefsToFetch(const Json& document) {
  std::vector<QString> out = collectBlobRefs(document);
  QSet<QString> seen(out.begin(), out.end());
  Json copy = document;  // the walk hands out mutable lists
  forEachBlobCarrier(copy, [&](Json& list, size_t i, const QString&) {
    if (!list[i].is_object()) return;
    const auto body = list[i].find("corpo3d");
    if (body == list[i].end() || !body->is_object()) return;
    const auto mesh = body->find("file");
    if (mesh == body->end() || !mesh->is_string()) return;
    const QString ref = QString::fromStdString(mesh->get<std::string>());
    if (isValidBlobRef(ref) && !seen.contains(ref)) {
      seen.insert(ref);
      out.push_back(ref);
    }
  });
  return out;
}

std::vector<QString> ProjectBundleStore::collectBlobRefs(const Json& document) {
  std::vector<QString> out;
  QSet<QString> seen;
  const auto add = [&](const Json& value) {
    if (!value.is_string()) return;
    const QString ref = QString::fromStdString(value.get<std::string>());
    if (isValidBlobRef(ref) && !seen.contains(ref)) {
      seen.insert(ref);
      out.push_back(ref);
    }
  };
  Json copy = document;  // the walk hands out mutable lists
  forEachBlobCarrier(copy, [&](Json& list, size_t i, const QString&) {
    if (list[i].is_object() && list[i].contains("file")) add(list[i]["file"]);
  });
  for (const char* key : {"aiResults", "captures"}) {
    const auto records = document.find(key);
    if (records == document.end() || !records->is_array()) continue;
    for (const Json& record : *records) {
      if (!record.is_object()) continue;
      if (const auto it = record.find("file"); it != record.end()) add(*it);
      if (const auto it = record.find("thumbFile"); it != record.end()) add(*it);
      if (const auto shots = record.find("shots"); shots != record.end() && shots->is_array()) {
        for (const Json& shot : *shots) add(shot);
      }
    }
  }
  return out;
}

QCoro::Task<void> ProjectBundleStore::_segnalaSalvataggio(fs::path folder) {
  if (!BundleHooks::gancioSalvataggio) co_return;
  const BundleHooks::Hook hook =
      BundleHooks::gancioSalvataggio;  // a copy: the slot may be refilled meanwhile
  try {
    QCoro::Task<void> running = hook(folder);
    co_await std::move(running);
  } catch (...) {
    logLine(kBundleStoreTag,
            QStringLiteral("gancio post-salvataggio fallito: ") + caughtText("unknown error"));
  }
}

QCoro::Task<void> ProjectBundleStore::segnalaCancellazione(fs::path folder) {
  if (!BundleHooks::gancioCancellazione) co_return;
  const BundleHooks::Hook hook = BundleHooks::gancioCancellazione;
  try {
    QCoro::Task<void> running = hook(folder);
    co_await std::move(running);
  } catch (...) {
    logLine(kBundleStoreTag,
            QStringLiteral("gancio post-cancellazione fallito: ") + caughtText("unknown error"));
  }
}

QFuture<Status> ProjectBundleStore::_dopoIlTurno(QFuture<BundleWritten> written, fs::path folder) {
  QFuture<BundleWritten> after =
      thenAwait(std::move(written), [folder](std::optional<BundleWritten> done) -> QCoro::Task<void> {
        if (done && done->status.ok() && done->manifestWritten) co_await _segnalaSalvataggio(folder);
      });
  return after.then([](BundleWritten done) { return done.status; });
}

}  // namespace orv::ui
