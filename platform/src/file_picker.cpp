#include "platform/src/file_picker.h"

#include <QFileInfo>

#include "platform/src/qt_file_dialog.h"

namespace orv {

namespace {

// "ttf otf" offers "*.ttf *.otf".
QString nameFilterOf(const QString& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    patterns << QStringLiteral("*.") + extension;
  return patterns.join(QLatin1Char(' '));
}

}  // namespace

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(FilePickRequest request) {
  const std::optional<QString> chosen = co_await askQtFileDialog(
      [&request](QFileDialog& dialog) {
        dialog.setObjectName(QString::fromLatin1(dialogName));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.extension.isEmpty()) dialog.setNameFilter(nameFilterOf(request.extension));
      },
      parent_);
  if (!chosen) co_return std::nullopt;
  co_return PickedFile{QFileInfo(*chosen).fileName(), std::filesystem::path(chosen->toStdU16String()),
                       std::nullopt};
}

QCoro::Task<std::vector<PickedFile>> FilePicker::pickImages(FilePickRequest request) {
  auto one = pickFile(std::move(request));
  std::optional<PickedFile> picked = co_await std::move(one);
  std::vector<PickedFile> out;
  if (picked) out.push_back(std::move(*picked));
  co_return out;
}

QCoro::Task<std::vector<PickedFile>> QtFilePicker::pickImages(FilePickRequest request) {
  auto ask = askQtFileDialogFiles(
      [&request](QFileDialog& dialog) {
        dialog.setObjectName(QString::fromLatin1(dialogName));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(request.extension.isEmpty()
                                 ? QStringLiteral("*.png *.jpg *.jpeg *.webp *.PNG *.JPG *.JPEG *.WEBP")
                                 : nameFilterOf(request.extension));
      },
      parent_);
  const QStringList chosen = co_await std::move(ask);
  std::vector<PickedFile> out;
  for (const QString& file : chosen)
    out.push_back(
        PickedFile{QFileInfo(file).fileName(), std::filesystem::path(file.toStdU16String()), std::nullopt});
  co_return out;
}

const Provider<FilePicker*> filePickerProvider([](ProviderRef&) -> FilePicker* {
  static QtFilePicker picker;
  return &picker;
});

}  // namespace orv
