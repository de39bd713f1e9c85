#include "platform/src/file_save_dialog.h"

#include "platform/src/qt_file_dialog.h"

namespace orv {

QCoro::Task<std::optional<std::filesystem::path>> QtFileSaveDialog::askSavePath(FileSaveRequest request) {
  const std::optional<QString> chosen = co_await askQtFileDialog(
      [&request](QFileDialog& dialog) {
        dialog.setObjectName(QString::fromLatin1(dialogName));
        dialog.setWindowTitle(request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.extension.isEmpty()) dialog.setNameFilter(QStringLiteral("*.") + request.extension);
        dialog.selectFile(request.suggestedName);
      },
      parent_);
  if (!chosen) co_return std::nullopt;
  co_return std::filesystem::path(chosen->toStdU16String());
}

const Provider<FileSaveDialog*> fileSaveDialogProvider([](ProviderRef&) -> FileSaveDialog* {
  static QtFileSaveDialog dialog;
  return &dialog;
});

}  // namespace orv
