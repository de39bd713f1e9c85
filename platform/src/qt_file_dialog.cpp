#include "platform/src/qt_file_dialog.h"

#include <qcoro/qcorosignal.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace orv {
namespace {

QString& lastChosenFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString fileDialogStartFolder() {
  const QString& last = lastChosenFolder();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QCoro::Task<QStringList> askQtFileDialogFiles(std::function<void(QFileDialog&)> configure,
                                              QPointer<QWidget> parent) {
  // Owned by this call alone, so a parent that closes while the dialog is up cannot
  // delete it under the waiting coroutine; deleted later, as this call may resume inside
  // the dialog's own signal.
  const auto deleteLater = [](QObject* object) { object->deleteLater(); };
  std::unique_ptr<QFileDialog, decltype(deleteLater)> dialog(new QFileDialog(), deleteLater);
  dialog->setDirectory(fileDialogStartFolder());
  configure(*dialog);
  dialog->setWindowModality(Qt::ApplicationModal);
  if (parent) dialog->move(parent->window()->geometry().center() - dialog->rect().center());
  dialog->open();
  // Named: g++ 12 may destroy a temporary of a co_await expression twice.
  auto finished = qCoro(dialog.get(), &QDialog::finished);
  const int result = co_await finished;
  if (result != QDialog::Accepted) co_return QStringList();
  QStringList files = dialog->selectedFiles();
  files.removeAll(QString());
  if (!files.isEmpty()) lastChosenFolder() = QFileInfo(files.front()).absolutePath();
  co_return files;
}

QCoro::Task<std::optional<QString>> askQtFileDialog(std::function<void(QFileDialog&)> configure,
                                                    QPointer<QWidget> parent) {
  auto ask = askQtFileDialogFiles(std::move(configure), std::move(parent));
  const QStringList files = co_await std::move(ask);
  if (files.isEmpty()) co_return std::nullopt;
  co_return files.front();
}

}  // namespace orv
