#include "platform/src/file_picker.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QFileDialog>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

QFileDialog* openDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(QtFilePicker::dialogName) && widget->isVisible())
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

}  // namespace
}  // namespace orv
