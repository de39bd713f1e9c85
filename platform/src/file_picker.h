#pragma once

// The platform's dialog for choosing one file to open. Platforms that give no paths
// (sandboxed ones) deliver the file's contents instead; desktop dialogs deliver a path.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/src/provider_container.h"

namespace orv {

struct FilePickRequest {
  // Ask for the contents as well as the path; a platform may honour it or not.
  bool withData = false;
  // Without the dot, several separated by spaces ("ttf otf"); the dialog offers only such
  // files. Empty offers every file.
  QString extension;
};

// What the picker delivered: a path, the contents, or both.
struct PickedFile {
  QString name;
  std::optional<std::filesystem::path> path;
  std::optional<QByteArray> bytes;
};

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // One file of any type; nothing when the user cancelled or no file came back.
  virtual QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest request) = 0;
  // Several pictures at once, in the order chosen; empty when cancelled. Pickers that offer
  // only one file at a time answer that one.
  virtual QCoro::Task<std::vector<PickedFile>> pickImages(FilePickRequest request);
};

// Over QFileDialog: a path only, the contents are left to the caller.
class QtFilePicker : public FilePicker {
 public:
  // The dialog is modal to the whole application and centred on `parent` when given.
  explicit QtFilePicker(QWidget* parent = nullptr) : parent_(parent) {}
  QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest request) override;
  QCoro::Task<std::vector<PickedFile>> pickImages(FilePickRequest request) override;

  // The object name of the open dialog, so tests can find it.
  static constexpr const char* dialogName = "orvFilePickerDialog";

 private:
  QPointer<QWidget> parent_;
};

// Never null; the default is one process-wide QtFilePicker. Tests override it.
extern const Provider<FilePicker*> filePickerProvider;

}  // namespace orv
