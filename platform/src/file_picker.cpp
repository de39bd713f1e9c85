#include "platform/src/file_picker.h"

#include <qcoro/qcorosignal.h>

#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace orv {

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(FilePickRequest) {
  // Owned by this call alone, so a parent that closes while the dialog is up cannot
  // delete it under the waiting coroutine; deleted later, as this call may resume inside
  // the dialog's own signal.
  const auto deleteLater = [](QObject* object) { object->deleteLater(); };
  std::unique_ptr<QFileDialog, decltype(deleteLater)> dialog(new QFileDialog(), deleteLater);
  dialog->setObjectName(QString::fromLatin1(dialogName));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setWindowModality(Qt::ApplicationModal);
  if (parent_) dialog->move(parent_->window()->geometry().center() - dialog->rect().center());
  dialog->open();
  // Named: g++ 12 may destroy a temporary of a co_await expression twice.
  auto finished = qCoro(dialog.get(), &QDialog::finished);
  const int result = co_await finished;
  if (result != QDialog::Accepted) co_return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) co_return std::nullopt;
  const QString chosen = files.front();
  co_return PickedFile{QFileInfo(chosen).fileName(), std::filesystem::path(chosen.toStdU16String()),
                       std::nullopt};
}

const Provider<FilePicker*> filePickerProvider([](ProviderRef&) -> FilePicker* {
  static QtFilePicker picker;
  return &picker;
});

}  // namespace orv
