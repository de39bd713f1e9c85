#include "orv_canvas_ui/src/widgets/rinomina_livello_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orv::ui {
namespace {

TEST(RinominaLivelloDialog, SavesTheTrimmedNameAndCancelGivesNone) {
  RinominaLivelloDialog dialog(QStringLiteral("Livello 3"));
  EXPECT_EQ(dialog.field()->selectedText(), QStringLiteral("Livello 3"));
  dialog.field()->setText(QStringLiteral("  Linee  "));
  QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.nomeSalvato(), std::optional<QString>(QStringLiteral("Linee")));
  EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);

  RinominaLivelloDialog spaces(QStringLiteral("A"), QStringLiteral("Brush name"));
  spaces.field()->setText(QStringLiteral("   "));
  QTest::keyClick(spaces.field(), Qt::Key_Return);
  EXPECT_EQ(spaces.nomeSalvato(), std::optional<QString>(QString()));

  RinominaLivelloDialog cancelled(QStringLiteral("B"));
  QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(cancelled.nomeSalvato());
  EXPECT_EQ(cancelled.QDialog::result(), QDialog::Rejected);
}

}  // namespace
}  // namespace orv::ui
