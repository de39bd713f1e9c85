#include "platform/src/file_picker.h"

#include <QFileInfo>

#include "platform/src/qt_file_dialog.h"

namespace orv {

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(FilePickRequest request) {
  const std::optional<QString> chosen = co_await askQtFileDialog(
      [&request](QFileDialog& dialog) {
        dialog.setObjectName(QString::fromLatin1(dialogName));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.extension.isEmpty()) dialog.setNameFilter(QStringLiteral("*.") + request.extension);
      },
      parent_);
  if (!chosen) co_return std::nullopt;
  co_return PickedFile{QFileInfo(*chosen).fileName(), std::filesystem::path(chosen->toStdU16String()),
                       std::nullopt};
}

const Provider<FilePicker*> filePickerProvider([](ProviderRef&) -> FilePicker* {
  static QtFilePicker picker;
  return &picker;
});

}  // namespace orv
