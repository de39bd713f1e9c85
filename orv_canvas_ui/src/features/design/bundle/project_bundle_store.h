#pragma once

// What lies inside one project folder and every write and read of the project
// document there. Bundle mode keeps the document as "manifest.json" with every image a
// content-named PNG blob; single-file mode keeps "project.json" with every image
// inline, the layout older readers understand. A preference chooses the mode of each
// write; loads accept both.
//
// Every write into one folder queues on the folder's turn in the atomic write queue, so
// project writes, blob writes, the command log and garbage collection never interleave
// there; the file work runs on a worker. Reads take no turn: every write ends in an
// atomic rename.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "platform/src/base/status.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class TenantPrefs;

// What one bundle write did: its outcome, and whether manifest.json was written.
struct BundleWritten {
  Status status = Status::success();
  bool manifestWritten = false;
};

class ProjectBundleStore {
 public:
  // Without `prefs` (or with no tenancy installed) bundle mode is on.
  ProjectBundleStore(AtomicWriteQueue& queue, Cloud& cloud, TenantPrefs* prefs);

  // "images", "captures", "ai", "refs", "history/blobs".
  static const QStringList& blobDirs();
  // A relative "/"-separated path inside one blob folder: no "..", no leading "/".
  static bool isValidBlobRef(const QString& ref);
  // The file of a ref: the folder joined with the ref's segments.
  static std::filesystem::path _join(const std::filesystem::path& folder, const QString& ref);
  // The blob folder `dir` of the bundle when it, the bundle and every folder between them
  // are real folders, not links; else nothing. A walk that may delete stays inside these.
  static std::optional<std::filesystem::path> ownBlobFolder(const std::filesystem::path& folder,
                                                            const QString& dir);
  // Makes the project folder with its parents; fails when it is (or already was) a link or
  // no folder, as every file of the bundle must stay in the folder itself.
  static Status ensureBundleFolder(const std::filesystem::path& folder);
  // Every character outside A-Z, a-z, 0-9, "_", "." and "-" becomes "_".
  static QString safeId(const QString& id);

  // True unless the tenant preference "zr_bundle_v2_enabled" is stored as false.
  bool bundleModeEnabled() const;

  // Writes the folder in the current mode; thumbnails and previews only when non-empty.
  QFuture<Status> writeProjectFilesRouted(const std::filesystem::path& folder, QByteArray json,
                                          QByteArray thumbPng, QByteArray previewPng = {});

  // The document with every carrier inline (readable by older readers), or nothing.
  std::optional<QByteArray> loadProjectJsonRouted(const std::filesystem::path& folder);
  // The manifest's text (cloud-aware, with backup fallback), or nothing. Opening a bundle
  // also deletes the temporary files that interrupted blob writes left in its own blob
  // folders (unless a write on the folder is in flight).
  //
  // Every load reads only regular files that lie in the project folder's own tree, with no
  // link followed: a project folder that is a link loads nothing, and a linked or special
  // (pipe, socket, device) document or blob counts as unreadable.
  std::optional<QByteArray> loadManifest(const std::filesystem::path& folder);
  // The same, saying whether the manifest's backup served; JsonCheck::byTheReader as
  // AtomicWriteQueue::readJsonOrItsBackup takes it.
  std::optional<RecoveredFile> loadManifestFile(const std::filesystem::path& folder,
                                                JsonCheck check = JsonCheck::beforeReading);
  bool isBundleDir(const std::filesystem::path& folder);
  // Brings the project's document and the blobs it names onto the disk when only the
  // chosen provider's copy holds them, waiting up to 30 s for the document and 15 s for
  // each blob; nothing for a provider that keeps no copy. For a worker, where the
  // provider's doors can wait: it touches only the folder's files and `cloud`.
  static void materializeForLoad(Cloud& cloud, const std::filesystem::path& folder);
  // The backup of an opened source file ("manifest.json" or "project.json") when it holds
  // valid JSON, fetched first when only the cloud copy has it: what the editor decodes
  // when the source itself was read but did not decode.
  std::optional<QByteArray> readBackupJsonMaterialized(const std::filesystem::path& sourceFile);
  BlobReader blobReaderFor(const std::filesystem::path& folder);

  // Puts blob bytes back inline in every carrier, in place; fails on a "file" or
  // "pngBase64" that is not text.
  static Status inlineBlobRefs(Json& document, const BlobReader& readBlob);
  // Moves every inline carrier into a blob file, in place; a carrier that cannot move
  // stays inline.
  static Status externalizeInlineBlobs(Json& document, BundleBlobSink& sink);
  // The valid blob refs the document names, in walk order, each once.
  static std::vector<QString> collectBlobRefs(const Json& document);
  // What a load brings from the provider's copy: collectBlobRefs's refs, then the meshes of
  // the 3D body images (their body records' "file" when it is a blob ref), each once. The
  // meshes are not inlined for older readers, so collectBlobRefs leaves them out.
  static std::vector<QString> collectRefsToFetch(const Json& document);

  // Runs the after-delete hook of BundleHooks (the stores call it after deleting a project
  // folder); a failure is logged.
  static QCoro::Task<void> segnalaCancellazione(std::filesystem::path folder);

  // The pieces the session entry points build on.
  AtomicWriteQueue& queue() { return queue_; }
  Cloud& cloud() { return cloud_; }
  static QString folderKey(const std::filesystem::path& folder) { return AtomicWriteQueue::keyFor(folder); }
  // Writes thumbnail, preview and manifest, then collects garbage. On a worker, inside
  // the folder's turn; `heldInMemory` is the live-ref snapshot taken before. A manifest text
  // equal to the file's is not written again; `manifestWritten` says whether it was.
  static Status writeBundle(const std::filesystem::path& folder, const QByteArray& json,
                            const QByteArray& previewPng, const QByteArray& thumbPng,
                            const QSet<QString>& heldInMemory, bool* manifestWritten = nullptr);
  // The after-save hook of BundleHooks; a failure is logged and the save still counts as done.
  static QCoro::Task<void> _segnalaSalvataggio(std::filesystem::path folder);
  // The save's result once the after-save hook has run, for a bundle save that wrote its
  // manifest: one that changed nothing has nothing to send anywhere.
  static QFuture<Status> _dopoIlTurno(QFuture<BundleWritten> written, std::filesystem::path folder);
  void _prefetchBlobRefs(const std::filesystem::path& folder, const std::vector<QString>& refs);

 private:
  Status _writeAsV1(const std::filesystem::path& folder, const QByteArray& json, const QByteArray& previewPng,
                    const QByteArray& thumbPng);
  static Status _writeAsBundle(const std::filesystem::path& folder, const QByteArray& json,
                               const QByteArray& previewPng, const QByteArray& thumbPng,
                               const QSet<QString>& heldInMemory, bool* manifestWritten);
  std::optional<RecoveredFile> _loadJsonWithCloudBackup(const std::filesystem::path& file,
                                                        JsonCheck check = JsonCheck::beforeReading);
  std::optional<QByteArray> _inlineForLegacyReaders(const std::filesystem::path& folder,
                                                    const QByteArray& text);

  AtomicWriteQueue& queue_;
  Cloud& cloud_;
  TenantPrefs* prefs_;
};

}  // namespace orv::ui
