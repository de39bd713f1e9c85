#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"

#include <QCoreApplication>
#include <QtConcurrent>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

// Copies each file into the folder under its ref, unless the folder holds that blob
// already (its name carries its bytes' hash). Runs on a worker.
Status copyIntoFolder(const fs::path& folder, const std::vector<BlobFileCopy>& copies) {
  for (const BlobFileCopy& copy : copies) {
    if (!ProjectBundleStore::isValidBlobRef(copy.ref))
      return Status::failure(QStringLiteral("ref blob non valido: ") + copy.ref);
    const fs::path target = ProjectBundleStore::_join(folder, copy.ref);
    if (BundleBlobSink::hasFile(folder, target)) continue;
    const std::optional<QByteArray> bytes = readWholeFile(copy.source);
    if (!bytes) {
      return Status::failure(
          QStringLiteral("%1 non copiato nel progetto: %2 non leggibile").arg(copy.ref, qPath(copy.source)));
    }
    if (Status written = BundleBlobSink::writeFile(folder, target, *bytes); !written.ok()) return written;
  }
  return Status::success();
}

}  // namespace

QFuture<Status> ProjectBundleSessionIo::writeProjectEncodedRouted(const fs::path& folder,
                                                                  ProjectEncoder encode, QByteArray thumbPng,
                                                                  QByteArray previewPng) {
  if (!store_.bundleModeEnabled()) {
    EncodedProject encoded = encode(nullptr);
    if (!encoded.status.ok()) return QtFuture::makeReadyFuture(encoded.status);
    if (encoded.copies.empty()) {
      return store_.writeProjectFilesRouted(folder, std::move(encoded.json), std::move(thumbPng),
                                            std::move(previewPng));
    }
    if (Status made = ProjectBundleStore::ensureBundleFolder(folder); !made.ok())
      return QtFuture::makeReadyFuture(made);
    ProjectBundleStore* store = &store_;
    return QtConcurrent::run(
               [folder, copies = std::move(encoded.copies)] { return copyIntoFolder(folder, copies); })
        .then(QCoreApplication::instance(),
              [store, folder, json = std::move(encoded.json), thumbPng = std::move(thumbPng),
               previewPng = std::move(previewPng)](const Status& copied) {
                if (!copied.ok()) return QtFuture::makeReadyFuture(copied);
                return store->writeProjectFilesRouted(folder, json, thumbPng, previewPng);
              })
        .unwrap();
  }
  if (Status made = ProjectBundleStore::ensureBundleFolder(folder); !made.ok())
    return store_.cloud().track(QtFuture::makeReadyFuture(made));
  AtomicWriteQueue* queue = &store_.queue();
  QFuture<BundleWritten> written = queue->synchronized<BundleWritten>(
      ProjectBundleStore::folderKey(folder),
      [folder, encode = std::move(encode), thumbPng, previewPng]() -> QFuture<BundleWritten> {
        BundleBlobSink sink(folder);
        const BlobWriter writer = sink.writer();
        EncodedProject encoded = encode(&writer);
        if (!encoded.status.ok()) return QtFuture::makeReadyFuture(BundleWritten{encoded.status, false});
        const QSet<QString> held = ProjectBundleGc::liveRefs();
        return QtConcurrent::run([folder, json = std::move(encoded.json), copies = std::move(encoded.copies),
                                  thumbPng, previewPng, held] {
          BundleWritten done;
          // The files the document names are in the folder before the document is.
          done.status = copyIntoFolder(folder, copies);
          if (done.status.ok()) {
            done.status = ProjectBundleStore::writeBundle(folder, json, previewPng, thumbPng, held,
                                                          &done.manifestWritten);
          }
          return done;
        });
      });
  return store_.cloud().track(ProjectBundleStore::_dopoIlTurno(std::move(written), folder));
}

std::optional<ProjectDocSource> ProjectBundleSessionIo::loadProjectSourceRouted(const fs::path& folder,
                                                                                JsonCheck check) {
  if (store_.isBundleDir(folder)) {
    if (std::optional<RecoveredFile> manifest = store_.loadManifestFile(folder, check)) {
      // Only a provider that keeps files in the cloud has blobs to fetch; their names come
      // from the whole document tree, which costs seconds on a large project.
      if (&store_.cloud() != &Cloud::instance() || CloudProviderRegistry::instance().current()->replica()) {
        const QByteArray& text = manifest->bytes;
        if (std::optional<Json> document = parseJson(std::string_view(text.constData(), size_t(text.size())));
            document && document->is_object()) {
          store_._prefetchBlobRefs(folder, ProjectBundleStore::collectRefsToFetch(*document));
        }
      }
      const bool mainFileRead = !manifest->fromBackup;
      return ProjectDocSource{std::move(manifest->bytes),
                              store_.blobReaderFor(folder),
                              folder / "manifest.json",
                              folder,
                              mainFileRead,
                              manifest->unchecked};
    }
  }
  std::optional<QByteArray> text = store_.loadProjectJsonRouted(folder);
  if (!text) return std::nullopt;
  return ProjectDocSource{std::move(*text), std::nullopt, folder / "project.json", std::nullopt};
}

QFuture<BlobWrite> ProjectBundleSessionIo::writeAcquisitionBlob(const fs::path& folder, const QString& ref,
                                                                QByteArray bytes, bool overwrite) {
  if (!ProjectBundleStore::isValidBlobRef(ref)) {
    return QtFuture::makeReadyFuture(
        BlobWrite{Status::failure(QStringLiteral("ref blob non valido: ") + ref), {}});
  }
  QFuture<BlobWrite> written = store_.queue().runInTurn<BlobWrite>(
      ProjectBundleStore::folderKey(folder),
      [folder, ref, bytes = std::move(bytes), overwrite]() -> BlobWrite {
        if (Status made = ProjectBundleStore::ensureBundleFolder(folder); !made.ok()) return {made, {}};
        const fs::path file = ProjectBundleStore::_join(folder, ref);
        if (!overwrite && BundleBlobSink::hasFile(folder, file)) return {Status::success(), ref};
        if (Status s = BundleBlobSink::writeFile(folder, file, bytes); !s.ok()) return {s, {}};
        return {Status::success(), ref};
      });
  // The provider shows its sync status while the blob is written.
  store_.cloud().track(written.then([](const BlobWrite& done) { return done.status; }));
  return written;
}

}  // namespace orv::ui
