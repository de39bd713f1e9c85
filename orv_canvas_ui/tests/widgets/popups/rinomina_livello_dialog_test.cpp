#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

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

// The title reads on the theme's surface: the dialog paints that card behind it.
TEST(RinominaLivelloDialog, TheTitleStandsOnTheSurfaceCard) {
  RinominaLivelloDialog dialog(QStringLiteral("Livello 3"));
  dialog.adjustSize();
  const QImage face = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor surface = OrvColors::orvSurface(&dialog);
  const qreal dpr = face.devicePixelRatio();
  EXPECT_EQ(QColor(face.pixel(int(2 * dpr), int(2 * dpr))), surface) << "the card's corner";
  const QLabel* title = dialog.findChild<QLabel*>(QStringLiteral("rinomina-titolo"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), S::current()->t(QStringLiteral("design.layer_menu_rename")));
  EXPECT_EQ(title->palette().color(QPalette::WindowText), OrvColors::orvTextPrimary(&dialog));
  // Under the title's first letters: ink on the card, nothing else.
  const QRect box = title->geometry();
  bool ink = false;
  for (int x = box.left(); x < box.left() + 40 && !ink; ++x)
    for (int y = box.top(); y <= box.bottom() && !ink; ++y)
      ink = QColor(face.pixel(int(x * dpr), int(y * dpr))) != surface;
  EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace orv::ui
