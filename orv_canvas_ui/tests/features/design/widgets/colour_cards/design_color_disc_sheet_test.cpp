#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_sheet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"
#include "orv_canvas_ui/tests/features/design/widgets/dialog_context_window.h"

namespace orv::ui {
namespace {

TEST(DesignColorDiscSheet, ItsWidthIsFortyTwoHundredthsOfTheScreenUpTo320) {
  EXPECT_DOUBLE_EQ(designColorDiscSheetWidth(600), 252);
  EXPECT_DOUBLE_EQ(designColorDiscSheetWidth(761), 0.42 * 761);
  EXPECT_DOUBLE_EQ(designColorDiscSheetWidth(762), 320);
  EXPECT_DOUBLE_EQ(designColorDiscSheetWidth(1600), 320);
}

struct SheetWindow : DialogContextWindow {
  using DialogContextWindow::DialogContextWindow;
  void finishEntrance() {
    auto* entrance = find<QVariantAnimation>(QStringLiteral("canvas_overlay_entrance"));
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->duration(), 200);
    entrance->setCurrentTime(entrance->duration());
  }
};

TEST(DesignColorDiscSheet, SlidesInByTheRightEdgeAndOkAnswersTheColourWithItsAlpha) {
  SheetWindow w({600, 700});
  QFuture<std::optional<quint32>> answer = showDesignColorDiscSheet(w.context, 0x80336699);
  auto* card = w.find(QStringLiteral("color_disc_sheet"));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->width(), 252);
  // Away from its place at the start of the entrance, at it once in.
  EXPECT_GT(card->x(), 600 - 8 - 252);
  w.finishEntrance();
  EXPECT_EQ(card->x(), 600 - 8 - 252);
  EXPECT_EQ(card->y(), 48);
  EXPECT_TRUE(w.find(QStringLiteral("color_disc_title")));
  auto* panel = w.find<DesignColorDiscPanel>(QStringLiteral("color_disc_panel"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->hsv().toArgb() >> 24, 0x80u);
  QTest::mouseClick(w.find<QPushButton>(QStringLiteral("color_disc_ok")), Qt::LeftButton);
  ASSERT_TRUE(answer.isFinished());
  ASSERT_TRUE(answer.result().has_value());
  EXPECT_EQ(*answer.result(), panel->hsv().toArgb());
  EXPECT_EQ(*answer.result() >> 24, 0x80u);
}

TEST(DesignColorDiscSheet, CancelAnswersNone) {
  SheetWindow w({800, 700});
  QFuture<std::optional<quint32>> answer = showDesignColorDiscSheet(w.context, 0xFF000000);
  w.finishEntrance();
  EXPECT_EQ(w.find(QStringLiteral("color_disc_sheet"))->width(), 320);
  QTest::mouseClick(w.find<QPushButton>(QStringLiteral("color_disc_cancel")), Qt::LeftButton);
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::nullopt);
}

}  // namespace
}  // namespace orv::ui
