#pragma once

// The platform's dialog for choosing where a new file goes.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "platform/src/provider_container.h"

namespace orv {

struct FileSaveRequest {
  QString title;
  QString suggestedName;
  // Without the dot; the dialog offers only such files. Empty offers every file.
  QString extension;
};

class FileSaveDialog {
 public:
  virtual ~FileSaveDialog() = default;
  // The chosen path as the user wrote it; nothing when the user cancelled.
  virtual QCoro::Task<std::optional<std::filesystem::path>> askSavePath(FileSaveRequest request) = 0;
};

// Over QFileDialog.
class QtFileSaveDialog : public FileSaveDialog {
 public:
  explicit QtFileSaveDialog(QWidget* parent = nullptr) : parent_(parent) {}
  QCoro::Task<std::optional<std::filesystem::path>> askSavePath(FileSaveRequest request) override;

  // The object name of the open dialog, so tests can find it.
  static constexpr const char* dialogName = "orvFileSaveDialog";

 private:
  QPointer<QWidget> parent_;
};

// Never null; the default is one process-wide QtFileSaveDialog. Tests override it.
extern const Provider<FileSaveDialog*> fileSaveDialogProvider;

}  // namespace orv
