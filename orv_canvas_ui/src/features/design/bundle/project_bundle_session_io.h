#pragma once

// The editor's entry points into a project folder: a save that lets the codec write
// blobs straight into the bundle, the opened document source, and single blob writes
// (AI results, captures, image history) that queue with the folder's other writes.

#include <QByteArray>
#include <QFuture>
#include <filesystem>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/encoded_project.h"

namespace orv::ui {

// An opened project document; the caller holds it for one load.
struct ProjectDocSource {
  QByteArray json;
  // The folder's blob reader; bundle folders only.
  std::optional<BlobReader> readBlob;
  // "manifest.json" or "project.json" of the folder.
  std::filesystem::path sourcePath;
  // Bundle folders only.
  std::optional<std::filesystem::path> projectDir;
  // True when `json` is the main file's own bytes, which the store found to be JSON; else
  // (its backup served, or the store did not say) the main file is looked at again.
  bool mainFileRead = false;
  // True when `json` is the main file's bytes handed out unchecked (JsonCheck::byTheReader):
  // a decode that reads them shows they are JSON; one that does not opens the source
  // again, checked, which may give the backup.
  bool jsonUnchecked = false;
};

// Encodes the project; with a blob writer images go to blob files, without one inline.
using ProjectEncoder = std::function<EncodedProject(const BlobWriter* writeBlob)>;

class ProjectBundleSessionIo {
 public:
  explicit ProjectBundleSessionIo(ProjectBundleStore& store) : store_(store) {}

  // In bundle mode the encoder runs on the user-interface thread inside the folder's
  // turn, so it must not wait for anything queued on the same folder.
  QFuture<Status> writeProjectEncodedRouted(const std::filesystem::path& folder, ProjectEncoder encode,
                                            QByteArray thumbPng, QByteArray previewPng = {});

  // The manifest with its blob reader when the folder is a bundle, else "project.json";
  // nothing when no document can be read. `check` applies to the manifest.
  std::optional<ProjectDocSource> loadProjectSourceRouted(const std::filesystem::path& folder,
                                                          JsonCheck check = JsonCheck::beforeReading);

  // Writes one blob inside the folder's turn; an existing file stays unless `overwrite`.
  // An invalid ref fails before anything is queued. Answers the ref.
  QFuture<BlobWrite> writeAcquisitionBlob(const std::filesystem::path& folder, const QString& ref,
                                          QByteArray bytes, bool overwrite = false);

 private:
  ProjectBundleStore& store_;
};

}  // namespace orv::ui
