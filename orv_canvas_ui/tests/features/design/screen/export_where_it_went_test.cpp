// Without a share sheet (the desktop) every export chosen in the share dialog opens its
// single file and names where it went, in a notice left in view once the dialog is gone.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/screen/export_editor_test_support.h"

namespace orv::ui {
namespace {

TEST(ExportWhereItWent, EveryFormatOfTheShareDialogOpensItsFileAndNamesItsPath) {
  struct Case {
    bool fogliA4;
    const char* format;
    const char* extension;
  };
  for (const Case c : {Case{false, "png", ".png"}, Case{false, "jpg", ".jpg"}, Case{false, "pdf", ".pdf"},
                       Case{false, "livelli", ".psd"}, Case{true, "png", ".png"}, Case{true, "jpg", ".jpg"},
                       Case{true, "pdf", ".pdf"}}) {
    SCOPED_TRACE(::testing::Message() << (c.fogliA4 ? "A4 sheets as " : "the whole sheet as ") << c.format);
    testing::ExportEditor e;
    e.sheetOf(WorkspaceMegaSection::editor, 210, 297, 2);
    DesignScreenShare(e.state)._openShareDialog(WorkspaceMegaSection::editor, c.fogliA4);
    QWidget* window = e.screen->window();
    auto* format = window->findChild<QRadioButton*>(QStringLiteral("condividi_formato_") + c.format);
    auto* share = window->findChild<QPushButton*>(QStringLiteral("condividi_invia"));
    ASSERT_TRUE(format && share);
    format->click();
    share->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.opened.empty() || !e.notice().isEmpty(); }, 60000));
    ASSERT_EQ(e.shared.size(), 1u) << e.notice().toStdString();
    ASSERT_EQ(e.shared[0].size(), 1u);
    const QString path = e.shared[0][0].path;
    EXPECT_TRUE(path.endsWith(QLatin1String(c.extension))) << path.toStdString();
    ASSERT_EQ(e.opened.size(), 1u);
    EXPECT_EQ(e.opened[0], QUrl::fromLocalFile(path));
    QTest::qWait(20);  // the dialog's barrier goes when control returns
    EXPECT_FALSE(topCanvasDialogBarrier(window)) << "nothing is left over the notice";
    EXPECT_EQ(
        e.notice().toStdString(),
        (S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + path).toStdString());
    ASSERT_TRUE(e.host.pill());
    EXPECT_TRUE(e.host.pill()->isVisible());
    EXPECT_EQ(e.host.durataMs(), 5000);
  }
}

}  // namespace
}  // namespace orv::ui
