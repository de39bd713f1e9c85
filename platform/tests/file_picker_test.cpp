#include "platform/src/file_picker.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/src/file_save_dialog.h"
#include "platform/src/qt_file_dialog.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

QFileDialog* openDialog(const char* name = QtFilePicker::dialogName) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(name) && widget->isVisible())
      return qobject_cast<QFileDialog*>(widget);
  }
  return nullptr;
}

TEST(QtFilePicker, DeliversThePathOfTheChosenFile) {
  testing::TempDir dir;
  testing::writeFileBytes(dir / "tavola.psd", "8BPS");
  QtFilePicker picker;
  QCoro::Task<std::optional<PickedFile>> picking = picker.pickFile({.withData = true, .extension = {}});
  QFileDialog* dialog = openDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_TRUE(dialog->nameFilters().isEmpty() || dialog->nameFilters() == QStringList{"All Files (*)"});
  dialog->setDirectory(QString::fromStdU16String(dir.path().u16string()));
  dialog->selectFile(QStringLiteral("tavola.psd"));
  QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  const std::optional<PickedFile> picked = QCoro::waitFor(picking);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->name, QStringLiteral("tavola.psd"));
  EXPECT_EQ(picked->path, dir.path() / "tavola.psd");
  EXPECT_FALSE(picked->bytes);  // desktop dialogs leave the reading to the caller
}

TEST(QtFilePicker, ACancelledDialogDeliversNothing) {
  QtFilePicker picker;
  QCoro::Task<std::optional<PickedFile>> picking = picker.pickFile({});
  QFileDialog* dialog = openDialog();
  ASSERT_TRUE(dialog);
  dialog->reject();
  EXPECT_FALSE(QCoro::waitFor(picking));
}

QString native(const testing::TempDir& dir) {
  return QFileInfo(QString::fromStdU16String(dir.path().u16string())).absoluteFilePath();
}

QString sameFolder(const QString& path) {
  return QFileInfo(path).canonicalFilePath();
}

// Where a drawing program's save dialog opens: the user's documents (or home), then the
// folder of the last file chosen, never the folder the program was started from.
TEST(QtFileSaveDialog, OpensInTheDocumentsThenInTheLastFolderChosenWhileItExists) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
  QtFileSaveDialog saver;
  QCoro::Task<std::optional<std::filesystem::path>> first =
      saver.askSavePath({.title = QStringLiteral("Salva con nome"),
                         .suggestedName = QStringLiteral("rosa.orv"),
                         .extension = QStringLiteral("orv")});
  QFileDialog* dialog = openDialog(QtFileSaveDialog::dialogName);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(sameFolder(dialog->directory().absolutePath()), sameFolder(expected));
  EXPECT_NE(sameFolder(dialog->directory().absolutePath()), sameFolder(QDir::currentPath()));

  std::optional<testing::TempDir> chosen(std::in_place);
  dialog->setDirectory(native(*chosen));
  dialog->selectFile(QStringLiteral("rosa.orv"));
  QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  ASSERT_EQ(QCoro::waitFor(first), chosen->path() / "rosa.orv");

  QCoro::Task<std::optional<std::filesystem::path>> second =
      saver.askSavePath({.title = {}, .suggestedName = QStringLiteral("giglio.orv"), .extension = {}});
  dialog = openDialog(QtFileSaveDialog::dialogName);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(sameFolder(dialog->directory().absolutePath()), sameFolder(native(*chosen)));
  ASSERT_FALSE(dialog->selectedFiles().isEmpty());
  EXPECT_EQ(QFileInfo(dialog->selectedFiles().front()).fileName(), QStringLiteral("giglio.orv"))
      << "the suggested name stays in the folder";
  dialog->reject();
  EXPECT_FALSE(QCoro::waitFor(second));

  // A folder removed since is no place to open in.
  chosen.reset();
  EXPECT_EQ(sameFolder(fileDialogStartFolder()), sameFolder(expected));
}

}  // namespace
}  // namespace orv
